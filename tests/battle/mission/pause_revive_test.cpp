// The play scene's ad-gated buttons, tapped as a person taps them: pause and continue, restart and
// back to the map, with no ad and with an interstitial on screen; the doubled reward; the revive
// and its refusal with the return to the map after the failed panel.
#include <gtest/gtest.h>

#include "battle/player/player_health.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/ui/button.h"
#include "play_scene_fixture.h"
#include "services/ad_mediation_manager.h"
#include "services/ads_position.h"
#include "services/ads_utility.h"
#include "services/analytics_controller.h"

namespace {

class PauseReviveTest : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    AdMediationManager::adSdkStarted = false;
    AdsUtility::adsEnabled = true;
  }
  engine::sdk::AdSdk& sdk() { return world().GetSystem<engine::sdk::AdSdk>(); }
  // The ad services up with an interstitial and a rewarded ad ready, and the interval gate open.
  void StartAds() {
    AnalyticsController::Instance();
    Step();
    AdsUtility::Initiate(false);
    AdMediationManager& manager = *AdMediationManager::Instance();
    for (int i = 0; i < 600 && !(manager.Initialized() && manager.IsInterstitialLoaded() &&
                                 AdsUtility::IsRewardedAdsReady());
         ++i)
      Step();
    ASSERT_TRUE(AdsUtility::IsRewardedAdsReady());
    manager.doneAdsInterval = true;
  }
  void Play(int level = 0) {
    GunSaveClass record = Record(level, level + 1);
    LoadPlayScene(&record);
    HoldToPlay();
    StepSeconds(0.5);
  }
  void TapAt(const std::string& path) {
    engine::SceneObject* button = Find(path);
    ASSERT_NE(button, nullptr) << path;
    finger.Tap(*button);
  }
  int Scene() { return world().ActiveScene().BuildIndex(); }
  void Fall() { PlayerHealth::instance()->TakeDamage(500); }
};

TEST_F(PauseReviveTest, PauseThenContinueRestartOrLeaveWithoutAnAd) {
  Play();
  TapAt("PlayCanvas/InGameUIUX_Pannel/Pause_Button");
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_FALSE(GameManager::canPlay);
  EXPECT_TRUE(Shown("PlayCanvas/Pause_Pannel"));
  TapAt("PlayCanvas/Pause_Pannel/Continue_Button");  // no ad: play resumes at the tap
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_TRUE(GameManager::canPlay);
  EXPECT_FALSE(Shown("PlayCanvas/Pause_Pannel"));

  // By id: the new manager may take the old one's memory.
  const engine::ObjectId before = gm->Id();
  TapAt("PlayCanvas/InGameUIUX_Pannel/Pause_Button");
  TapAt("PlayCanvas/Pause_Pannel/Restart_Button");
  Step();
  EXPECT_EQ(Scene(), 1);
  ASSERT_NE(GameManager::instance(), nullptr);
  ASSERT_NE(GameManager::instance()->Id(), before);  // a fresh play scene, stopped under its hold panel
  gm = GameManager::instance();
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_TRUE(Shown("PlayCanvas/HoldToPlay_Pannel"));

  HoldToPlay();
  StepSeconds(0.5);
  Saved().currentMoney = 777;  // only a save on leaving writes this
  TapAt("PlayCanvas/InGameUIUX_Pannel/Pause_Button");
  TapAt("PlayCanvas/Pause_Pannel/BackToMap_Button");
  Step();
  EXPECT_EQ(Scene(), 0);
  EXPECT_NE(ReadSave().find("777"), std::string::npos);
  Step();
  EXPECT_EQ(engine::Time::TimeScale(), 1);  // the map's save component starts the clock again
}

TEST_F(PauseReviveTest, ContinueWaitsForTheInterstitialToClose) {
  StartAds();
  Play();
  TapAt("PlayCanvas/InGameUIUX_Pannel/Pause_Button");
  const int shows = sdk().interstitial().ShowRequests();
  TapAt("PlayCanvas/Pause_Pannel/Continue_Button");
  EXPECT_EQ(sdk().interstitial().ShowRequests(), shows + 1);
  EXPECT_EQ(AdsPosition::positionInterstitial, "BackToMenuScene");
  StepSeconds(2);
  EXPECT_EQ(engine::Time::TimeScale(), 0);  // the scene waits, paused, behind the ad
  EXPECT_TRUE(Shown("PlayCanvas/Pause_Pannel"));
  StepSeconds(5);
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_TRUE(GameManager::canPlay);
  EXPECT_FALSE(Shown("PlayCanvas/Pause_Pannel"));
}

