// Enemy health: the death rule of each tag, one kill per life, and a pooled enemy re-issued from
// inside its own death event.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../battle_fixture.h"
#include "battle/enemies/enemy_base.h"
#include "battle/enemies/health_bar_look_at_camera.h"
#include "battle/player/screen_shaker.h"
#include "engine/core/time.h"

namespace {

using EnemyHealthTest = BattleTest;

struct DeathCase {
  const char* tag;
  bool activeAtOnce;  // right after the lethal hit
  bool activeLater;   // 1.6 s after it
  bool raisesDeath;   // OnEnemyDead
  const char* sound;  // clip played, or null
  float volume;
  std::optional<float> effectScale;  // scale the death effect is given; nullopt: left as it was
  bool shakes;
};
class DeathRuleTest : public BattleTest, public testing::WithParamInterface<DeathCase> {};

TEST_P(DeathRuleTest, TheTagDecidesTheDeathAndEveryDeathCountsOnce) {
  const DeathCase& c = GetParam();
  engine::SceneObject* shaker = world().CreateObject("Camera");
  shaker->AddComponent<ScreenShaker>();
  engine::SceneObject* enemy = MakeTarget(world(), nullptr, c.tag);
  auto* health = enemy->GetComponent<EnemyHealth>();
  engine::SceneObject* bar = &health->slider->gameObject();
  int hits = 0, deaths = 0;
  bool activeDuringDeath = false;
  health->OnGetHit.Add(&hits, [&] { ++hits; });
  health->OnEnemyDead.Add(&deaths, [&](EnemyHealth*) {
    ++deaths;
    activeDuringDeath = enemy->ActiveSelf();
  });
  // Effects of earlier uses keep their scale: mark them to see whether this death sets it.
  for (auto kind : {EnumforPooling::EnemyDestroy, EnumforPooling::HeavyEnemyDestroy})
    for (const auto& e : EffectPool::instance()->effectPools[kind])
      e->transform().SetLocalScale(engine::Vec3(7));

  health->TakeDamage(40);
  EXPECT_EQ(hits, 1);
  EXPECT_FLOAT_EQ(health->slider->Value(), 0.6f);
  // Exactly the remaining hit points kill: zero counts as dead, with no hit event.
  health->TakeDamage(60);
  // A second lethal hit in the same frame (a prop's blast after the rocket's) only lowers the
  // hit points.
  health->TakeDamage(60);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(deaths, c.raisesDeath ? 1 : 0);
  EXPECT_FLOAT_EQ(health->currentHp, -60);
  EXPECT_EQ(enemy->ActiveSelf(), c.activeAtOnce);
  EXPECT_FALSE(bar->ActiveSelf());
  EXPECT_EQ(ScreenShaker::instance()->canShake, c.shakes);
  if (c.raisesDeath) EXPECT_EQ(activeDuringDeath, std::string(c.tag) != "BombEnemy");

  int sounds = 0;
  for (const engine::AudioPlay& play : audio().Plays()) {
    ++sounds;
    EXPECT_EQ(play.clip, c.sound ? c.sound : "");
    EXPECT_FLOAT_EQ(play.volume, c.volume);
  }
  EXPECT_EQ(sounds, c.sound ? 1 : 0);
  int effects = 0;
  for (auto kind : {EnumforPooling::EnemyDestroy, EnumforPooling::HeavyEnemyDestroy})
    for (const auto& e : EffectPool::instance()->effectPools[kind]) {
      if (!e->ActiveSelf()) continue;
      ++effects;
      EXPECT_FLOAT_EQ(e->transform().LocalScale().x, c.effectScale.value_or(7));
    }
  EXPECT_EQ(effects, c.sound ? 1 : 0);

  StepSeconds(1.6);
  EXPECT_EQ(enemy->ActiveSelf(), c.activeLater);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, DeathRuleTest,
    testing::Values(DeathCase{"BombEnemy", false, false, true, nullptr, 0, std::nullopt, false},
                    DeathCase{"TroopEnemy", true, false, true, "enemyDead", 0.2f, 0.6f, false},
                    DeathCase{"ShieldEnemy", true, false, true, "enemyDead", 0.2f, 0.6f, false},
                    DeathCase{"TankEnemy", false, false, true, "heavyEnemyDead", 0.4f, 2.0f, true},
                    DeathCase{"DroneEnemy", false, false, true, "heavyEnemyDead", 0.4f, 2.0f, true},
                    DeathCase{"SuicideCarEnemy", false, false, true, "heavyEnemyDead", 0.4f, 2.0f, true},
                    DeathCase{"DroneEnemyBullet", false, false, false, "heavyEnemyDead", 0.3f, std::nullopt,
                              false},
                    DeathCase{"Untagged", true, true, false, nullptr, 0, std::nullopt, false}),
    [](const testing::TestParamInfo<DeathCase>& info) { return std::string(info.param.tag); });

TEST_F(EnemyHealthTest, ATrooperStopsTakingHitsAtOnceAndLeavesAfterItsFall) {
  engine::SceneObject* enemy = MakeTarget(world(), nullptr, "TroopEnemy");
  auto* health = enemy->GetComponent<EnemyHealth>();
  health->TakeDamage(100);
  EXPECT_FALSE(enemy->GetComponent<engine::BoxCollider>()->Enabled());
  StepSeconds(1.4);
  EXPECT_TRUE(enemy->ActiveSelf());
  StepSeconds(0.2);
  EXPECT_FALSE(enemy->ActiveSelf());
  // The next life starts whole: full hit points, collider and bar back.
  enemy->SetActive(true);
  EXPECT_FLOAT_EQ(health->currentHp, health->maxHp);
  EXPECT_TRUE(enemy->GetComponent<engine::BoxCollider>()->Enabled());
  EXPECT_TRUE(health->slider->gameObject().ActiveSelf());
}

// A bomb runner leaves play before its death is told; a wave's handler that takes the same object
// from the pool for the next wave starts its new life inside that event.
TEST_F(EnemyHealthTest, AReissueInsideTheDeathEventKeepsTheNewLifeWhole) {
  engine::SceneObject* enemy = MakeTarget(world(), nullptr, "BombEnemy");
  auto* health = enemy->GetComponent<EnemyHealth>();
  const int lifeBefore = health->LifeCount();
  health->OnEnemyDead.Add(&lifeBefore, [&](EnemyHealth*) { enemy->SetActive(true); });
  health->TakeDamage(100);
  EXPECT_TRUE(enemy->ActiveSelf());
  EXPECT_EQ(health->LifeCount(), lifeBefore + 1);
  EXPECT_FLOAT_EQ(health->currentHp, health->maxHp);
  EXPECT_TRUE(health->slider->gameObject().ActiveSelf()) << "the old death hid the new life's bar";
  // The new life dies on its own terms.
  health->OnEnemyDead.Remove(&lifeBefore);
  health->TakeDamage(100);
  EXPECT_FALSE(enemy->ActiveSelf());
}

TEST_F(EnemyHealthTest, ABarWithNoHitPointsShowsEmptyWithOneWarning) {
  engine::SceneObject* enemy = MakeTarget(world(), nullptr, "Prop");
  auto* health = enemy->GetComponent<EnemyHealth>();
  health->slider->SetValue(1);
  health->UpdateHealthBar(0, 50);
  health->UpdateHealthBar(0, 50);
  EXPECT_FLOAT_EQ(health->slider->Value(), 0);
  int warnings = 0;
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Warning && line.text.find("maximum hit points") != std::string::npos)
      ++warnings;
  EXPECT_EQ(warnings, 1);
}

