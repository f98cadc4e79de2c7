// The play scene from the first frame to the end panels: the hold, the level played through its
// stages and waves, the reward and the level progress, and one outcome per mission.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/arsenal/general_stats.h"
#include "battle/mission/level_controller.h"
#include "battle/player/player_controller.h"
#include "battle/player/player_health.h"
#include "battle/player/protected_tank.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/ui/slider.h"
#include "play_scene_fixture.h"

namespace {

// The enemies of the test level, every stage and wave (its kill target).
constexpr int kTestLevelEnemies = 15;

using MissionFlowTest = PlaySceneTest;

TEST_F(MissionFlowTest, HoldPlayAndKillEveryEnemyCompletesTheLevelAndPaysTheReward) {
  LoadPlayScene();  // no save file: a fresh record
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_EQ(Label("PlayCanvas/InGameUIUX_Pannel/LevelDisplay_Txt"), "LEVEL: 0");
  EXPECT_TRUE(Shown("PlayCanvas/HoldToPlay_Pannel"));
  EXPECT_FALSE(Shown("PlayCanvas/InGameUIUX_Pannel"));
  EXPECT_TRUE(GameManager::canPlay);
  // Exactly one of the two battle tracks plays.
  EXPECT_NE(Find("BackGroundMusic_1")->ActiveSelf(), Find("BackGroundMusic_2")->ActiveSelf());
  // Nothing of the level starts while the clock stands still under the panel.
  StepSeconds(2);
  EXPECT_TRUE(world().FindAllActive<EnemyHealth>().empty());

  HoldToPlay();
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_FALSE(Shown("PlayCanvas/HoldToPlay_Pannel"));
  EXPECT_TRUE(Shown("PlayCanvas/InGameUIUX_Pannel"));
  EXPECT_EQ(Label("PlayCanvas/InGameUIUX_Pannel/MissionObjectPannel/MissionObject_Txt"), "LIBRATE THE CAMP");
  EXPECT_EQ(Label("PlayCanvas/InGameUIUX_Pannel/KillCounter_Pannel/KillCounter_Txt"), "0");

  // The first stage comes 0.05 s after the hold and its first wave 0.5 s after that (the tap's
  // own frame counts already).
  StepSeconds(0.5);
  EXPECT_TRUE(world().FindAllActive<EnemyHealth>().empty());
  StepSeconds(0.1);
  EXPECT_EQ(world().FindAllActive<EnemyHealth>().size(), 2u);
  // Each kill moves the counter, and the bar by one part of the level's kill target.
  world().FindAllActive<EnemyHealth>()[0]->TakeDamage(1000);
  EXPECT_EQ(Label("PlayCanvas/InGameUIUX_Pannel/KillCounter_Pannel/KillCounter_Txt"), "1");
  EXPECT_FLOAT_EQ(
      Find("PlayCanvas/InGameUIUX_Pannel/LevelProgress_Slider")->GetComponent<engine::Slider>()->Value(),
      1.0f / static_cast<float>(gm->totalEnemyInLevel));

  KillEnemiesUntil([&] { return MissionCompleteShown(); });
  ASSERT_TRUE(MissionCompleteShown());
  EXPECT_EQ(gm->killCounter, kTestLevelEnemies);
  EXPECT_EQ(Label("PlayCanvas/InGameUIUX_Pannel/KillCounter_Pannel/KillCounter_Txt"),
            std::to_string(kTestLevelEnemies));
  EXPECT_FALSE(Shown("PlayCanvas/InGameUIUX_Pannel"));
  EXPECT_EQ(Label("PlayCanvas/MissionComplete_Pannel/KillTotal_Txt"), std::to_string(kTestLevelEnemies));
  EXPECT_EQ(Label("PlayCanvas/MissionComplete_Pannel/HeadShotTotal_Txt"), "0");
  EXPECT_FALSE(GameManager::canPlay);
  EXPECT_TRUE(PlayerController::instance()->missionComplete_Cam->ActiveSelf());

  const float reward = gm->RewardMoney();
  EXPECT_GE(reward, 1804);
  EXPECT_LE(reward, 2208);
  EXPECT_FLOAT_EQ(Saved().currentMoney, reward);
  // The money counts up and ends on the exact reward.
  EXPECT_LT(std::stof(Label("PlayCanvas/MissionComplete_Pannel/Money_Reward_Txt")), reward);
  StepSeconds(1.6);
  EXPECT_EQ(Label("PlayCanvas/MissionComplete_Pannel/Money_Reward_Txt"),
            std::to_string(static_cast<long long>(reward)));

  // The reward reached the file, not only the live record.
  EXPECT_NE(ReadSave().find("\"currentMoney\":" + std::to_string(static_cast<int>(reward))),
            std::string::npos);
}

struct ProgressCase {
  const char* what;
  int index, unlocked, maxLevel;
  int expectIndexMin, expectIndexMax, expectUnlocked;
  bool expectLevelUp, expectWrapLine;
};
class LevelProgressTest : public PlaySceneTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(LevelProgressTest, CompletingTheLevelAdvancesTheRecord) {
  const ProgressCase& c = GetParam();
  SCOPED_TRACE(c.what);
  GunSaveClass record = Record(c.index, c.unlocked, c.maxLevel);
  LoadPlayScene(&record);
  EXPECT_EQ(gm->currentLevelIndex, c.index);
  HoldToPlay();
  KillEnemiesUntil([&] { return MissionCompleteShown(); });
  ASSERT_TRUE(MissionCompleteShown());
  EXPECT_GE(Saved().currentLevelIndex, c.expectIndexMin);
  EXPECT_LE(Saved().currentLevelIndex, c.expectIndexMax);
  EXPECT_EQ(Saved().levelUnlocked, c.expectUnlocked);
  EXPECT_EQ(Saved().isLevelUp, c.expectLevelUp);
  EXPECT_EQ(log.Contains(engine::LogLevel::Info,
                         "REACH MAX LEVEL, RANDOM LEVEL INDEX: " + std::to_string(Saved().currentLevelIndex)),
            c.expectWrapLine);
  // A higher level index pays about 1.2 more per index.
  EXPECT_GE(gm->RewardMoney(), static_cast<int>(4 * (451 + 0.3 * c.index)));
  EXPECT_LE(gm->RewardMoney(), static_cast<int>(4 * (552 + 0.3 * c.index)));
}

INSTANTIATE_TEST_SUITE_P(
    Record, LevelProgressTest,
    testing::Values(ProgressCase{"fresh record", 0, 1, 15, 1, 1, 2, true, false},
                    ProgressCase{"replay of an earlier level", 2, 6, 15, 3, 3, 6, false, false},
                    ProgressCase{"last level wraps", 14, 15, 15, 0, 13, 16, true, true},
                    // An index past the unlocked levels is left where it is.
                    ProgressCase{"index past the unlocked levels", 5, 3, 15, 5, 5, 3, false, false},
                    // No earlier level to draw from: back to the first.
                    ProgressCase{"a one-level record", 0, 1, 1, 0, 0, 2, true, true}));

struct SetUpCase {
  int index;
  float bulletSpeed, rocketSpeed;
  engine::Vec3 position;
  float x, offSetX, offSetY, yaw, pitch;
  bool canZoom;
};
class SpecialLevelTest : public PlaySceneTest, public testing::WithParamInterface<SetUpCase> {};

// The statistics write their start speeds when they wake; the level's set-up must come after.
TEST_P(SpecialLevelTest, PlayerAndSpeedsAreSetUpForTheLevel) {
  const SetUpCase& c = GetParam();
  GunSaveClass record = Record(c.index, c.index + 1);
  LoadPlayScene(&record);
  GeneralStats* stats = GeneralStats::instance();
  PlayerController* player = PlayerController::instance();
  ASSERT_NE(stats, nullptr);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(stats->bulletSpeed, c.bulletSpeed);
  EXPECT_EQ(stats->rocketSpeed, c.rocketSpeed);
  const engine::Vec3 at = player->transform().Position();
  EXPECT_NEAR(at.x, c.position.x, 1e-4);
  EXPECT_NEAR(at.y, c.position.y, 1e-4);
  EXPECT_NEAR(at.z, c.position.z, 1e-4);
  EXPECT_EQ(player->x, c.x);
  EXPECT_EQ(player->offSetX, c.offSetX);
  EXPECT_EQ(player->offSetY, c.offSetY);
  EXPECT_EQ(player->yaw, c.yaw);
  EXPECT_EQ(player->pitch, c.pitch);
  EXPECT_EQ(player->canZoom, c.canZoom);
  if (c.index == 8) {
    // Turned about its own axes from where the scene stood it (facing forward).
    const engine::Quat expected = engine::math::Euler(20, -40, 0);
    EXPECT_NEAR(std::abs(glm::dot(player->transform().Rotation(), expected)), 1.0f, 1e-5);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SpecialLevelTest,
    testing::Values(SetUpCase{0, 280, 70, {0, 0, 0}, 0, 0, 0, 0, 0, false},
                    SetUpCase{4, 500, 100, {0, 70, -250}, 0, 0, 5, 0, 0, false},
                    SetUpCase{8, 500, 100, {78.65f, 37.5f, 45.42f}, -70, 30, 10, -40, 20, true}));

TEST_F(MissionFlowTest, KillsBeyondTheTargetKeepTheBarFull) {
  LoadPlayScene();
  HoldToPlay();
  KillEnemiesUntil([&] { return MissionCompleteShown(); });
  auto* bar = Find("PlayCanvas/InGameUIUX_Pannel/LevelProgress_Slider")->GetComponent<engine::Slider>();
  EXPECT_FLOAT_EQ(bar->Value(), 1);
  // A target the level did not count (a prop, a drone bullet) still counts as a kill.
  engine::SceneObject* prop = world().CreateObject("Prop");
  prop->AddComponent<engine::BoxCollider>();
  auto* health = prop->AddComponent<EnemyHealth>();
  health->TakeDamage(500);
  EXPECT_EQ(gm->killCounter, kTestLevelEnemies + 1);
  EXPECT_FLOAT_EQ(bar->Value(), 1);
}

TEST_F(MissionFlowTest, OneOutcomePerMission) {
  LoadPlayScene();
  HoldToPlay();
  // A protected tank that was enabled twice subscribed the failure twice.
  engine::SceneObject* tankObject = world().CreateObject("ProtectedTank");
  auto* tank = tankObject->AddComponent<ProtectedTank>();
  tank->OnLevelFailed.Add(gm,
                          static_cast<void (GameManager::*)(ProtectedTank*)>(&GameManager::MissionFailed));
  tank->OnLevelFailed.Add(gm,
                          static_cast<void (GameManager::*)(ProtectedTank*)>(&GameManager::MissionFailed));
  const int indexBefore = Saved().currentLevelIndex;
  tank->OnLevelFailed.Raise(tank);
  const float consolation = Saved().currentMoney;
  EXPECT_GE(consolation, 10);
  EXPECT_LE(consolation, 29);
  EXPECT_FALSE(GameManager::canPlay);
  EXPECT_TRUE(PlayerController::instance()->missionFailed_Cam->ActiveSelf());
  StepSeconds(3.4);
  EXPECT_FALSE(Shown("PlayCanvas/MissionFailed_Pannel"));
  StepSeconds(0.2);
  EXPECT_TRUE(Shown("PlayCanvas/MissionFailed_Pannel"));
  EXPECT_EQ(Label("PlayCanvas/MissionFailed_Pannel/Money_Reward_Txt"),
            std::to_string(static_cast<long long>(consolation)));

  // The enemies keep dying after the failure and the level still ends: it pays nothing more,
  // unlocks nothing and covers the failed panel with nothing.
  // (The failure's return to the map 8 s after the panel is held back: the level must get to its end.)
  gm->StopAllRoutines();
  LevelController* level = gm->ThisLevel()->GetComponent<LevelController>();
  bool levelEnded = false;
  level->OnLevelEnd.Add(&levelEnded, [&](LevelController*) { levelEnded = true; });
  KillEnemiesUntil([&] { return levelEnded; });
  ASSERT_TRUE(levelEnded);
  EXPECT_FLOAT_EQ(Saved().currentMoney, consolation);
  EXPECT_EQ(Saved().currentLevelIndex, indexBefore);
  EXPECT_EQ(Saved().levelUnlocked, 1);
  EXPECT_TRUE(Shown("PlayCanvas/MissionFailed_Pannel"));
  EXPECT_FALSE(MissionCompleteShown());
  EXPECT_FALSE(PlayerController::instance()->missionComplete_Cam->ActiveSelf());
}

// A save file naming a level the table does not hold (from a game with more levels): the record
// itself is consistent, so only the table can tell.
TEST_F(MissionFlowTest, ALevelIndexOutsideTheTablePlaysTheFirstLevel) {
  GunSaveClass record = Record(17, 18, 20);
  LoadPlayScene(&record);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "level index 17 has no level template"));
  EXPECT_EQ(gm->currentLevelIndex, 0);
  EXPECT_EQ(Saved().currentLevelIndex, 0) << "every later reader of the record must agree";
  EXPECT_EQ(Label("PlayCanvas/InGameUIUX_Pannel/LevelDisplay_Txt"), "LEVEL: 0");
  ASSERT_NE(gm->ThisLevel(), nullptr);
  HoldToPlay();
  KillEnemiesUntil([&] { return MissionCompleteShown(); });
  EXPECT_TRUE(MissionCompleteShown());
}

