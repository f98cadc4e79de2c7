// The four kinds on foot on their real templates: the approach, the first attack and the rhythm,
// the damage to the player or, in the tank-protection mission, to the protected tank; the hit stun;
// the parachute trooper's fall, landing and canopy.
#include <gtest/gtest.h>

#include "battle/enemies/enemy_health.h"
#include "battle/enemies/parachute_enemy.h"
#include "enemy_arena.h"
#include "engine/animation/animator.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/rigidbody.h"

namespace {

// Frames at which a watched amount of hit points dropped, and by how much.
struct Drops {
  // Both lists grow together: amounts[i] is the loss seen at frames[i].
  std::vector<std::uint64_t> frames;
  std::vector<float> amounts;
};

class GroundTroops : public EnemyArena {
 protected:
  // Steps `seconds`, recording every drop of `hp`.
  Drops Watch(const float& hp, double seconds) {
    // The parameter is a reference so that each step re-reads the live value; a copy would never
    // change. Hits within one frame add up to a single drop.
    Drops d;
    float last = hp;
    // Sixty steps make a second: the 9.5 s watched for the first rifle row are 570 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Step();
      if (hp < last) {
        d.frames.push_back(Frame());
        d.amounts.push_back(last - hp);
      }
      // Updated on a rise too, so a gain only moves the baseline and is not recorded.
      last = hp;
    }
    return d;
  }
};

struct TroopRow {
  const char* name;
  const char* templatePath;
  bool tankMission;
  const char* attackClip;
  float firstDelay;  // after arrival
  float period;
  float damage;      // per attack, to the player or the tank
  float zMin, zMax;  // offset of the approach point ahead of the target
};

// In the tank mission the period is halved, 4 to 2 s for the rifle and 3 to 1.5 s for the shield;
// the first delay stays.
const TroopRow kTroops[] = {
    {"rifle", "templates/enemies/TroopEnemy.json", false, "enemyTroopFire", 1, 4, 1, 20, 29},
    {"rifle, tank mission", "templates/enemies/TroopEnemy.json", true, "enemyTroopFire", 1, 2, 1, 10, 19},
    {"shield", "templates/enemies/ShieldEnemy.json", false, "enemyShieldAttack", 1.5f, 3, 1, 6, 7},
    {"shield, tank mission", "templates/enemies/ShieldEnemy.json", true, "enemyShieldAttack", 1.5f, 1.5f, 1,
     6, 7},
};

class TroopRhythm : public GroundTroops, public ::testing::WithParamInterface<TroopRow> {};

