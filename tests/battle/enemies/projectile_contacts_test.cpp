// The contact rules of the enemies' bullets and of the tanks' shells, row by row: what each one
// deals to the player, the barrier and the protected tank, what it leaves behind, and which
// contacts leave it flying.
#include <gtest/gtest.h>

#include <optional>

#include "enemy_arena.h"
#include "engine/physics/rigidbody.h"

namespace {

enum class Target { Player, Helicopter, Barrier, Tank, Ground, Enemy };
enum class Shot { Troop, TankBullet, Drone, Shell };

// Player damage is compared in every row, so a row aimed elsewhere also proves that the player
// lost nothing. Tank damage and barrier hits are compared only in rows that build that target.
struct ContactRow {
  const char* name;
  Shot shot;
  Target target;
  float playerDamage, tankDamage;
  int barrierHits;
  bool staysActive;
  const char* effect;  // the pooled effect left at the shot, or null
  // Read whenever effect is set, so a row that names an effect must also give a scale, with
  // kUntouched where the rule should leave it alone.
  std::optional<float> effectScale;
  const char* sound;  // or null
};

// A pooled effect keeps the scale of its last use where a rule sets none: 9 marks "not set".
constexpr float kUntouched = 9;

const ContactRow kRows[] = {
    {"troop bullet on the player", Shot::Troop, Target::Player, 1, 0, 0, false, nullptr, {}, nullptr},
    {"tank bullet on the player", Shot::TankBullet, Target::Player, 5, 0, 0, false, "HeavyEnemyDestroy", 0.5f,
     "tankBulletHit"},
    {"drone bullet on the player", Shot::Drone, Target::Player, 3, 0, 0, false, "EnemyHit", 0.5f,
     "droneBulletHit"},
    {"troop bullet on the barrier", Shot::Troop, Target::Barrier, 0, 0, 1, false, nullptr, {}, nullptr},
    {"drone bullet on the barrier", Shot::Drone, Target::Barrier, 0, 0, 1, false, nullptr, {}, nullptr},
    {"tank bullet on the barrier", Shot::TankBullet, Target::Barrier, 0, 0, 0, true, nullptr, {}, nullptr},
    {"troop bullet on the tank", Shot::Troop, Target::Tank, 0, 1, 0, false, nullptr, {}, nullptr},
    {"drone bullet on the tank deals the troop damage",
     Shot::Drone,
     Target::Tank,
     0,
     1,
     0,
     false,
     nullptr,
     {},
     nullptr},
    {"troop bullet on the ground", Shot::Troop, Target::Ground, 0, 0, 0, false, "HeavyEnemyDestroy", 0.5f,
     nullptr},
    {"drone bullet on the ground", Shot::Drone, Target::Ground, 0, 0, 0, false, "HeavyEnemyDestroy", 0.5f,
     nullptr},
    {"troop bullet through an enemy", Shot::Troop, Target::Enemy, 0, 0, 0, true, nullptr, {}, nullptr},
    {"shell on the player", Shot::Shell, Target::Player, 5, 0, 0, false, "HeavyEnemyHit", kUntouched,
     "tankBulletHit"},
    {"shell on the helicopter", Shot::Shell, Target::Helicopter, 5, 0, 0, false, "HeavyEnemyHit", kUntouched,
     "tankBulletHit"},
    {"shell on the barrier", Shot::Shell, Target::Barrier, 0, 0, 1, false, "HeavyEnemyHit", kUntouched,
     "tankBulletHit"},
    {"shell on the ground flies on", Shot::Shell, Target::Ground, 0, 0, 0, true, nullptr, {}, nullptr},
};

class ProjectileContacts : public EnemyArena, public ::testing::WithParamInterface<ContactRow> {
 protected:
  // Shells are instantiated from their template, while the other shots are taken from the bullet
  // pool. The object is returned so that the test can see later whether it is still active.
  engine::SceneObject* Fire(Shot shot, const engine::Vec3& from, const engine::Vec3& velocity) {
    engine::SceneObject* o = nullptr;
    if (shot == Shot::Shell) {
      o = world().Instantiate(*Template("templates/enemy_bullets/TankShell.json"), from,
                              engine::math::Identity());
    } else {
      // The last arm takes whatever is left as a drone bullet, so a new Shot value needs its own
      // arm here.
      const auto kind = shot == Shot::Troop        ? EnumForEnemyBullet::TroopEnemyBullet
                        : shot == Shot::TankBullet ? EnumForEnemyBullet::TankEnemyBullet
                                                   : EnumForEnemyBullet::DroneEnemyBullet;
      o = EnemyBulletPool::Required().GetEnemyBulletPool(kind);
      // Placed before it is activated, so a reused bullet does not come alive where its last
      // flight ended.
      o->transform().SetPosition(from);
      o->SetActive(true);
    }
    // Set after the activation, so the test's heading and speed stand over anything that enabling
    // sets.
    o->transform().SetRotation(engine::math::LookRotation(velocity));
    o->GetComponent<engine::Rigidbody>()->velocity = velocity;
    return o;
  }
};

TEST_P(ProjectileContacts, Row) {
  const ContactRow& row = GetParam();
  // Every effect starts from a scale no rule sets, to see which rules leave it.
  for (engine::Component* pool : {static_cast<engine::Component*>(EffectPool::instance())})
    for (engine::SceneObject* child : pool->gameObject().Children())
      child->transform().SetLocalScale(engine::Vec3(kUntouched));

  // The lane lies 30 units to the side of the line used for the player, so a shot down the lane
  // can cost the player health only through what it hits there.
  const engine::Vec3 lane(30, 0, 10);
  ProtectedTank* tank = nullptr;
  BarrierHealth* barrier = nullptr;
  // At 30 units a second the shot would cover 12 units in the 0.4 seconds: from z = 4 it passes
  // the target at z = 10 after about 0.2 seconds and would end at z = 16.
  engine::Vec3 from = lane + engine::Vec3(0, 1.5f, -6), velocity(0, 0, 30);
  switch (row.target) {
    case Target::Player:
      from = engine::Vec3(0, 1.5f, 6);
      velocity = engine::Vec3(0, 0, -30);
      break;
    case Target::Helicopter: {
      engine::SceneObject* heli = world().CreateObject("Helicopter");
      heli->SetTag("PlayerHelicopter");
      heli->transform().SetPosition(lane);
      // A frame of 1/60 second moves the shot 0.5 units, more than this collider's depth of 0.3.
      heli->AddComponent<engine::BoxCollider>()->size = engine::Vec3(4, 4, 0.3f);
      break;
    }
    case Target::Barrier:
      barrier = &AddBarrier(lane);
      break;
    case Target::Tank:
      tank = &AddProtectedTank(lane);
      break;
    case Target::Ground:
      // Dropped from a height of 4, the shot is down after about 0.13 seconds, well within the
      // run.
      from = lane + engine::Vec3(0, 4, 0);
      velocity = engine::Vec3(0, -30, 0);
      break;
    // A tag and a collider are enough here, because the row only expects the bullet to fly on
    // through them.
    case Target::Enemy: {
      engine::SceneObject* enemy = world().CreateObject("Enemy");
      enemy->SetTag("TroopEnemy");
      enemy->transform().SetPosition(lane + engine::Vec3(0, 1, 0));
      enemy->AddComponent<engine::BoxCollider>()->size = engine::Vec3(1, 2, 1);
      break;
    }
  }
  // The tank's loss is measured from this reading, whereas the player's is measured from full
  // health, so the player must enter the test undamaged.
  const float tankHpBefore = tank ? tank->currentHp : 0;
  engine::SceneObject* shot = Fire(row.shot, from, velocity);
  StepSeconds(0.4);

  EXPECT_EQ(shot->ActiveSelf(), row.staysActive);
  EXPECT_FLOAT_EQ(playerHealth->maxHp - playerHealth->currentHp, row.playerDamage);
  if (tank) EXPECT_FLOAT_EQ(tankHpBefore - tank->currentHp, row.tankDamage);
  // A new barrier takes 5 hits, so one counted hit leaves 4.
  if (barrier) EXPECT_EQ(5 - barrier->HitsLeft(), row.barrierHits);
  if (row.effect) {
    engine::SceneObject* effect = world().FindObject(row.effect);
    ASSERT_NE(effect, nullptr) << "no " << row.effect << " effect";
    EXPECT_FLOAT_EQ(effect->transform().LocalScale().x, *row.effectScale);
  }
  // Both clips are checked in every row: a row without a sound expects zero plays of each, and a
  // row with one also proves that the other stayed silent.
  for (const char* clip : {"tankBulletHit", "droneBulletHit"})
    EXPECT_EQ(Plays(clip), row.sound && std::string(row.sound) == clip ? 1 : 0) << clip;
}
INSTANTIATE_TEST_SUITE_P(Rows, ProjectileContacts, ::testing::ValuesIn(kRows), [](const auto& info) {
  std::string n;
  // GoogleTest names must be unique and hold only letters, digits and underscores, so "shell on
  // the barrier" becomes shell_on_the_barrier. Two row names may not differ in punctuation alone.
  // The cast is needed because isalnum is undefined for negative char values.
  for (const char* c = info.param.name; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return n;
});

// The fastest shots at 60 frames per second (speed factor × 1/60) against a barrier 0.2 thick:
// none may slip through between two physics steps.
struct SpeedRow {
  Shot shot;
  float speed;
};
// Inherits only to reach Fire. Its test is a TEST_F without a row, so GetParam must not be called
// in it.
class FastShots : public ProjectileContacts {};

TEST_F(FastShots, CannotPassThroughAThinBarrier) {
  // 5000 / 60 is about 83 units a second, or 1.39 units a frame, some seven times the barrier's
  // thickness. The tank bullet is left out because it flies through barriers by the table above.
  for (const SpeedRow& row : {SpeedRow{Shot::Troop, 5000 / 60.0f}, SpeedRow{Shot::Troop, 5800 / 60.0f},
                              SpeedRow{Shot::Drone, 1600 / 60.0f}, SpeedRow{Shot::Shell, 11000 / 60.0f}}) {
    // Started at several offsets, so that steps fall on either side of the barrier.
    for (float offset : {0.0f, 0.7f, 1.3f, 2.9f}) {
      // A new barrier each round makes the expected count 4 every time.
      BarrierHealth& barrier = AddBarrier(engine::Vec3(30, 0, 10));
      Step();
      engine::SceneObject* shot =
          Fire(row.shot, engine::Vec3(30, 1.5f, -20 - offset), engine::Vec3(0, 0, row.speed));
      // Long enough to fly from z = -20 - offset to z = 15, five units past the barrier.
      StepSeconds((35 + offset) / row.speed);
      EXPECT_FALSE(shot->ActiveSelf()) << "speed " << row.speed << " offset " << offset;
      EXPECT_EQ(barrier.HitsLeft(), 4) << "speed " << row.speed << " offset " << offset;
      // Removed before the next round, or the old barrier would stand in the same place and could
      // take the next shot's hit.
      world().Destroy(&barrier.gameObject());
      Step();
    }
  }
}

}  // namespace