// What the content checker refuses, the game does not play: a level with no stages would end at
// once and pay a win, one whose wave brings no enemy would never end.
TEST_F(MissionFlowTest, ALevelTheCheckerRefusesIsNotPlayedAndTheGameGoesBackToTheMap) {
  ExpectErrors();
  auto& library = world().GetSystem<engine::ContentLibrary>();
  engine::SceneObject* level = library.LoadTemplate("templates/levels/TestLevel.json");
  ASSERT_NE(level, nullptr);
  level->GetComponent<LevelController>()->stageInLevel.clear();
  GunSaveClass record = Record(2, 3);
  record.currentMoney = 500;
  WriteSave(record.ToJsonText());
  ASSERT_TRUE(world().LoadSceneNow(1));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the level has no stages"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "level index 2 cannot be played"));
  ASSERT_NE(GameManager::instance(), nullptr);
  EXPECT_EQ(GameManager::instance()->ThisLevel(), nullptr) << "nothing of the level is brought in";
  Step();
  EXPECT_EQ(world().ActiveScene().BuildIndex(), 0) << "back on the map";
  EXPECT_EQ(Saved().currentMoney, 500);
  EXPECT_EQ(Saved().currentLevelIndex, 2);
}

// A scene built with a shorter head-shot list than kill list and without the kill counter label:
// the mission still plays to its end, writing what exists and warning once about what does not.
TEST_F(MissionFlowTest, ShortLabelListsAndAMissingCounterLabelAreSkipped) {
  LoadPlayScene();
  ASSERT_EQ(gm->killTotal_EndMission_Txt.size(), 2u);
  std::vector<engine::Ref<engine::Text>> shorter{gm->headShotTotal_EndMission_Txt[0]};
  gm->headShotTotal_EndMission_Txt = std::move(shorter);
  gm->killCounter_Txt = nullptr;
  HoldToPlay();
  EXPECT_EQ(engine::Time::TimeScale(), 1) << "the hold must go on past the missing label";
  EXPECT_EQ(Label("PlayCanvas/InGameUIUX_Pannel/MissionObjectPannel/MissionObject_Txt"), "LIBRATE THE CAMP");
  KillEnemiesUntil([&] { return MissionCompleteShown(); });
  ASSERT_TRUE(MissionCompleteShown());
  EXPECT_EQ(Label("PlayCanvas/MissionComplete_Pannel/KillTotal_Txt"), std::to_string(kTestLevelEnemies));
  EXPECT_EQ(Label("PlayCanvas/MissionFailed_Pannel/KillTotal_Txt"), std::to_string(kTestLevelEnemies));
  EXPECT_EQ(Label("PlayCanvas/MissionComplete_Pannel/HeadShotTotal_Txt"), "0");
  int warnings = 0;
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Warning && line.text.find("killCounter_Txt") != std::string::npos)
      ++warnings;
  EXPECT_EQ(warnings, 1);
}

