// The mission's money and bars where the plain run leaves room for error: the reward's bonus per
// level to the last unit, the progress bar of a level that counts no enemies, and the tank mission
// played on a level that has no tank to protect.
#include <gtest/gtest.h>

#include <string>

#include "battle/mission/level_controller.h"
#include "engine/content/content.h"
#include "engine/ui/slider.h"
#include "play_scene_fixture.h"
#include "services/ad_mediation_manager.h"
#include "services/ads_utility.h"
#include "services/analytics_controller.h"

namespace {

class AuditMissionTest : public PlaySceneTest {
 protected:
  // The ad services up with a rewarded ad ready, for the doubled reward.
  void StartAds() {
    AdMediationManager::adSdkStarted = false;
    AdsUtility::adsEnabled = true;
    AnalyticsController::Instance();
    Step();
    AdsUtility::Initiate(false);
    AdMediationManager& manager = *AdMediationManager::Instance();
    for (int i = 0; i < 600 && !(manager.Initialized() && AdsUtility::IsRewardedAdsReady()); ++i) Step();
    ASSERT_TRUE(AdsUtility::IsRewardedAdsReady());
  }
  struct Paid {
    float reward = 0, doubled = 0;
  };
  // Plays the test level at `index` from the same seed every time, kills everything, takes the
  // doubled reward, and returns both amounts as the panel and the record show them.
  Paid PlayFromTheSameSeed(int index) {
    Paid paid;
    world().random().Seed(20240611);
    GunSaveClass record = Record(index, index + 1);
    // The save component lives on across scene loads: it keeps its record, not the file's.
    if (SaveAndLoad* save = SaveAndLoad::instance()) save->gunSaveClass = record;
    LoadPlayScene(&record);
    HoldToPlay();
    KillEnemiesUntil([&] { return MissionCompleteShown(); });
    EXPECT_TRUE(MissionCompleteShown());
    paid.reward = gm->RewardMoney();
    EXPECT_FLOAT_EQ(Saved().currentMoney, paid.reward);
    engine::SceneObject* x2 = Find("PlayCanvas/MissionComplete_Pannel/X2_Money_Button");
    EXPECT_NE(x2, nullptr);
    for (int i = 0; i < 600 && !AdsUtility::IsRewardedAdsReady(); ++i) Step();
    if (x2) finger.Tap(*x2);
    StepSeconds(8);
    paid.doubled = std::stof(Label("PlayCanvas/MissionComplete_Pannel/Money_Reward_Txt"));
    EXPECT_FLOAT_EQ(Saved().currentMoney, paid.reward + paid.doubled / 2);
    return paid;
  }
  engine::Slider* ProgressBar() {
    return Find("PlayCanvas/InGameUIUX_Pannel/LevelProgress_Slider")->GetComponent<engine::Slider>();
  }
  int Warnings(const std::string& fragment) {
    int n = 0;
    for (const auto& line : log.Lines())
      if (line.level == engine::LogLevel::Warning && line.text.find(fragment) != std::string::npos) ++n;
    return n;
  }
};

// The same play on the same seed draws the same base amount, so two levels differ by exactly
// trunc(4 × 0.3 × index): 10 at index 9 and 15 at index 13 (a bonus of 0.33 a level would give 11
// and 17), and twice that on the doubled reward.
TEST_F(AuditMissionTest, TheRewardsLevelBonusIsThreeTenthsPerLevelToTheUnit) {
  StartAds();
  const Paid first = PlayFromTheSameSeed(0);
  EXPECT_GE(first.reward, 1804);
  EXPECT_LE(first.reward, 2208);
  EXPECT_EQ(static_cast<int>(first.reward) % 4, 0) << "4 × a whole number at the first level";
  EXPECT_GE(first.doubled, 3608);
  EXPECT_LE(first.doubled, 4416);
  EXPECT_EQ(PlayFromTheSameSeed(0).reward, first.reward) << "the play must repeat exactly";
  struct Case {
    int index;
    int bonus;
  };
  for (const Case c : {Case{9, 10}, Case{13, 15}}) {
    SCOPED_TRACE(c.index);
    const Paid paid = PlayFromTheSameSeed(c.index);
    EXPECT_EQ(paid.reward - first.reward, c.bonus);
    EXPECT_EQ(paid.doubled - first.doubled, 2 * c.bonus);
  }
}

// A kill target of 0 or less: the bar stays at 0 with one warning instead of dividing by it, and
// the level still plays to its end. (A level template with such a target is refused before it is
// brought in, as the content checker refuses it; the bar keeps its guard for a target set later.)
TEST_F(AuditMissionTest, ALevelThatCountsNoEnemiesKeepsItsBarAtZero) {
  for (const int target : {0, -3}) {
    SCOPED_TRACE(target);
    log.Clear();
    LoadPlayScene();
    gm->totalEnemyInLevel = target;
    HoldToPlay();
    EXPECT_EQ(gm->totalEnemyInLevel, target);
    EXPECT_EQ(ProgressBar()->Value(), 0);
    KillEnemiesUntil([&] { return gm->killCounter >= 3; });
    EXPECT_EQ(ProgressBar()->Value(), 0);
    EXPECT_EQ(Warnings("kill target"), 1);
    KillEnemiesUntil([&] { return MissionCompleteShown(); });
    EXPECT_TRUE(MissionCompleteShown());
    EXPECT_EQ(ProgressBar()->Value(), 0);
  }
}

// The tank mission on a level without its tank: the troopers, shield troopers and bomb runners
// that would march on it come and can be shot down, the mission ends as any other, and each of
// them says once that it has no tank to go for.
TEST_F(AuditMissionTest, TheTankMissionWithoutItsTankPlaysToTheEnd) {
  auto& library = world().GetSystem<engine::ContentLibrary>();
  engine::SceneObject* tank =
      library.LoadTemplate("templates/levels/TestLevel.json")->FindChild("ProtectedTank");
  ASSERT_NE(tank, nullptr);
  tank->SetActive(false);
  GunSaveClass record = Record(8, 9);
  LoadPlayScene(&record);
  HoldToPlay();
  KillEnemiesUntil([&] { return MissionCompleteShown(); });
  ASSERT_TRUE(MissionCompleteShown());
  EXPECT_EQ(Saved().currentLevelIndex, 9);
  const int warnings = Warnings("no protected tank");
  EXPECT_GE(warnings, 1);
  EXPECT_LE(warnings, 7) << "one per trooper, shield trooper and bomb runner, not one per frame";
}

}  // namespace
