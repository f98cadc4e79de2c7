// The assisting troops on the real play scene: which one stands beside the player, where it
// stands on the special missions, its shot rhythm, the nearest-target rule, and the grenadier's
// lob with the worked example.
#include <gtest/gtest.h>

#include "arsenal_fixture.h"
#include "battle/arsenal/troop_assist.h"
#include "core/bullet_pooling.h"
#include "engine/physics/rigidbody.h"

namespace {

TEST(GrenadierLaunchTest, TheLobReachesTheTargetsSideOnlyWithinReach) {
  struct Case {
    engine::Vec3 d;
    bool feasible;
  };
  const Case cases[] = {{{20, 0, 0}, true},  {{0, 0, 20}, true},   {{-14, 5, 14}, true},
                        {{30, 25, 0}, true}, {{41, 0, 0}, false},  {{30, 30, 0}, false},
                        {{0, 10, 0}, false}, {{0, -10, 0}, false}, {{1e-6f, 5, 0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d.x << "," << c.d.y << "," << c.d.z);
    engine::Vec3 v(-1);
    EXPECT_EQ(GrenadierLaunchVelocity(c.d, v), c.feasible);
    if (!c.feasible) {
      EXPECT_EQ(v, engine::Vec3(-1));
      continue;
    }
    // The horizontal part points from the fire point toward the target; the lob goes up.
    const engine::Vec3 flat(c.d.x, 0, c.d.z);
    EXPECT_GT(engine::math::Dot(engine::math::Normalized(engine::Vec3(v.x, 0, v.z)),
                                engine::math::Normalized(flat)),
              0.9999f);
    EXPECT_GT(v.y, 0);
  }
  // The worked example: 20 units along +x at the fire point's height.
  engine::Vec3 v;
  ASSERT_TRUE(GrenadierLaunchVelocity({20, 0, 0}, v));
  EXPECT_NEAR(v.x, 9.82f, 0.01f);
  EXPECT_NEAR(v.y, 49.96f, 0.01f);
  EXPECT_NEAR(v.z, 0, 1e-4f);
}

class TroopTest : public ArsenalSceneTest {};

TEST_F(TroopTest, EachTroopShootsOnItsOwnRhythmFromItsEnable) {
  struct Case {
    int troop;
    const char* clip;
    double period;
  };
  for (const Case& c : {Case{0, "rifleMan_Shoot", 3}, Case{1, "explosiveExpert_Shoot", 6}}) {
    SCOPED_TRACE(c.clip);
    StartArmed(0, c.troop, 0, /*keepTroop=*/true);
    TroopAssistBase* troop = TroopAssistBase::instance();
    ASSERT_NE(troop, nullptr);
    Target(troop->transform().Position() + engine::Vec3(0, 0, 30), "TroopEnemy", 1e9f);
    troop->gameObject().SetActive(false);
    troop->gameObject().SetActive(true);
    const int before = Plays(c.clip);
    StepSeconds(c.period - 0.1);
    EXPECT_EQ(Plays(c.clip) - before, 0);
    StepSeconds(0.2);
    EXPECT_EQ(Plays(c.clip) - before, 1);
    StepSeconds(c.period);
    EXPECT_EQ(Plays(c.clip) - before, 2);
  }
}

TEST_F(TroopTest, NoTargetNoShotAndTheNearestDamageableObjectIsTheTarget) {
  StartArmed(0, 0, 0, /*keepTroop=*/true);
  TroopAssistBase* troop = TroopAssistBase::instance();
  ASSERT_NE(troop, nullptr);
  for (EnemyHealth* h : world().FindAllActive<EnemyHealth>()) h->gameObject().SetActive(false);
  EXPECT_EQ(troop->FindNearestEnemy(), nullptr);
  const int before = Plays("rifleMan_Shoot");
  StepSeconds(3.5);
  EXPECT_EQ(Plays("rifleMan_Shoot"), before);  // nothing to shoot: no sound, no trigger

  const engine::Vec3 at = troop->transform().Position();
  EnemyHealth* enemy = Target(at + engine::Vec3(0, 0, 25));
  EnemyHealth* droneBullet = Target(at + engine::Vec3(3, 4, 10), "DroneEnemyBullet");
  EXPECT_EQ(troop->FindNearestEnemy(), droneBullet);
  droneBullet->gameObject().SetActive(false);
  EXPECT_EQ(troop->FindNearestEnemy(), enemy);
  enemy->TakeDamage(enemy->currentHp);  // dying, but still there while its object is active
  if (enemy->gameObject().ActiveInHierarchy()) EXPECT_EQ(troop->FindNearestEnemy(), enemy);
}

TEST_F(TroopTest, OnTheSpecialMissionsTheStaticTroopsStandAtTheirPost) {
  struct Case {
    int level, troop;
    bool standing;
  };
  for (const Case& c : {Case{8, 0, true}, Case{8, 1, false}, Case{8, 2, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " troop " << c.troop);
    StartArmed(0, c.troop, c.level, /*keepTroop=*/true);
    TroopAssistBase* troop = TroopAssistBase::instance();
    ASSERT_NE(troop, nullptr);
    EXPECT_EQ(troop->IsStatic(), c.standing);
    const engine::Vec3 post = player->transform().Position() + engine::Vec3(2.8f, 0, 2);
    if (c.standing) EXPECT_LT(engine::math::Distance(troop->transform().Position(), post), 0.01f);
  }
}

}  // namespace