TEST_F(MissionFlowTest, ThePlayersFallOffersAReviveOnceAndTheRefusalFailsTheMission) {
  LoadPlayScene();
  HoldToPlay();
  PlayerHealth* health = PlayerHealth::instance();
  ASSERT_NE(health, nullptr);
  // The player's health subscribed the offer before its first frame.
  health->OnLevelFailed.Raise(health);
  EXPECT_TRUE(Shown("PlayCanvas/Revive_Pannel"));
  EXPECT_FALSE(Shown("PlayCanvas/InGameUIUX_Pannel"));
  EXPECT_FALSE(GameManager::canPlay);
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_FALSE(health->OnLevelFailed.Has(gm, &GameManager::MissionFailed_Revive));

  // The refusal: the consolation at once, the failed panel a second later, the level unchanged.
  gm->MissionFailed();
  EXPECT_FALSE(Shown("PlayCanvas/Revive_Pannel")) << "a second tap on the offer must reach nothing";
  const float consolation = Saved().currentMoney;
  EXPECT_GE(consolation, 10);
  EXPECT_LE(consolation, 29);
  EXPECT_TRUE(PlayerController::instance()->missionFailed_Cam->ActiveSelf());
  gm->MissionFailed();  // that second tap
  EXPECT_FLOAT_EQ(Saved().currentMoney, consolation);
  StepSeconds(0.9);
  EXPECT_FALSE(Shown("PlayCanvas/MissionFailed_Pannel"));
  StepSeconds(0.2);
  EXPECT_TRUE(Shown("PlayCanvas/MissionFailed_Pannel"));
  StepSeconds(1);
  EXPECT_EQ(Label("PlayCanvas/MissionFailed_Pannel/Money_Reward_Txt"),
            std::to_string(static_cast<long long>(consolation)));
  EXPECT_EQ(Saved().currentLevelIndex, 0);
  EXPECT_EQ(Saved().levelUnlocked, 1);
}

