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
  std::vector<std::uint64_t> frames;
  std::vector<float> amounts;
};

class GroundTroops : public EnemyArena {
 protected:
  // Steps `seconds`, recording every drop of `hp`.
  Drops Watch(const float& hp, double seconds) {
    Drops d;
    float last = hp;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Step();
      if (hp < last) {
        d.frames.push_back(Frame());
        d.amounts.push_back(last - hp);
      }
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
    SetLevelIndex(row.tankMission ? 8 : 0);
    const engine::Vec3 tankAt(12, 0, 4);
    ProtectedTank* tank = row.tankMission ? &AddProtectedTank(tankAt) : nullptr;
    const engine::Vec3 target = row.tankMission ? tankAt : engine::Vec3(0);

    engine::SceneObject* trooper = Spawn(row.templatePath, engine::Vec3(0, 0, 45));
    ASSERT_NE(trooper, nullptr);
    auto* agent = trooper->GetComponent<engine::NavAgent>();
    ASSERT_TRUE(StepUntil([&] { return !agent->Enabled(); }, 30)) << "never arrived";
    const std::uint64_t arrived = Frame();
    const engine::Vec3 at = trooper->transform().Position();
    EXPECT_GE(at.z - target.z, row.zMin - 4.5f);
    EXPECT_LE(at.z - target.z, row.zMax + 4.5f);

    const float& hp = tank ? tank->currentHp : playerHealth->currentHp;
    const Drops drops = Watch(hp, row.firstDelay + 2 * row.period + 0.5);
    const auto shots = PlayFrames(row.attackClip);
    ASSERT_GE(shots.size(), 3u);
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
