// Levels, stages and waves on small hand-built levels: waves end on the shared live-enemy list,
// stages end once after their delay, boss stages wait for the boss, and broken levels end instead
// of hanging.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../battle_fixture.h"
#include "battle/enemies/bonus.h"
#include "engine/core/math.h"
#include "engine/core/time.h"

namespace {

using LevelsWavesTest = BattleTest;

// Counts the level's ends and remembers the game time of the first.
struct EndWatch {
  int ends = 0;
  double at = -1;
  void Watch(LevelController* level) {
    level->OnLevelEnd.Add(this, [this](LevelController*) {
      if (ends++ == 0) at = engine::Time::GameTime();
    });
  }
};

TEST_F(LevelsWavesTest, AWaveEndsWhenTheLastEnemyOfAllItsKindsDies) {
  LevelController* level =
      MakeLevel({{{{{Kind::Troop, 3, {0, 0, 20}}, {Kind::Drone, 2, {0, 5, 30}}}, {{Kind::Troop, 1}}}}});
  level->gameObject().SetActive(true);
  StepSeconds(0.6);  // 0.05 s to the stage, 0.5 s to its first wave
  std::vector<EnemyHealth*> live = Live();
  ASSERT_EQ(live.size(), 5u);
  for (EnemyHealth* e : live) {
    // Around the kind's point: offsets from -5 to 4 on x and z, none in height.
    const engine::Vec3 p = e->transform().Position();
    const engine::Vec3 at =
        e->gameObject().CompareTag("TroopEnemy") ? engine::Vec3(0, 0, 20) : engine::Vec3(0, 5, 30);
    EXPECT_GE(p.x - at.x, -5);
    EXPECT_LE(p.x - at.x, 4);
    EXPECT_EQ(p.y, at.y);
    EXPECT_GE(p.z - at.z, -5);
    EXPECT_LE(p.z - at.z, 4);
  }
  engine::SceneObject* secondWave =
      level->stageInLevel[0]->GetComponent<StageController>()->waveInStage[1].Get();
  // Drones first, then the troopers: the wave waits for the last of all five, whatever its kind.
  std::sort(live.begin(), live.end(), [](EnemyHealth* a, EnemyHealth* b) {
    return a->gameObject().CompareTag("DroneEnemy") > b->gameObject().CompareTag("DroneEnemy");
  });
  for (int i = 0; i < 4; ++i) live[i]->TakeDamage(1000);
  EXPECT_FALSE(secondWave->ActiveSelf());
  live[4]->TakeDamage(1000);
  EXPECT_TRUE(secondWave->ActiveSelf());
  EXPECT_EQ(Live().size(), 1u);
  // The finished wave stays enabled beside the next.
  EXPECT_TRUE(level->stageInLevel[0]->GetComponent<StageController>()->waveInStage[0]->ActiveSelf());
}

// A bomb runner leaves play before it reports its death, so the wave it ends can hand the same
// pooled object to the next wave inside that report: the new life must keep its bar and count.
TEST_F(LevelsWavesTest, TheNextWaveReissuesTheSameRunnerInsideItsDeath) {
  LevelController* level = MakeLevel({{{{{Kind::Bomb, 1}}, {{Kind::Bomb, 1}}}}});
  level->gameObject().SetActive(true);
  StepSeconds(0.6);
  std::vector<EnemyHealth*> first = Live();
  ASSERT_EQ(first.size(), 1u);
  WaveController* firstWave = first[0]->gameObject().GetComponentInParent<WaveController>();
  first[0]->TakeDamage(1000);
  // The first wave let go of the runner at its death: the next death reaches the new wave only.
  EXPECT_FALSE(first[0]->OnEnemyDead.Has(firstWave, &WaveController::DeleteEnemyFromList));
  std::vector<EnemyHealth*> second = Live();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0], first[0]) << "the pool's only runner";
  EXPECT_TRUE(second[0]->gameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(second[0]->currentHp, second[0]->maxHp);
  EXPECT_TRUE(second[0]->slider->gameObject().ActiveSelf()) << "the old death hid the new life's bar";
  EXPECT_TRUE(second[0]->OnEnemyDead.Has(second[0]->gameObject().GetComponentInParent<WaveController>(),
                                         &WaveController::DeleteEnemyFromList));
}

struct DelayCase {
  bool canPlayerMove;
  double delay;
};
class StageEndTest : public BattleTest, public testing::WithParamInterface<DelayCase> {};

