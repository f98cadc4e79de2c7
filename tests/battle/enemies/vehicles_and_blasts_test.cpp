// Tanks, the suicide car and the bomb runner on their real templates: the blasts that end their own
// lives, the tanks' first shell and rhythm, the air-mission tank's range, the boss's bar and stage.
#include <gtest/gtest.h>

#include "battle/enemies/enemy_health.h"
#include "battle/enemies/tank_enemies.h"
#include "battle/mission/level_controller.h"
#include "battle/mission/stage_controller.h"
#include "enemy_arena.h"
#include "engine/navigation/navigation.h"

namespace {

// Spawns vehicles and runners from their templates, steps the world for set times and judges them
// by what can be seen outside: health lost, kills, objects still active, and the frames at which
// sounds played. CountDeaths has to be called after the spawn and before the death it should
// count. Timing checks stop shortly before and after the moment an event is due, which pins it
// without tying the test to one frame. The boss test builds its own stage, because the boss ends
// the stage it is linked to.
class Vehicles : public EnemyArena {
 protected:
  // Counts the death events of `enemy`'s health.
  int& CountDeaths(engine::SceneObject& enemy) {
    // The counter lives on the heap, so its address stays the same when the pointer moves into the
    // vector or the vector grows. That address is also the key of the subscription, and the
    // returned reference is good for the whole test.
    auto counter = std::make_unique<int>(0);
    int& n = *counter;
    enemy.GetComponent<EnemyHealth>()->OnEnemyDead.Add(counter.get(), [&n](EnemyHealth*) { ++n; });
    counters_.push_back(std::move(counter));
    return n;
  }

