// The player's side of the damage model on the real play scene: hit points with the hurt flash
// and regeneration, the second fall after a revive, the barrier's five hits, the protected tank
// and the camera shake.
#include "battle/player/player_health.h"

#include <gtest/gtest.h>

#include "battle/player/barrier_health.h"
#include "battle/player/protected_tank.h"
#include "battle/player/screen_shaker.h"
#include "engine/camera/camera.h"
#include "engine/core/time.h"
#include "player_fixture.h"

namespace {

class PlayerHealthTest : public PlayerSceneTest {
 protected:
  void SetUp() override {
    PlayerSceneTest::SetUp();
    Start();
    TapHoldToPlay();
    health = PlayerHealth::instance();
    ASSERT_NE(health, nullptr);
  }
  float Bar() const { return health->slider->Value(); }
  bool Overlay() const { return health->hurtImage->Enabled(); }
  PlayerHealth* health = nullptr;
};

// A hit of 30 shows the flash and 0.7 on the bar; a second later the hit points climb by 5 a
// second back to exactly 100.
TEST_F(PlayerHealthTest, AHitFlashesThenHitPointsRegenerateToExactlyFull) {
  health->TakeDamage(30);
  EXPECT_FLOAT_EQ(health->currentHp, 70);
  EXPECT_FLOAT_EQ(Bar(), 0.7f);
  EXPECT_TRUE(Overlay());
  EXPECT_EQ(health->hurtImage->color.a, 1);
  StepSeconds(0.9);
  EXPECT_FLOAT_EQ(health->currentHp, 70);        // nothing before a second has passed
  EXPECT_LT(health->hurtImage->color.a, 0.05f);  // the overlay fades within a few frames
  StepSeconds(0.7);
  EXPECT_FALSE(Overlay());  // 1.5 s after the hit
  EXPECT_GT(health->currentHp, 70);
  EXPECT_NEAR(health->currentHp, 70 + 5 * 0.6f, 0.2f);
  StepSeconds(6);
  EXPECT_EQ(health->currentHp, 100);
  // The bar shows the hit points before each frame's gain, so it stops one frame short of full.
  EXPECT_GT(Bar(), 0.99f);
}

TEST_F(PlayerHealthTest, HitsThatLeaveMoreThanAHundredDoNotFlash) {
  health->maxHp = 200;
  health->currentHp = 200;
  health->TakeDamage(50);
  EXPECT_FALSE(Overlay());
  health->TakeDamage(60);  // 90 left
  EXPECT_TRUE(Overlay());
}

// The first fall sends the death trigger and offers the revive; a further hit on the panel sends
// nothing more. After a revive, the next fall ends the mission (once) instead of leaving the player
// fighting at no hit points.
TEST_F(PlayerHealthTest, AFallAfterTheReviveFailsTheMissionOnce) {
  engine::Animator& anim = *player->playerAnim;
  health->TakeDamage(100);
  EXPECT_EQ(anim.TriggerCount("isDead"), 1);
  EXPECT_TRUE(Shown("PlayCanvas/Revive_Pannel"));
  EXPECT_FALSE(GameManager::canPlay);
  health->TakeDamage(5);
  EXPECT_EQ(anim.TriggerCount("isDead"), 1);
  EXPECT_FALSE(gm->IsMissionOver());

  // What the revive does: full hit points and play again.
  health->currentHp = 100;
  GameManager::canPlay = true;
  Find("PlayCanvas/Revive_Pannel")->SetActive(false);
  const float money = Saved().currentMoney;
  health->TakeDamage(150);
  health->TakeDamage(10);
  EXPECT_TRUE(gm->IsMissionOver());
  EXPECT_FALSE(Shown("PlayCanvas/Revive_Pannel"));
  StepSeconds(1.2);
  EXPECT_TRUE(Shown("PlayCanvas/MissionFailed_Pannel"));
  EXPECT_GE(Saved().currentMoney - money, 10);
  EXPECT_LE(Saved().currentMoney - money, 29);
}

TEST_F(PlayerHealthTest, TheBarrierShowsHitsLeftAndBreaksAtTheFifth) {
  auto barriers = world().FindAllActive<BarrierHealth>();
  ASSERT_EQ(barriers.size(), 1u) << "the test level has one barrier";
  BarrierHealth& barrier = *barriers[0];
  const float expect[] = {0.8f, 0.6f, 0.4f, 0.2f};
  for (float bar : expect) {
    barrier.TakeDamage();
    EXPECT_FLOAT_EQ(barrier.slider->Value(), bar);
    EXPECT_TRUE(barrier.gameObject().ActiveSelf());
  }
  const int hits = Plays("barrier_Hit"), breaks = Plays("barrier_Destroy");
  EXPECT_EQ(hits, 4);
  EXPECT_EQ(breaks, 0);
  barrier.TakeDamage();
  EXPECT_EQ(Plays("barrier_Hit"), 5);
  EXPECT_EQ(Plays("barrier_Destroy"), 1);
  EXPECT_FALSE(barrier.gameObject().ActiveSelf());
  EXPECT_FALSE(barrier.slider->Enabled());
}

TEST_F(PlayerHealthTest, ManyShakeRequestsInOneFrameGiveOneShakeThatPutsTheCameraBack) {
  ScreenShaker* shaker = ScreenShaker::instance();
  ASSERT_NE(shaker, nullptr);
  const engine::Vec3 before = shaker->transform().LocalPosition();
  shaker->canShake = true;
  shaker->canShake = true;  // a tank and a drone dying in the same frame
  Step();
  EXPECT_FALSE(shaker->brain->Enabled());
  EXPECT_NE(shaker->transform().LocalPosition(), before);
  StepSeconds(0.1);
  EXPECT_FALSE(shaker->brain->Enabled());
  StepSeconds(0.12);
  EXPECT_TRUE(shaker->brain->Enabled());
}

}  // namespace