// Stands in for an enemy kind.
class KindStandIn : public EnemyBase {
 public:
  void EnemyMovement() override {}
  void EnemyAttack(float, float) override {}
  bool CanAttack() const { return canAttack; }
  int LevelIndex() const { return currentLevelIndex; }
};

TEST_F(EnemyHealthTest, TheEnemyBaseReadsTheMissionOnceAndReArmsInGameTime) {
  SaveAndLoad* save = world().CreateObject("Save")->AddComponent<SaveAndLoad>();
  save->gunSaveClass.currentLevelIndex = 8;
  engine::SceneObject* enemy = world().CreateObject("Enemy");
  auto* kind = enemy->AddComponent<KindStandIn>();
  EXPECT_TRUE(kind->isProtectedTank_Mission);
  EXPECT_EQ(kind->LevelIndex(), 8);
  save->gunSaveClass.currentLevelIndex = 2;
  enemy->SetActive(false);
  enemy->SetActive(true);
  EXPECT_TRUE(kind->isProtectedTank_Mission) << "fixed when the object first wakes";

  kind->WaitForShoot(0.5f);
  engine::Time::SetTimeScale(0);
  StepSeconds(1);
  EXPECT_FALSE(kind->CanAttack());
  engine::Time::SetTimeScale(1);
  StepSeconds(0.45);
  EXPECT_FALSE(kind->CanAttack());
  StepSeconds(0.1);
  EXPECT_TRUE(kind->CanAttack());
}

TEST_F(EnemyHealthTest, TheHealthBarTurnsTowardsThePlayerEachFrame) {
  engine::SceneObject* enemy = MakeTarget(world(), nullptr, "TroopEnemy");
  engine::SceneObject* bar = &enemy->GetComponent<EnemyHealth>()->slider->gameObject();
  bar->AddComponent<HealthBarLookAtCamera>();
  bar->transform().SetPosition(engine::Vec3(5, 2, 20));
  for (engine::Vec3 at : {engine::Vec3(0, 0, 0), engine::Vec3(30, 2, 20)}) {
    player->transform().SetPosition(at);
    Step();
    const engine::Vec3 toPlayer = glm::normalize(at - bar->transform().Position());
    EXPECT_NEAR(glm::dot(bar->transform().Forward(), toPlayer), 1.0f, 1e-5);
  }
}

}  // namespace