TEST_P(StageEndTest, TheLevelEndsOnceAfterTheStageDelay) {
  LevelController* level = MakeLevel({{{{{Kind::Drone, 1}}}, GetParam().canPlayerMove}});
  EndWatch watch;
  watch.Watch(level);
  // An ordinary level zeroes only the four aim limits and leaves the player where it stands.
  player->x = player->y = player->offSetX = player->offSetY = 9;
  player->yaw = 7;
  player->transform().SetPositionAndRotation(engine::Vec3(4, 1, -3), engine::math::Euler(0, 30, 0));
  level->gameObject().SetActive(true);
  EXPECT_EQ(player->x + player->y + player->offSetX + player->offSetY, 0);
  EXPECT_EQ(player->yaw, 7);
  EXPECT_EQ(player->transform().Position(), engine::Vec3(4, 1, -3));
  StepSeconds(0.6);
  ASSERT_EQ(Live().size(), 1u);
  const double killedAt = engine::Time::GameTime();
  KillAll();
  StepSeconds(GetParam().delay + 1);
  EXPECT_EQ(watch.ends, 1);
  EXPECT_NEAR(watch.at - killedAt, GetParam().delay, 0.05);
  EXPECT_EQ(player->currentStage, GetParam().canPlayerMove ? 1 : 0);
  EXPECT_EQ(audio().CountPlays("missionComplete"), 1);
  EXPECT_FALSE(level->stageInLevel[0]->ActiveSelf());
  // The level's end stands the player at the origin, unturned.
  EXPECT_EQ(player->transform().Position(), engine::Vec3(0));
  EXPECT_NEAR(std::abs(player->transform().Rotation().w), 1.0f, 1e-6);
  // A late call of the ended stage's end changes nothing.
  level->stageInLevel[0]->GetComponent<StageController>()->EndSatage();
  StepSeconds(6);
  EXPECT_EQ(watch.ends, 1);
}

INSTANTIATE_TEST_SUITE_P(Delays, StageEndTest, testing::Values(DelayCase{false, 1.5}, DelayCase{true, 5}));

// Stands in for the tank boss, whose disabling ends its stage.
class BossStandIn : public engine::Component {
 public:
  void OnDisable() override { gameObject().GetComponentInParent<StageController>()->EndSatage(); }
};

TEST_F(LevelsWavesTest, ABossStageEndsByTheBossOnceAndOnlyWhileActive) {
  LevelController* level =
      MakeLevel({{{{{Kind::Drone, 1}}}, true}, {{{{Kind::Drone, 1}}}, true}}, /*boss=*/true);
  EndWatch watch;
  watch.Watch(level);
  auto* first = level->stageInLevel[0]->GetComponent<StageController>();
  auto* second = level->stageInLevel[1]->GetComponent<StageController>();
  world().CreateObject("Boss", &second->gameObject())->AddComponent<BossStandIn>();
  level->gameObject().SetActive(true);
  StepSeconds(0.6);
  KillAll();
  StepSeconds(3);
  EXPECT_TRUE(first->gameObject().ActiveSelf()) << "the last wave's death must not end a boss stage";
  // The boss's going ends the stage and walks the player on; a second call changes nothing.
  first->EndSatage();
  first->EndSatage();
  EXPECT_EQ(player->currentStage, 1);
  StepSeconds(5.1);
  EXPECT_FALSE(first->gameObject().ActiveSelf());
  EXPECT_TRUE(second->gameObject().ActiveSelf());
  EXPECT_EQ(level->currentStage, 1);
  // A stage that is not active ignores the call.
  first->EndSatage();
  EXPECT_EQ(player->currentStage, 1);
  // The level goes away mid-stage (back to the map): the boss's disabling during the teardown
  // must not walk the player or start the stage's end on objects being freed.
  struct Destroyer : engine::Component {
    engine::SceneObject* target = nullptr;
    void OnUpdate() override {
      if (target) world().Destroy(target);
      target = nullptr;
    }
  };
  world().CreateObject("Destroyer")->AddComponent<Destroyer>()->target = &level->gameObject();
  Step(2);
  EXPECT_EQ(player->currentStage, 1);
  EXPECT_EQ(watch.ends, 0);
}

struct BrokenCase {
  const char* what;
  std::vector<BattleTest::Stage> stages;
  const char* warning;
};
class BrokenLevelTest : public BattleTest, public testing::WithParamInterface<BrokenCase> {};

// Content a designer got wrong ends the level with a warning instead of hanging the mission.
TEST_P(BrokenLevelTest, EndsWithAWarning) {
  LevelController* level = MakeLevel(GetParam().stages);
  EndWatch watch;
  watch.Watch(level);
  level->gameObject().SetActive(true);
  StepSeconds(4);
  EXPECT_EQ(watch.ends, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, GetParam().warning)) << GetParam().warning;
}