TEST_F(PauseReviveTest, TheDoubledRewardPaysHalfOfTheDoubledValueOnceAndOnlyForAWatchedAd) {
  StartAds();
  Play();
  const float before = Saved().currentMoney;
  const int level = Saved().currentLevelIndex;
  KillEnemiesUntil([&] { return MissionCompleteShown(); });
  ASSERT_TRUE(MissionCompleteShown());
  const float reward = Saved().currentMoney - before;
  EXPECT_GE(reward, 1804);
  EXPECT_LE(reward, 2208);
  const int levelAfterWin = Saved().currentLevelIndex;
  EXPECT_EQ(levelAfterWin, level + 1);

  // An ad closed before its reward changes nothing, and the button can be pressed again.
  sdk().rewarded().script.nextShows.push_back(engine::sdk::ShowOutcome::ClosedBeforeReward(2));
  TapAt("PlayCanvas/MissionComplete_Pannel/X2_Money_Button");
  StepSeconds(8);
  EXPECT_FLOAT_EQ(Saved().currentMoney, before + reward);
  EXPECT_TRUE(gm->x2_Money->interactable);
  for (int i = 0; i < 600 && !AdsUtility::IsRewardedAdsReady(); ++i) Step();

  TapAt("PlayCanvas/MissionComplete_Pannel/X2_Money_Button");
  StepSeconds(8);
  EXPECT_EQ(AdsPosition::positionRewarded, "Revive");
  EXPECT_FALSE(gm->x2_Money->interactable);
  EXPECT_EQ(Label("PlayCanvas/MissionComplete_Pannel/NoThank_Button/Label"), "CONTINUE");
  const float doubled = std::stof(Label("PlayCanvas/MissionComplete_Pannel/Money_Reward_Txt"));
  EXPECT_GE(doubled, 3608);
  EXPECT_LE(doubled, 4416);
  EXPECT_FLOAT_EQ(Saved().currentMoney, before + reward + doubled / 2);
  EXPECT_EQ(Saved().currentLevelIndex, levelAfterWin);
  EXPECT_FALSE(GameManager::canPlay);
}

TEST_F(PauseReviveTest, TheReviveRestoresThePlayerOnceAndALaterFallFailsTheMission) {
  StartAds();
  Play();
  Fall();
  ASSERT_TRUE(Shown("PlayCanvas/Revive_Pannel"));
  EXPECT_FALSE(GameManager::canPlay);
  TapAt("PlayCanvas/Revive_Pannel/Revive_Button");
  StepSeconds(8);
  PlayerHealth* health = PlayerHealth::instance();
  EXPECT_FLOAT_EQ(health->currentHp, 100);
  EXPECT_FLOAT_EQ(health->slider->Value(), 1);
  EXPECT_FALSE(Shown("PlayCanvas/Revive_Pannel"));
  EXPECT_TRUE(Shown("PlayCanvas/InGameUIUX_Pannel"));
  EXPECT_TRUE(GameManager::canPlay);

  const float money = Saved().currentMoney;
  Fall();
  EXPECT_FALSE(Shown("PlayCanvas/Revive_Pannel"));  // no second offer
  Fall();
  StepSeconds(1.1);
  EXPECT_TRUE(Shown("PlayCanvas/MissionFailed_Pannel"));
  const float consolation = Saved().currentMoney - money;
  EXPECT_GE(consolation, 10);
  EXPECT_LE(consolation, 29);
}

TEST_F(PauseReviveTest, TheFirstRefusalFailsTheMissionAndTheMapComesBackThroughTheInterstitial) {
  for (const bool ads : {false, true}) {
    SCOPED_TRACE(ads ? "with an interstitial" : "without an ad");
    if (ads) StartAds();
    Play();
    const float money = Saved().currentMoney;
    Fall();
    ASSERT_TRUE(Shown("PlayCanvas/Revive_Pannel"));
    engine::SceneObject* refuse = Find("PlayCanvas/Revive_Pannel/NoThanks_Button");
    ASSERT_NE(refuse, nullptr);
    const engine::Vec2 at = finger.CentreOf(*refuse);
    finger.Tap(at);
    EXPECT_FALSE(Shown("PlayCanvas/Revive_Pannel"));
    finger.Tap(at);  // a second tap at the same place reaches nothing
    const float consolation = Saved().currentMoney - money;
    EXPECT_GE(consolation, 10);
    EXPECT_LE(consolation, 29);
    StepSeconds(0.85);  // the taps took a few frames of the second before the failed panel
    EXPECT_FALSE(Shown("PlayCanvas/MissionFailed_Pannel"));
    StepSeconds(0.15);
    EXPECT_TRUE(Shown("PlayCanvas/MissionFailed_Pannel"));
    StepSeconds(7.9);
    EXPECT_EQ(Scene(), 1);
    StepSeconds(0.2);
    if (ads) {
      EXPECT_EQ(AdsPosition::positionInterstitial, "LoadScene");
      EXPECT_EQ(Scene(), 1);  // behind the ad
      StepSeconds(6);
    }
    EXPECT_EQ(Scene(), 0);
    EXPECT_FLOAT_EQ(Saved().currentMoney, money + consolation);
  }
}

}  // namespace