TEST_P(TroopRhythm, ApproachThenAttackOnTheirRhythm) {
  {
    const TroopRow& row = GetParam();
    // Must come before Spawn: an enemy fixes its mission when it first wakes, so a later change
    // would not reach it.
    SetLevelIndex(row.tankMission ? 8 : 0);
    const engine::Vec3 tankAt(12, 0, 4);
    ProtectedTank* tank = row.tankMission ? &AddProtectedTank(tankAt) : nullptr;
    const engine::Vec3 target = row.tankMission ? tankAt : engine::Vec3(0);

    engine::SceneObject* trooper = Spawn(row.templatePath, engine::Vec3(0, 0, 45));
    ASSERT_NE(trooper, nullptr);
    auto* agent = trooper->GetComponent<engine::NavAgent>();
    // Arrival is read from the agent being switched off; the attack delay is counted from this
    // frame.
    ASSERT_TRUE(StepUntil([&] { return !agent->Enabled(); }, 30)) << "never arrived";
    const std::uint64_t arrived = Frame();
    const engine::Vec3 at = trooper->transform().Position();
    // Measured from the target with 4.5 units of slack: in the rifle's tank row the tank stands at
    // z 4, so z may lie from 4 + 5.5 = 9.5 to 4 + 23.5 = 27.5.
    EXPECT_GE(at.z - target.z, row.zMin - 4.5f);
    EXPECT_LE(at.z - target.z, row.zMax + 4.5f);

    const float& hp = tank ? tank->currentHp : playerHealth->currentHp;
    // Long enough for three attacks: outside the tank mission the rifle fires at 1, 5 and 9 s
    // within 9.5 s.
    const Drops drops = Watch(hp, row.firstDelay + 2 * row.period + 0.5);
    const auto shots = PlayFrames(row.attackClip);
    ASSERT_GE(shots.size(), 3u);
    // Seconds become frames at 60 per second, for the first rifle row 60 and then 240, with 2.5
    // frames of tolerance.
    EXPECT_NEAR(double(shots[0] - arrived), row.firstDelay * 60, 2.5);
    EXPECT_NEAR(double(shots[1] - shots[0]), row.period * 60, 2.5);
    EXPECT_NEAR(double(shots[2] - shots[1]), row.period * 60, 2.5);
    ASSERT_GE(drops.amounts.size(), 2u) << "the attacks did no damage";
    EXPECT_FLOAT_EQ(drops.amounts[0], row.damage);
    if (tank) EXPECT_FLOAT_EQ(playerHealth->currentHp, playerHealth->maxHp) << "the player was attacked";
  }
}
INSTANTIATE_TEST_SUITE_P(Kinds, TroopRhythm, ::testing::ValuesIn(kTroops),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace

namespace {

class Parachutes : public GroundTroops {
 protected:
  engine::SceneObject* Drop(float height) {
    engine::SceneObject* trooper =
        Spawn("templates/enemies/ParachuteTroop.json", engine::Vec3(0, height, 40));
    // Kept for ShootCanopy and the landing checks, so it refers to the trooper dropped last.
    canopy = trooper->FindChild("Parachute");
    return trooper;
  }
  bool AgentOn(engine::SceneObject* trooper) {
    auto* agent = trooper->GetComponent<engine::NavAgent>();
    // A missing agent counts as off, the same as a disabled one, so callers may ask during the
    // fall.
    return agent && agent->IsActiveAndEnabled();
  }
  // A player bullet crossing the canopy (the physical contact; the hit tests have their own rule).
  void ShootCanopy() {
    engine::SceneObject* bullet = world().CreateObject("PlayerBullet");
    bullet->SetTag("PlayerBullet");
    // Starting 4 units to the side at 60 units a second, the bullet reaches the canopy's position
    // in about 0.07 s.
    bullet->transform().SetPosition(canopy->transform().Position() + engine::Vec3(-4, 0, 0));
    auto* body = bullet->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->velocity = engine::Vec3(60, 0, 0);
    auto* sphere = bullet->AddComponent<engine::SphereCollider>();
    sphere->radius = 0.3f;
    sphere->isTrigger = true;
  }
  engine::SceneObject* canopy = nullptr;
};

TEST_F(Parachutes, FallsWithItsAgentOffLandsWalksAndShoots) {
  engine::SceneObject* trooper = Drop(20);
  auto* anim = trooper->GetComponent<engine::Animator>();
  EXPECT_FLOAT_EQ(anim->speed, 0.3f);
  // The canopy switching off is the sign of landing, as nothing shoots it here.
  ASSERT_TRUE(StepUntil([&] { return !canopy->ActiveSelf(); }, 20)) << "never landed";
  EXPECT_LT(trooper->transform().Position().y, 0.5f);
  ASSERT_TRUE(AgentOn(trooper)) << "the agent comes at the end of the landing frame";
  EXPECT_FLOAT_EQ(anim->speed, 1);
  EXPECT_FLOAT_EQ(trooper->GetComponent<engine::NavAgent>()->speed, 5);

  ASSERT_TRUE(StepUntil([&] { return !AgentOn(trooper); }, 15)) << "never arrived";
  const std::uint64_t arrived = Frame();
  const engine::Vec3 at = trooper->transform().Position();
  EXPECT_GE(at.z, 15 - 3.5f);
  EXPECT_LE(at.z, 24 + 3.5f);
  // Shots are due at 1, 3 and 5 s after arrival; 5.2 s takes in the third and stops before a
  // fourth at 7 s.
  StepSeconds(1 + 2 * 2 + 0.2);
  const auto shots = PlayFrames("enemyTroopFire");
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_NEAR(double(shots[0] - arrived), 60, 2.5);
  EXPECT_NEAR(double(shots[1] - shots[0]), 120, 2.5);

  // Reused: a fresh fall, with no agent of its last life even just above the mesh.
  trooper->SetActive(false);
  Step();
  trooper->transform().SetPosition(engine::Vec3(0, 3, 40));
  trooper->SetActive(true);
  EXPECT_TRUE(canopy->ActiveSelf());
  Step(6);
  EXPECT_FALSE(AgentOn(trooper));
  EXPECT_GT(trooper->transform().Position().y, 2) << "snapped onto the mesh";
}

TEST_F(Parachutes, ShotDeadWhileWalkingStopsWhereItFell) {
  engine::SceneObject* trooper = Drop(20);
  ASSERT_TRUE(StepUntil([&] { return !canopy->ActiveSelf(); }, 20)) << "never landed";
  StepSeconds(0.5);
  ASSERT_TRUE(AgentOn(trooper)) << "not walking";
  trooper->GetComponent<EnemyHealth>()->TakeDamage(1000);
  Step();
  const engine::Vec3 fell = trooper->transform().Position();
  StepSeconds(1);
  // An inactive trooper could pass the distance check below without proving that the walk was
  // stopped.
  ASSERT_TRUE(trooper->ActiveSelf());
  EXPECT_LT(engine::math::Distance(trooper->transform().Position(), fell), 0.05f) << "walked on dead";
}

TEST_F(Parachutes, LandingAfterFifteenSecondsStopsWhereItLanded) {
  engine::SceneObject* trooper = Drop(90);
  ASSERT_TRUE(StepUntil([&] { return !canopy->ActiveSelf(); }, 40));
  // From 90 units up the fall has to last at least 900 frames; a quicker one would not reach the
  // late-landing case.
  ASSERT_GE(Frame(), 15u * 60) << "landed too early for this case";
  const engine::Vec3 landed = trooper->transform().Position();
  ASSERT_TRUE(StepUntil([&] { return Plays("enemyTroopFire") == 1; }, 3));
  EXPECT_LT(engine::math::Distance(trooper->transform().Position(), landed), 0.5f);
}

TEST_F(Parachutes, ShotCanopyKillsOneSecondLaterInTheSameLifeOnly) {
  for (bool reusedMeanwhile : {false, true}) {
    SCOPED_TRACE(reusedMeanwhile ? "reused meanwhile" : "same life");
    engine::SceneObject* trooper = Drop(30);
    auto* health = trooper->GetComponent<EnemyHealth>();
    Step();
    ShootCanopy();
    // From 30 units up the trooper cannot land within 0.3 s, so a vanished canopy means a hit.
    ASSERT_TRUE(StepUntil([&] { return !canopy->ActiveSelf(); }, 0.3)) << "the bullet missed the canopy";
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(health->currentHp, health->maxHp);
    if (reusedMeanwhile) {
      // Off and on again starts a new life about half a second before the old one's delayed kill
      // is due.
      trooper->SetActive(false);
      trooper->SetActive(true);
    }
    // 0.5 + 0.6 = 1.1 s after the hit, just past the one-second kill: the first round must be
    // dead, the reused trooper alive.
    StepSeconds(0.6);
    EXPECT_EQ(health->currentHp <= 0, !reusedMeanwhile);
  }
  EXPECT_EQ(Kills(), 1);
}

}  // namespace
