// The autopilot's modes on level 0, from the map as the program plays them. A player who holds
// fire falls on no level (the troop and the regeneration outlast the waves), so these tests bring
// the player down themselves once the battle runs, in place of the enemies' fire.
#include <gtest/gtest.h>

#include "../menus/menu_fixture.h"
#include "app/autopilot.h"
#include "battle/arsenal/general_stats.h"
#include "battle/mission/game_manager.h"
#include "battle/player/player_health.h"
#include "engine/audio/audio_source.h"

namespace {

class AutopilotModesTest : public MenuTest {
 protected:
  AutopilotInput& Play(const std::string& mode) {
    WriteRecord(Record());
    EXPECT_TRUE(world().LoadSceneNow(0));
    auto& input = world().GetSystem<engine::InputSystem>().UseSource<AutopilotInput>(world(), mode);
    input.ResetMission();
    input.Menu().NewVisit(false);
    StepUntil([&] { return InBattle(); }, 60);
    EXPECT_TRUE(InBattle()) << input.Waiting();
    StepUntil([&] { return GameManager::canPlay; }, 10);  // the autopilot holds to play
    StepSeconds(0.5);                                     // (the hold's own touch may let off a burst)
    shotsBefore = Plays("burstGun_Fire");
    return input;
  }
  bool InBattle() { return world().ActiveScene().BuildIndex() == 1 && GameManager::instance(); }
  int Plays(const std::string& clip) { return world().GetSystem<engine::AudioSystem>().CountPlays(clip); }
  void StepWatching(const std::function<bool()>& done, double seconds) {
    const double until = Now() + seconds;
    while (!done() && Now() < until) Step();
  }
  // The equipped gun (the carbine of a fresh record) fired since the battle began.
  bool Fired() { return Plays("burstGun_Fire") > shotsBefore; }
  int shotsBefore = 0;
};

TEST_F(AutopilotModesTest, LoseHoldsFireRefusesTheReviveAndWaitsForTheMap) {
  AutopilotInput& input = Play("lose");
  const float money = Saved().currentMoney;
  StepWatching([] { return false; }, 3);
  PlayerHealth::instance()->TakeDamage(500);
  StepWatching([&] { return world().ActiveScene().BuildIndex() == 0; }, 40);
  EXPECT_EQ(world().ActiveScene().BuildIndex(), 0) << input.Waiting();
  EXPECT_FALSE(Fired());
  EXPECT_FALSE(input.TappedBackToMap());
  EXPECT_LE(input.LowestHp(), 0);
  EXPECT_GE(input.Hits(), 1);
  const float gained = Saved().currentMoney - money;
  EXPECT_GE(gained, 10);
  EXPECT_LE(gained, 29);
  EXPECT_EQ(Saved().currentLevelIndex, 0);
}

TEST_F(AutopilotModesTest, ReviveHoldsFireUntilItsFallThenTakesTheReviveAndWins) {
  AutopilotInput& input = Play("revive");
  StepWatching([] { return false; }, 3);
  EXPECT_FALSE(Fired());
  PlayerHealth::instance()->TakeDamage(500);
  StepWatching([&] { return input.MissionEnded(); }, 300);
  ASSERT_TRUE(input.MissionEnded()) << input.Waiting();
  EXPECT_TRUE(input.MissionComplete());
  EXPECT_TRUE(Fired());
  EXPECT_EQ(Saved().currentLevelIndex, 1);
}

TEST_F(AutopilotModesTest, WinFiresTheSpecialWeaponWhenTheBarIsFull) {
  AutopilotInput& input = Play("win");
  GeneralStats::instance()->specialWeaponCounter = 24;  // as if the hits had filled it
  StepWatching([&] { return input.MissionEnded(); }, 300);
  ASSERT_TRUE(input.MissionComplete()) << input.Waiting();
  EXPECT_GE(Plays("rocketFire"), 1);
}

}  // namespace
