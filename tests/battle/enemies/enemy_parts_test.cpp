// The small parts that complete the enemies, on their real templates: the explosive props, the
// fire-rate bonus, the head box and the hit flash; and the troopers' hit stun.
#include <gtest/gtest.h>

#include "battle/arsenal/general_stats.h"
#include "battle/enemies/bonus.h"
#include "battle/enemies/enemy_health.h"
#include "enemy_arena.h"
#include "engine/animation/animator.h"
#include "engine/effects/effects.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"

namespace {

class EnemyParts : public EnemyArena {
 protected:
  void SetUp() override {
    EnemyArena::SetUp();
    // The battle statistics of the play scene (their item data is not needed here).
    stats = world().CreateObject("GeneralStats")->AddComponent<GeneralStats>();
  }
  engine::SceneObject* Trooper(const engine::Vec3& at) {
    return Spawn("templates/enemies/TroopEnemy.json", at);
  }
  GeneralStats* stats = nullptr;
};

struct BlastRow {
  const char* templatePath;
  float inside, outside;  // distances of two troopers from the prop
  float damage;
  const char* clip;
};

class PropBlast : public EnemyParts, public ::testing::WithParamInterface<BlastRow> {};

TEST_P(PropBlast, ExplodesOnceDamagingTheEnemiesAroundIt) {
  const BlastRow& row = GetParam();
  const engine::Vec3 at(0, 0, 60);
  engine::SceneObject* prop = Spawn(row.templatePath, at);
  auto* near = Trooper(at + engine::Vec3(row.inside, 0, 0))->GetComponent<EnemyHealth>();
  auto* far = Trooper(at + engine::Vec3(row.outside, 0, 0))->GetComponent<EnemyHealth>();
  near->maxHp = near->currentHp = 1000;
  far->maxHp = far->currentHp = 1000;
  Step();
  auto* health = prop->GetComponent<EnemyHealth>();
  health->TakeDamage(health->currentHp);
  health->TakeDamage(50);  // a second blow to the dead prop sets nothing off again
  EXPECT_FLOAT_EQ(1000 - near->currentHp, row.damage);
  EXPECT_FLOAT_EQ(far->currentHp, 1000);
  EXPECT_EQ(Plays(row.clip), 1);
  EXPECT_EQ(Kills(), 1);
  EXPECT_FALSE(prop->ActiveSelf());
}
INSTANTIATE_TEST_SUITE_P(
    Props, PropBlast,
    ::testing::Values(BlastRow{"templates/props/BombProp.json", 3.5f, 4.8f, 100, "enemyGrenadeExplosion"},
                      BlastRow{"templates/props/OilBarrel.json", 19.5f, 21, 150, "oilBarrelExplode"}));

TEST_F(EnemyParts, OilBarrelIsHeardAtThePlayer) {
  engine::SceneObject* barrel = Spawn("templates/props/OilBarrel.json", engine::Vec3(0, 0, 150));
  auto* health = barrel->GetComponent<EnemyHealth>();
  health->TakeDamage(health->currentHp);
  const auto& plays = world().GetSystem<engine::AudioSystem>().Plays();
  for (const auto& play : plays)
    if (play.clip == "oilBarrelExplode") EXPECT_FLOAT_EQ(play.volume, 0.3f);
  engine::SceneObject* sound = nullptr;
  for (engine::SceneObject* o : AudioSourcePooling::Required().gameObject().Children())
    if (o->ActiveSelf()) sound = o;
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->transform().Position(), player->transform().Position());
}

// Player bullets strike within frames (the hit tests run in the physics steps): these hits land on
// the next frame's update.
class Hits : public engine::Component {
 public:
  engine::Ref<Bonus> target;
  int pending = 0;
  void OnUpdate() override {
    for (; pending > 0; --pending)
      if (Bonus* b = target.Get()) b->Hit();
  }
};

