// A parachute trooper that lands far from its approach point walks for fifteen seconds from its
// drop, then stops where it is and opens fire.
#include <gtest/gtest.h>

#include "enemy_arena.h"
#include "engine/navigation/navigation.h"

namespace {

using ParachuteWalk = EnemyArena;

TEST_F(ParachuteWalk, StopsFifteenSecondsAfterItsDropWhereverItIs) {
  engine::SceneObject* trooper = Spawn("templates/enemies/ParachuteTroop.json", engine::Vec3(0, 6, 110));
  ASSERT_NE(trooper, nullptr);
  const std::uint64_t dropped = Frame();
  auto* agent = trooper->GetComponent<engine::NavAgent>();
  auto walking = [&] {
    agent = trooper->GetComponent<engine::NavAgent>();  // added at the landing
    return agent && agent->IsActiveAndEnabled();
  };
  ASSERT_TRUE(StepUntil(walking, 10)) << "never landed";
  ASSERT_TRUE(StepUntil([&] { return !walking(); }, 20)) << "never stopped";
  EXPECT_NEAR(double(Frame() - dropped), 15 * 60, 3);
  EXPECT_GT(trooper->transform().Position().z, 30) << "it reached its point: the walk was too short";
  ASSERT_TRUE(StepUntil([&] { return Plays("enemyTroopFire") == 1; }, 1.2));
}

}  // namespace
