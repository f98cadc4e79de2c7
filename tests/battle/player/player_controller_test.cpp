// The player's firing position driven by a finger on the real play scene: the aim within each
// level's limits, the shot rhythm, the lift, the walk between stages and the equipped gun.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/arsenal/weapon_base.h"
#include "engine/core/time.h"
#include "engine/navigation/navigation.h"
#include "player_fixture.h"

namespace {

using PlayerControllerTest = PlayerSceneTest;

struct AimCase {
  int level;
  float yawStart, pitchStart;
  float yawMin, yawMax, pitchMin, pitchMax;
};
class AimLimitTest : public PlayerSceneTest, public testing::WithParamInterface<AimCase> {};

// Long drags in each direction stop at the level's limits; the zoom levels turn slower while the
// finger is down, so the drags are long enough for both. The finger aims already under the
// hold-to-play panel (away from its button), before any enemy comes.
TEST_P(AimLimitTest, DragsTurnWithinTheLevelsLimits) {
  const AimCase& c = GetParam();
  Start(3, c.level);
  Step();
  EXPECT_FLOAT_EQ(player->yaw, c.yawStart);
  EXPECT_FLOAT_EQ(player->pitch, c.pitchStart);
  const engine::Vec2 o = Centre() * 0.4f;
  const struct {
    engine::Vec2 by;
    float* value;
    float expect;
  } drags[] = {{{8000, 0}, &player->yaw, c.yawMax},
               {{-8000, 0}, &player->yaw, c.yawMin},
               {{0, 8000}, &player->pitch, c.pitchMin},  // dragging up raises the aim: pitch falls
               {{0, -8000}, &player->pitch, c.pitchMax}};
  for (const auto& d : drags) {
    finger->Drag(o, o + d.by, 40);
    EXPECT_FLOAT_EQ(*d.value, d.expect) << "level " << c.level << " drag " << d.by.x << "," << d.by.y;
  }
  // The zoom level shows the scope only while a finger is down.
  finger->Down(o);
  EXPECT_EQ(player->scope_Image->ActiveSelf(), player->canZoom);
  EXPECT_EQ(player->scopeZoom_Cam->ActiveSelf(), player->canZoom);
  finger->Up();
  EXPECT_FALSE(player->scope_Image->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, AimLimitTest,
                         testing::Values(AimCase{0, 0, 0, -50, 50, -40, 25},
                                         AimCase{4, 0, 0, -50, 50, -45, 30},
                                         AimCase{8, -40, 20, -150, 10, -50, 35}));

TEST_F(PlayerControllerTest, DragsShorterThanAPixelAddUpAndRightTurnsRight) {
  Start();
  TapHoldToPlay();
  const engine::Vec2 o = Centre();
  finger->Down(o);
  finger->screen().MoveTo(finger->finger(), o + engine::Vec2(0.6f, 0));
  Step();
  EXPECT_FLOAT_EQ(player->yaw, 0);  // 0.6 px: not yet a pixel
  finger->screen().MoveTo(finger->finger(), o + engine::Vec2(1.2f, 0));
  Step();
  EXPECT_NEAR(player->yaw, 0.12f, 1e-5f);  // 1.2 px from where the drag began
  finger->Up();
  // The turn reached the player's rotation: its forward now points right of ahead.
  EXPECT_GT(player->transform().Forward().x, 0);
}

// The gatling fires every 0.07 s: at 60 frames per second the first whole number of frames past
// it is 5. The first frame with a finger fires at once, and so does the lift when a shot is due.
TEST_F(PlayerControllerTest, TheFirstTouchFiresAtOnceThenEveryIntervalUntilTheLift) {
  Start(3);
  TapHoldToPlay();
  const int before = Plays("gatlingGun_Fire");
  finger->Down(Centre());
  EXPECT_EQ(Plays("gatlingGun_Fire") - before, 1);
  Step(4);
  EXPECT_EQ(Plays("gatlingGun_Fire") - before, 1);
  Step(1);
  EXPECT_EQ(Plays("gatlingGun_Fire") - before, 2);
  Step(5);
  EXPECT_EQ(Plays("gatlingGun_Fire") - before, 3);
  Step(4);
  finger->Up();
  EXPECT_EQ(Plays("gatlingGun_Fire") - before, 4);
  EXPECT_FALSE(player->gunAnim->GetBool("isShooting"));
}

// A cancelled touch leaves the gun shooting and spinning; only a lift stops it.
TEST_F(PlayerControllerTest, ACancelledTouchKeepsTheGunSpinningUntilTheNextLift) {
  Start(3);
  TapHoldToPlay();
  finger->Down(Centre());
  finger->Up(/*cancel=*/true);
  EXPECT_TRUE(player->gunAnim->GetBool("isShooting"));
  finger->Tap(Centre());
  EXPECT_FALSE(player->gunAnim->GetBool("isShooting"));
}

// The stage controller raises the stage and asks for the walk: guns away, no aiming, the walk
// camera; at the stage position the guns come back and touches aim again from yaw 0, pitch 0.
TEST_F(PlayerControllerTest, TheWalkToTheNextStageHidesTheGunsAndEndsAtTheStagePosition) {
  Start();
  TapHoldToPlay();
  finger->Drag(Centre(), Centre() + engine::Vec2(200, 0), 5);
  ASSERT_GT(player->yaw, 0);
  player->currentStage = 1;
  player->MoveToNextStage();
  Step();
  EXPECT_TRUE(player->IsWalking());
  EXPECT_FALSE(player->gun_Holder->ActiveSelf());
  EXPECT_EQ(player->yaw, 0);
  EXPECT_TRUE(player->virtualCam1->ActiveSelf());
  EXPECT_TRUE(player->playerAnim->GetBool("isRunning"));
  finger->Drag(Centre(), Centre() + engine::Vec2(300, 0), 5);
  EXPECT_EQ(player->yaw, 0);  // no aiming on the way

  const double limit = engine::Time::GameTime() + 20;
  while (player->IsWalking() && engine::Time::GameTime() < limit) Step();
  ASSERT_FALSE(player->IsWalking()) << "never reached the stage position";
  EXPECT_LE(engine::math::Distance(player->transform().Position(), player->stage_Pos[1]), 2.0f);
  EXPECT_TRUE(player->gun_Holder->ActiveSelf());
  EXPECT_TRUE(player->CanShoot());
  EXPECT_FALSE(player->virtualCam1->ActiveSelf());
  EXPECT_FALSE(player->playerAnim->GetBool("isRunning"));
  EXPECT_FALSE(player->gameObject().GetComponent<engine::NavAgent>()->Enabled());
  finger->Drag(Centre(), Centre() + engine::Vec2(100, 0), 5);
  EXPECT_GT(player->yaw, 0);
}

TEST_F(PlayerControllerTest, AWalkToAStageWithNoPositionEndsWhereThePlayerStands) {
  Start();
  TapHoldToPlay();
  const engine::Vec3 at = player->transform().Position();
  player->currentStage = static_cast<int>(player->stage_Pos.size());
  player->MoveToNextStage();
  Step(3);
  EXPECT_FALSE(player->IsWalking());
  EXPECT_TRUE(player->gun_Holder->ActiveSelf());
  EXPECT_EQ(player->transform().Position(), at);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no stage position"));
}

}  // namespace