INSTANTIATE_TEST_SUITE_P(
    Content, BrokenLevelTest,
    testing::Values(BrokenCase{"no stages", {}, "the level has no stages"},
                    BrokenCase{"a stage without waves", {{{}}}, "the stage has no waves"},
                    BrokenCase{"a wave of no enemies",
                               {{{{{BattleTest::Kind::Troop, 0}}}}},
                               "the wave registered no enemy"},
                    BrokenCase{"a kind the pool lacks",
                               {{{{{BattleTest::Kind::Shield, 2}}}}},
                               "the wave registered no enemy"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(LevelsWavesTest, EnemiesLeftFromAnEarlierSceneAreDroppedByTheFirstWave) {
  // An enemy registered by a scene that has since gone: its entry stays behind in the list.
  engine::SceneObject* stale = MakeTarget(world(), nullptr, "TroopEnemy");
  WaveController().AddEnemyToList(stale->GetComponent<EnemyHealth>());
  world().Destroy(stale);
  Step();
  ASSERT_FALSE(WaveController::Enemies().empty());

  LevelController* level = MakeLevel({{{{{Kind::Drone, 1}}}}});
  EndWatch watch;
  watch.Watch(level);
  level->gameObject().SetActive(true);
  StepSeconds(0.6);
  EXPECT_EQ(WaveController::Enemies().size(), 1u);
  KillAll();
  StepSeconds(2);
  EXPECT_EQ(watch.ends, 1);
}

TEST_F(LevelsWavesTest, KindsPlaceTheirEnemiesAroundThePlayerOrTheirPoint) {
  player->transform().SetPosition(engine::Vec3(10, 2, -5));
  LevelController* level = MakeLevel({{{{{Kind::Parachute, 3}, {Kind::Plane, 4, {0, 40, 100}}}}}});
  level->gameObject().SetActive(true);
  StepSeconds(0.6);
  int troopers = 0, planes = 0;
  for (EnemyHealth* e : Live()) {
    const engine::Vec3 p = e->transform().Position();
    if (e->gameObject().CompareTag("TroopEnemy")) {
      ++troopers;
      const engine::Vec3 d = p - engine::Vec3(10, 2, -5);
      EXPECT_TRUE(d.x >= -10 && d.x <= 9 && d.y >= 30 && d.y <= 39 && d.z >= 45 && d.z <= 59)
          << d.x << " " << d.y << " " << d.z;
    } else {
      ++planes;
      const engine::Vec3 d = p - engine::Vec3(0, 40, 100);
      EXPECT_TRUE(d.x >= -10 && d.x <= 9 && d.y == 0 && d.z >= -10 && d.z <= 9) << d.x << " " << d.z;
    }
  }
  // All planes come in the frame their kind is enabled.
  EXPECT_EQ(troopers, 3);
  EXPECT_EQ(planes, 4);
}

struct BonusCase {
  int fireRateType;
  bool drops;
};
class BonusDropTest : public BattleTest, public testing::WithParamInterface<BonusCase> {};

TEST_P(BonusDropTest, APlainWaveDropsItsBonusJustAfterEightSeconds) {
  player->transform().SetPosition(engine::Vec3(3, 1, 2));
  LevelController* level = MakeLevel({{{{{Kind::Drone, 1}}}}});
  auto* wave =
      level->stageInLevel[0]->GetComponent<StageController>()->waveInStage[0]->GetComponent<WaveController>();
  wave->hasBonusFireRate = true;
  wave->fireRateType = GetParam().fireRateType;
  for (int type : {15, 20}) {
    engine::SceneObject* bonus = world().CreateTemplate("Bonus " + std::to_string(type));
    bonus->SetTag(type == 15 ? "Bonus_15" : "Bonus_20");
    bonus->AddComponent<Bonus>();
    (type == 15 ? wave->bonusTemplate_15 : wave->bonusTemplate_20) = bonus;
  }
  level->gameObject().SetActive(true);
  StepSeconds(0.55 + 7.95);
  EXPECT_TRUE(world().FindAllActive<Bonus>().empty());
  StepSeconds(0.1);
  std::vector<Bonus*> bonuses = world().FindAllActive<Bonus>();
  ASSERT_EQ(bonuses.size(), GetParam().drops ? 1u : 0u);
  StepSeconds(10);
  EXPECT_EQ(world().FindAllActive<Bonus>().size(), bonuses.size()) << "one bonus per enabling";
  if (bonuses.empty()) return;
  EXPECT_TRUE(bonuses[0]->gameObject().CompareTag(GetParam().fireRateType == 15 ? "Bonus_15" : "Bonus_20"));
  const engine::Vec3 d = bonuses[0]->transform().Position() - engine::Vec3(3, 1, 2);
  EXPECT_TRUE(d.x >= -5 && d.x <= 4 && std::abs(d.y - 1.2f) < 1e-5 && d.z >= 20 && d.z <= 24);
}

INSTANTIATE_TEST_SUITE_P(Types, BonusDropTest,
                         testing::Values(BonusCase{20, true}, BonusCase{15, true}, BonusCase{10, false}));

}  // namespace
