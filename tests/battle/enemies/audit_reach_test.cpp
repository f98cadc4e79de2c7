// How close the self-blasting enemies come before they blow up: the suicide car within 7 of where
// the player stood when it set off, the bomb runner within 2 of its point, both on their real
// templates; one frame before the blast they were just outside that reach.
#include <gtest/gtest.h>

#include "enemy_arena.h"

namespace {

struct ReachRow {
  const char* templatePath;
  float reach;
};

class BlastReach : public EnemyArena, public testing::WithParamInterface<ReachRow> {};

TEST_P(BlastReach, BlowsUpAsSoonAsItComesWithinReach) {
  const ReachRow& row = GetParam();
  engine::SceneObject* enemy = Spawn(row.templatePath, engine::Vec3(0, 0, 40));
  ASSERT_NE(enemy, nullptr);
  const engine::Vec3 target = player->transform().Position();
  engine::Vec3 last = enemy->transform().Position();
  for (int frame = 0; frame < 60 * 20 && enemy->ActiveSelf(); ++frame) {
    last = enemy->transform().Position();
    Step();
  }
  ASSERT_FALSE(enemy->ActiveSelf()) << "never blew up";
  const float flat =
      engine::math::Distance(engine::Vec3(last.x, 0, last.z), engine::Vec3(target.x, 0, target.z));
  EXPECT_GT(flat, row.reach - 0.3f);
  EXPECT_LT(flat, row.reach + 0.5f);
  EXPECT_EQ(Kills(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BlastReach,
                         testing::Values(ReachRow{"templates/enemies/SuicideCarEnemy.json", 7},
                                         ReachRow{"templates/enemies/BombEnemy.json", 2}),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