TEST_F(MissionFlowTest, NoReviveOfferOverAWonMission) {
  LoadPlayScene();
  HoldToPlay();
  KillEnemiesUntil([&] { return MissionCompleteShown(); });
  ASSERT_TRUE(MissionCompleteShown());
  PlayerHealth* health = PlayerHealth::instance();
  health->OnLevelFailed.Raise(health);  // a stray shot after the win
  EXPECT_FALSE(Shown("PlayCanvas/Revive_Pannel"));
  EXPECT_TRUE(MissionCompleteShown());
}

struct ObjectiveCase {
  int index;
  const char* text;
};
class ObjectiveTest : public PlaySceneTest, public testing::WithParamInterface<ObjectiveCase> {};

TEST_P(ObjectiveTest, TheHoldShowsTheLevelsObjective) {
  GunSaveClass record = Record(GetParam().index, GetParam().index + 1);
  LoadPlayScene(&record);
  HoldToPlay();
  EXPECT_EQ(Label("PlayCanvas/InGameUIUX_Pannel/MissionObjectPannel/MissionObject_Txt"), GetParam().text);
  // The test level stands in for level 8 without its protected tank, which that level's troops
  // march on: stop before they come.
  if (GetParam().index == 8) return;
  // The objective shows, then shrinks away after 5 s but stays active.
  StepSeconds(2.5);
  EXPECT_FLOAT_EQ(Find("PlayCanvas/InGameUIUX_Pannel/MissionObjectPannel")->transform().LocalScale().x, 1);
  StepSeconds(5);
  EXPECT_TRUE(Shown("PlayCanvas/InGameUIUX_Pannel/MissionObjectPannel"));
  EXPECT_NEAR(Find("PlayCanvas/InGameUIUX_Pannel/MissionObjectPannel")->transform().LocalScale().x, 0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Levels, ObjectiveTest,
                         testing::Values(ObjectiveCase{8, "PROTECT OUR STEEL TANK "},
                                         ObjectiveCase{3, "DEFEAT ALL ENEMIES"},
                                         ObjectiveCase{9, "DEFEAT THE TANK BOSS"},
                                         ObjectiveCase{1, "LIBRATE THE CAMP"}));

}  // namespace
