// The tank mission's enemies on a field without the tank they go for: no engine error, one
// warning from each enemy however often it comes back from its pool, and an enemy that can still
// be shot down and counted.
#include <gtest/gtest.h>

#include <string>

#include "battle/enemies/enemy_health.h"
#include "enemy_arena.h"
#include "engine/navigation/navigation.h"

namespace {

class TankMissionWithoutTank : public EnemyArena, public testing::WithParamInterface<const char*> {
 protected:
  int NoTankWarnings() {
    int n = 0;
    for (const auto& line : log.Lines())
      if (line.level == engine::LogLevel::Warning && line.text.find("no protected tank") != std::string::npos)
        ++n;
    return n;
  }
};

TEST_P(TankMissionWithoutTank, TheEnemyComesWarnsOnceAndCanBeShotDown) {
  SetLevelIndex(8);
  engine::SceneObject* enemy = Spawn(GetParam(), engine::Vec3(3, 0, 45));
  ASSERT_NE(enemy, nullptr);
  StepSeconds(1);
  EXPECT_EQ(NoTankWarnings(), 1);
  // Back from its pool for another wave, and on its way again.
  enemy->SetActive(false);
  enemy->SetActive(true);
  StepSeconds(1);
  EXPECT_EQ(NoTankWarnings(), 1);
  EXPECT_TRUE(enemy->ActiveSelf());
  EXPECT_TRUE(enemy->GetComponent<engine::NavAgent>()->Enabled()) << "it stopped instead of coming";
  EXPECT_LT(enemy->transform().Position().z, 45) << "it never moved";
  enemy->GetComponent<EnemyHealth>()->TakeDamage(1000);
  EXPECT_EQ(Kills(), 1);
  EXPECT_FLOAT_EQ(playerHealth->currentHp, playerHealth->maxHp);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TankMissionWithoutTank,
                         testing::Values("templates/enemies/TroopEnemy.json",
                                         "templates/enemies/ShieldEnemy.json",
                                         "templates/enemies/BombEnemy.json"),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
