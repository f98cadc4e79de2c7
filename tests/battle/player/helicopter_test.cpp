// The air mission's helicopter on the play scene: it flies along its right axis at 6 units a
// second carrying the player, and ends its stage once, on the first frame 400 units out.
#include <gtest/gtest.h>

#include "battle/mission/stage_controller.h"
#include "battle/player/player_helicopter_behavior.h"
#include "engine/core/time.h"
#include "player_fixture.h"

namespace {

using HelicopterTest = PlayerSceneTest;

TEST_F(HelicopterTest, FliesCarryingThePlayerAndEndsItsStageOnceAt400Units) {
  Start();
  TapHoldToPlay();
  StepSeconds(0.6);  // the first stage has started its waves
  engine::SceneObject* stageObject = gm->ThisLevel()->FindChild("Stage 1");
  ASSERT_NE(stageObject, nullptr);
  auto* stage = stageObject->GetComponent<StageController>();
  ASSERT_TRUE(stageObject->ActiveInHierarchy());

  engine::SceneObject* heli = world().CreateObject("Helicopter");
  heli->transform().SetPosition(player->transform().Position() + engine::Vec3(0, 0, -2));
  heli->SetActive(false);
  auto* behaviour = heli->AddComponent<PlayerHelicopterBehavior>();
  behaviour->stageController = stage;
  heli->SetActive(true);
  Step();
  const engine::Vec3 offset = player->transform().Position() - heli->transform().Position();

  StepSeconds(66.0);
  EXPECT_FALSE(behaviour->HasEndedStage());
  EXPECT_FALSE(stage->IsEnding());
  EXPECT_NEAR(engine::math::Distance(player->transform().Position() - heli->transform().Position(), offset),
              0, 0.01f);
  StepSeconds(1.0);
  EXPECT_TRUE(behaviour->HasEndedStage());
  EXPECT_TRUE(stage->IsEnding());
  const engine::Vec3 at = heli->transform().Position();
  StepSeconds(1.0);
  EXPECT_NEAR(heli->transform().Position().x - at.x, 6.0f, 0.2f);  // it never stops
}

}  // namespace