 private:
  // Keeps the counters alive for the subscribed lambdas, which write through plain references.
  std::vector<std::unique_ptr<int>> counters_;
};

struct BlastRow {
  const char* templatePath;
  engine::Vec3 start;
  const char* blastClip;
  // Taken from the protected tank when tankMission is set, otherwise from the player.
  float damage;
  bool tankMission = false;  // the bomb runner then goes for the protected tank
};

class SelfBlast : public Vehicles, public ::testing::WithParamInterface<BlastRow> {};

TEST_P(SelfBlast, ReachingThePlayerBlowsUpOnceCountingOneKill) {
  const BlastRow& row = GetParam();
  // The level index and the tank are set up before the spawn, so the enemy finds both when it
  // starts.
  SetLevelIndex(row.tankMission ? 8 : 0);
  ProtectedTank* tank = row.tankMission ? &AddProtectedTank(engine::Vec3(10, 0, 10)) : nullptr;
  engine::SceneObject* enemy = Spawn(row.templatePath, row.start);
  ASSERT_NE(enemy, nullptr);
  int& deaths = CountDeaths(*enemy);
  ASSERT_TRUE(StepUntil([&] { return !enemy->ActiveSelf(); }, 20)) << "never reached its target";
  // In the tank mission the player must keep full health, as the whole blast belongs to the tank.
  EXPECT_FLOAT_EQ(playerHealth->currentHp, playerHealth->maxHp - (tank ? 0 : row.damage));
  if (tank) EXPECT_FLOAT_EQ(tank->currentHp, tank->maxHp - row.damage);
  // Two more seconds give a second blast, death or kill time to appear, so the counts of 1 below
  // mean exactly once.
  StepSeconds(2);
  EXPECT_EQ(Plays(row.blastClip), 1);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(Kills(), 1);
}
INSTANTIATE_TEST_SUITE_P(
    Kinds, SelfBlast,
    ::testing::Values(
        BlastRow{"templates/enemies/BombEnemy.json", {0, 0, 25}, "enemyGrenadeExplosion", 10},
        BlastRow{"templates/enemies/BombEnemy.json", {0, 0, 25}, "enemyGrenadeExplosion", 10, true},
        BlastRow{"templates/enemies/SuicideCarEnemy.json", {0, 0, 40}, "suicideCarExplode", 15}));

TEST_F(Vehicles, BombRunnerShotOnTheWayDiesWithoutBlast) {
  engine::SceneObject* runner = Spawn("templates/enemies/BombEnemy.json", engine::Vec3(0, 0, 25));
  int& deaths = CountDeaths(*runner);
  // Half a second at 60 frames a second, with the runner still on its way from 25 units off.
  Step(30);
  runner->GetComponent<EnemyHealth>()->TakeDamage(1000);
  // Waits out any blast that might still be pending after the death.
  StepSeconds(6);
  EXPECT_FALSE(runner->ActiveSelf());
  EXPECT_EQ(Plays("enemyGrenadeExplosion"), 0);
  EXPECT_FLOAT_EQ(playerHealth->currentHp, playerHealth->maxHp);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(Kills(), 1);
}

TEST_F(Vehicles, TankFiresOnArrivalOrAfterTwelveSecondsThenEverySix) {
  // Walled in: it cannot reach its point, so its time runs out while it still drives.
  engine::SceneObject* tank = Spawn("templates/enemies/TankEnemy.json", engine::Vec3(0, 0, 120));
  // The twelve seconds are counted from this frame, so it is read straight after the spawn.
  const std::uint64_t enabled = Frame();
  auto* agent = tank->GetComponent<engine::NavAgent>();
  ASSERT_TRUE(agent->HasDestination());
  agent->speed = 0.01f;  // as good as unreachable
  // Shots are due at 12, 18 and 24 seconds. The run ends at 24.5, before a fourth at 30.
  StepSeconds(12 + 6 * 2 + 0.5);
  const auto shots = PlayFrames("tankFire");
  ASSERT_EQ(shots.size(), 3u);
  // Three frames of tolerance are 0.05 seconds: the first shot is due about 720 frames after the
  // spawn, and the next 360 later.
  EXPECT_NEAR(double(shots[0] - enabled), 12 * 60, 3);
  EXPECT_NEAR(double(shots[1] - shots[0]), 6 * 60, 3);
  EXPECT_TRUE(agent->Enabled()) << "the drive is never stopped";
}

TEST_F(Vehicles, TankShellDamagesThePlayerAndTheTankReturnsFromThePoolToDriveAgain) {
  engine::SceneObject* tank = Spawn("templates/enemies/TankEnemy.json", engine::Vec3(0, 0, 60));
  ASSERT_TRUE(StepUntil([&] { return Plays("tankFire") == 1; }, 30));
  ASSERT_TRUE(StepUntil([&] { return playerHealth->currentHp < playerHealth->maxHp; }, 5)) << "shell missed";
  EXPECT_FLOAT_EQ(playerHealth->currentHp, playerHealth->maxHp - 5);
  EXPECT_EQ(Plays("tankBulletHit"), 1);

  // Killed while waiting for its next shot, then reused: a new drive, and a shell on arrival.
  tank->GetComponent<EnemyHealth>()->TakeDamage(10000);
  EXPECT_FALSE(tank->ActiveSelf());
  // Longer than the six-second rhythm, so a shot left over from the ended life would show up as a
  // second play.
  StepSeconds(8);
  EXPECT_EQ(Plays("tankFire"), 1);
  // Moved back before it is activated, so the new life starts its drive from the same distance as
  // the first.
  tank->transform().SetPosition(engine::Vec3(0, 0, 60));
  tank->SetActive(true);
  // One second more than the twelve-second limit, so the new life must fire by its own arrival or
  // time-out.
  ASSERT_TRUE(StepUntil([&] { return Plays("tankFire") == 2; }, 13));
}

struct RangeRow {
  float distance;
  bool fires;
};

class AirMissionRange : public Vehicles, public ::testing::WithParamInterface<RangeRow> {};

TEST_P(AirMissionRange, FirstShotOnlyBelowOneHundredFiftyThenEverySixWhateverTheDistance) {
  engine::SceneObject* tank = Spawn("templates/enemies/TankEnemyAirMission.json", engine::Vec3(0, 0, 0));
  // The tank stands at the origin, so the player's z is the distance. It is set before the first
  // step, so the tank first measures this value.
  player->transform().SetPosition(engine::Vec3(0, 0, GetParam().distance));
  Step();
  EXPECT_EQ(Plays("tankAirMissionFire"), GetParam().fires ? 1 : 0);
  if (!GetParam().fires) return;
  player->transform().SetPosition(engine::Vec3(0, 40, 400));  // flown away
  // One interval and a small margin: the second shot has come, and a third is not due before 12
  // seconds.
  StepSeconds(6.1);
  EXPECT_EQ(Plays("tankAirMissionFire"), 2);
  (void)tank;
}
// The limit itself is out of range: 150 does not fire and 149.9 does.
INSTANTIATE_TEST_SUITE_P(Distances, AirMissionRange,
                         ::testing::Values(RangeRow{150.0f, false}, RangeRow{149.9f, true}));

TEST_F(Vehicles, BossShowsItsBarAfterItsEntranceAndEndsItsStageOnlyWhileTheStageIsLive) {
  engine::SceneObject* stageObject = world().CreateObject("Stage");
  // Kept inactive until its wave list is filled, so that enabling the stage finds a wave.
  stageObject->SetActive(false);
  auto* stage = stageObject->AddComponent<StageController>();
  engine::SceneObject* wave = world().CreateObject("Wave", stageObject);  // a wave that never ends
  wave->SetActive(false);
  stage->waveInStage.emplace_back(wave);
  stageObject->SetActive(true);
  engine::SceneObject* original = Template("templates/enemies/TankBoss.json");
  engine::SceneObject* bossObject = world().Instantiate(*original);
  auto* boss = bossObject->GetComponent<TankBossEnemy>();
  // The stage and the position are set before the SetActive call below, so the boss has both when
  // that call enables it.
  boss->stageController = stage;
  bossObject->transform().SetPosition(engine::Vec3(0, 0, 10));
  bossObject->SetActive(true);
  engine::SceneObject* bar = boss->healthSlider.Get();
  ASSERT_NE(bar, nullptr);
  // Checks at 5.4 and 5.6 seconds bracket the moment the bar appears.
  StepSeconds(5.4);
  EXPECT_FALSE(bar->ActiveSelf());
  StepSeconds(0.2);
  EXPECT_TRUE(bar->ActiveSelf());

  // Never damaged, it fires on; its stage ends only when it goes down.
  StepSeconds(20);
  EXPECT_EQ(Plays("tankFire"), 0) << "fired before reaching its point";
  EXPECT_FALSE(stage->IsEnding());
  bossObject->GetComponent<EnemyHealth>()->TakeDamage(1e6f);
  // No step lies between the damage and this check, so the stage must begin to end inside the
  // TakeDamage call.
  EXPECT_TRUE(stage->IsEnding());

  // A boss taken down with a stage that is itself going away ends nothing.
  engine::SceneObject* second = world().Instantiate(*original);
  second->GetComponent<TankBossEnemy>()->stageController = stage;
  // As a child of the stage, the boss is disabled together with it, which is the case under test.
  second->SetParent(stageObject);
  second->SetActive(true);
  stageObject->SetActive(false);
  stageObject->SetActive(true);  // a fresh enabling of the stage, with the boss in it
  // Without a live boss here, the last check would pass without testing anything.
  ASSERT_TRUE(second->ActiveInHierarchy());
  stageObject->SetActive(false);
  EXPECT_FALSE(stage->IsEnding());
}

TEST_F(Vehicles, BossFiresTwoFramesAfterReachingItsPointThenEveryEight) {
  engine::SceneObject* boss = Spawn("templates/enemies/TankBoss.json", engine::Vec3(0, 0, 10));
  auto* agent = boss->GetComponent<engine::NavAgent>();
  // A faster drive only shortens the wait for arrival; the firing rhythm is measured from the
  // first shot.
  agent->speed = 60;
  agent->acceleration = 200;
  ASSERT_TRUE(StepUntil([&] { return agent->RemainingDistance() <= 2; }, 20));
  const std::uint64_t arrived = Frame();
  ASSERT_TRUE(StepUntil([&] { return Plays("tankFire") == 1; }, 1));
  // Two frames are expected, and one more is allowed for where the count starts.
  EXPECT_LE(Frame() - arrived, 3u);
  // Nothing new may come by 7.9 seconds after the first shot, and the second must be there by 8.1.
  StepSeconds(7.9);
  EXPECT_EQ(Plays("tankFire"), 1);
  StepSeconds(0.2);
  EXPECT_EQ(Plays("tankFire"), 2);
}

}  // namespace