TEST_F(EnemyParts, BonusShortensTheShotIntervalOnceAndChargesTheSpecialWeapon) {
  auto* hits = world().CreateObject("Hits")->AddComponent<Hits>();
  auto hit = [&](int n) {
    hits->pending = n;
    Step();
  };
  struct Row {
    const char* path;
    float before, after;
  };
  for (const Row& row : {Row{"templates/bonus/Bonus_20.json", 0.15f, 0.15f * 0.8f},
                         Row{"templates/bonus/Bonus_15.json", 0.15f, 0.15f * 0.85f},
                         Row{"templates/bonus/Bonus_20.json", 0.06f, 0.05f}}) {
    SCOPED_TRACE(row.path);
    stats->temp_GunFireRate = stats->currentGunFireRate = row.before;
    stats->isSpecialWeaponReady = false;
    stats->specialWeaponCounter = 1;
    engine::SceneObject* target =
        world().Instantiate(*Template(row.path), engine::Vec3(0, 1.2f, 20), engine::math::Identity());
    auto* anim = target->GetComponent<engine::Animator>();
    hits->target = target->GetComponent<Bonus>();
    hit(3);
    EXPECT_FLOAT_EQ(stats->currentGunFireRate, row.before);
    EXPECT_EQ(anim->TriggerCount("isHitting"), 3);
    stats->isSpecialWeaponReady = true;  // a ready weapon takes no more charge
    // The fourth hit and four more in the same frame, before it is gone: the sound and the effect
    // again, the fire rate not.
    hit(1 + 4);
    EXPECT_NEAR(stats->currentGunFireRate, row.after, 1e-6f);
    EXPECT_FLOAT_EQ(stats->specialWeaponCounter, 1 + 3);
    EXPECT_FALSE(hits->target) << "the bonus is gone at the end of the frame";
  }
  EXPECT_EQ(Plays("bonusDestroy"), 6);
}

TEST_F(EnemyParts, HeadBoxGoesOffWithTheDeathAndComesBackWithTheNextLife) {
  engine::SceneObject* trooper = Trooper(engine::Vec3(0, 0, 40));
  auto* head = trooper->FindChild("Body/Head")->GetComponent<engine::BoxCollider>();
  ASSERT_NE(head, nullptr);
  EXPECT_TRUE(head->Enabled());
  trooper->GetComponent<EnemyHealth>()->TakeDamage(1000);
  EXPECT_FALSE(head->Enabled());
  StepSeconds(2);
  EXPECT_FALSE(trooper->ActiveSelf());
  trooper->SetActive(true);
  EXPECT_TRUE(head->Enabled());
}

TEST_F(EnemyParts, HitFlashBrightensEveryMaterialAndIsBackToNormalAfterThreeTenths) {
  engine::SceneObject* trooper = Trooper(engine::Vec3(0, 0, 40));
  auto* health = trooper->GetComponent<EnemyHealth>();
  std::vector<engine::Material*> materials;
  for (engine::Renderer* r : trooper->GetComponentsInChildren<engine::Renderer>())
    for (engine::Material& m : r->Materials()) materials.push_back(&m);
  ASSERT_GE(materials.size(), 2u);
  for (int burst = 0; burst < 2; ++burst) {
    health->TakeDamage(1);
    StepSeconds(0.1);
    for (engine::Material* m : materials) EXPECT_GT(m->GetFloat("_Brightness"), 0.1f);
    StepSeconds(0.22);
    for (engine::Material* m : materials) EXPECT_FLOAT_EQ(m->GetFloat("_Brightness"), 0);
  }
  health->TakeDamage(health->currentHp);  // the lethal hit does not flash
  Step();
  for (engine::Material* m : materials) EXPECT_FLOAT_EQ(m->GetFloat("_Brightness"), 0);
}

TEST_F(EnemyParts, HitStunSlowsAWalkingTrooperOnceAndOnlyWhileItWalks) {
  engine::SceneObject* trooper = Trooper(engine::Vec3(0, 0, 45));
  auto* agent = trooper->GetComponent<engine::NavAgent>();
  auto* anim = trooper->GetComponent<engine::Animator>();
  auto* health = trooper->GetComponent<EnemyHealth>();
  StepSeconds(0.5);
  health->TakeDamage(5);
  Step();
  EXPECT_FLOAT_EQ(agent->speed, 0.1f);
  EXPECT_FALSE(anim->GetBool("isRunning"));
  StepSeconds(0.3);
  health->TakeDamage(5);  // a hit during the stun does not start it over
  StepSeconds(0.35);
  EXPECT_FLOAT_EQ(agent->speed, 5) << "walks on at 5 whatever its starting speed";
  EXPECT_TRUE(anim->GetBool("isRunning"));

  ASSERT_TRUE(StepUntil([&] { return !agent->Enabled(); }, 20));
  StepSeconds(1.5);
  const int shotsBefore = Plays("enemyTroopFire");
  const int flinches = anim->TriggerCount("isTakingDamage");
  health->TakeDamage(5);  // after arrival: a flinch, and the rhythm goes on
  EXPECT_EQ(anim->TriggerCount("isTakingDamage"), flinches + 1);
  StepSeconds(4.1);
  EXPECT_EQ(Plays("enemyTroopFire"), shotsBefore + 1);
  EXPECT_FALSE(agent->Enabled());
}

}  // namespace
