// Special weapons on the real play scene: the charge bar's readiness, one firing per charge, the
// rocket's flight, the grenade volley with a short pool and the grenade's blast, and the release
// text's pulse over many charges.
#include <gtest/gtest.h>

#include "arsenal_fixture.h"
#include "battle/arsenal/air_strike.h"
#include "battle/arsenal/bullet_check_collision.h"
#include "battle/arsenal/special_weapon_slider.h"
#include "battle/arsenal/special_weapons.h"
#include "core/bullet_pooling.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"

namespace {

// Each test arms the player with one special weapon in the play scene and then checks what the
// scene did through shared state: the charge counter and ready flag in the stats, the bar's slider
// and colour, the animator's trigger counts and the sounds played. StartArmed runs first
// everywhere, since it sets the scene that the bar, weapon and stats are then read from. Firing
// tests then fill the counter with Charge and let go with Lift or with the finger itself. The
// blast test skips that path and takes its grenades straight from the bullet pool.
class SpecialWeaponTest : public ArsenalSceneTest {
 protected:
  SpecialWeaponSlider* bar() { return SpecialWeaponSlider::instance(); }
  engine::Animator* WeaponAnim() {
    return SpecialWeaponBase::instance()->gameObject().GetComponent<engine::Animator>();
  }
};

TEST_F(SpecialWeaponTest, OnlyTheEquippedWeaponIsShownAndFires) {
  for (int id = 0; id < 3; ++id) {
    SCOPED_TRACE(id);
    StartArmed(id);
    engine::SceneObject* holder = player->gameObject().FindChild("SpecialWeaponHolder");
    ASSERT_NE(holder, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(holder->Child(i)->ActiveSelf(), i == id);
    SpecialWeaponBase* weapon = SpecialWeaponBase::instance();
    ASSERT_NE(weapon, nullptr);
    // Compares addresses, so the current instance must sit on the shown child itself and not on
    // one of the two hidden ones.
    EXPECT_EQ(&weapon->gameObject(), holder->Child(id));
  }
}

TEST_F(SpecialWeaponTest, TheBarIsReadyAtTwentyFourWhateverItsMaximum) {
  struct Case {
    float counter, max;
    bool ready;
    float counterAfter, value;
  };
  // Ready depends on the fixed count 24, not on a full bar: 24 of 30 is ready with the slider at
  // 24 / 30 = 0.8. A charge of 25 is cut back to 24, so the slider stops at 1.
  const Case cases[] = {{23, 24, false, 23, 23.0f / 24},
                        {24, 24, true, 24, 1},
                        {25, 24, true, 24, 1},
                        {24, 30, true, 24, 0.8f}};
  StartArmed(0);
  // Taken before the first charge, because a ready bar turns green. The one row that expects this
  // colour comes first, before any row has made the bar ready.
  const engine::Color original = bar()->FillColor->color;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    stats->isSpecialWeaponReady = false;
    stats->specialWeaponMaxCount = c.max;
    Charge(c.counter);
    EXPECT_EQ(stats->isSpecialWeaponReady, c.ready);
    EXPECT_FLOAT_EQ(stats->specialWeaponCounter, c.counterAfter);
    EXPECT_NEAR(bar()->rocketSlider->Value(), c.value, 1e-5f);
    EXPECT_EQ(bar()->FillColor->color, c.ready ? engine::Color(0, 1, 0, 1) : original);
    EXPECT_EQ(stats->release_Txt->gameObject().ActiveSelf(), c.ready);
    Charge(1);  // empty again for the next case
    // No finger is lifted in this test, so no shot lowers the flag; it is cleared by hand.
    stats->isSpecialWeaponReady = false;
  }
}

TEST_F(SpecialWeaponTest, ALiftFiresOncePerChargeAndNothingBeforeIt) {
  StartArmed(0);
  engine::Animator* anim = WeaponAnim();
  const engine::Color original = bar()->FillColor->color;
  // One short of 24: the lift must leave the trigger count, the sound and the charge itself
  // untouched.
  Charge(23);
  Lift();
  EXPECT_EQ(anim->TriggerCount("isShooting"), 0);
  EXPECT_FLOAT_EQ(stats->specialWeaponCounter, 23);
  EXPECT_EQ(Plays("rocketFire"), 0);

  Charge(24);
  StepSeconds(0.5);  // ready for many frames: "isReady" once
  // Trigger counts add up over the whole test, so this is 1 here and 2 after the last charge.
  EXPECT_EQ(anim->TriggerCount("isReady"), 1);
  Lift();
  EXPECT_EQ(anim->TriggerCount("isShooting"), 1);
  EXPECT_EQ(Plays("rocketFire"), 1);
  EXPECT_FALSE(stats->isSpecialWeaponReady);
  EXPECT_FLOAT_EQ(stats->specialWeaponCounter, 1);
  EXPECT_EQ(bar()->FillColor->color, original);
  Lift();
  EXPECT_EQ(anim->TriggerCount("isShooting"), 1);

  Charge(24);  // the next charge tells the weapon again
  EXPECT_EQ(anim->TriggerCount("isReady"), 2);
}

TEST_F(SpecialWeaponTest, TheRocketFliesToThePointUnderTheCrossHairAtTheFramesSpeed) {
  StartArmed(0);
  Charge();
  // Down and up are sent by hand with one frame after each, so the rocket is examined right after
  // the release and the frame time read below belongs to the shot.
  finger->Down(Centre());
  Step();
  finger->Up();
  Step();
  engine::SceneObject* rocket = nullptr;
  for (BulletCheckCollision* b : world().FindAllActive<BulletCheckCollision>())
    if (b->gameObject().CompareTag("PlayerRocket")) rocket = &b->gameObject();
  ASSERT_NE(rocket, nullptr);
  const engine::Vec3 v = rocket->GetComponent<engine::Rigidbody>()->velocity;
  const engine::Vec3 muzzle = SpecialWeaponBase::instance()->specialWeaponFirePoint->transform().Position();
  const engine::Vec3 expected = engine::math::Normalized(SpecialWeaponBase::instance()->Aim() - muzzle);
  // 70 × the firing frame's time × 50: about 58 units a second at 60 frames a second.
  EXPECT_NEAR(engine::math::Length(v), 70.0f * static_cast<float>(tw.frameTime()) * 50.0f, 0.01f);
  // A dot product above 0.999 between unit vectors allows about 2.5 degrees between the flight and
  // the line from muzzle to aim point.
  EXPECT_GT(engine::math::Dot(engine::math::Normalized(v), expected), 0.999f);
}

TEST_F(SpecialWeaponTest, TheVolleyThrowsThreeGrenadesAndAShortPoolSkipsOnlyTheGrenade) {
  for (const int busy : {0, 1}) {
    SCOPED_TRACE(busy);
    StartArmed(1);
    if (busy) {  // one grenade of the pool's three is still out
      engine::SceneObject* out =
          BulletPooling::instance()->GetPooledBullet(EnumforPlayerBullet::Player_Grenade_Normal);
      // Parked high above the field, out of the way of the volley, so that it is still active when
      // the grenades are counted.
      out->transform().SetPosition(engine::Vec3(0, 200, 0));
      out->SetActive(true);
    }
    const int before = Plays("grenade_Fire");
    Charge();
    Lift();
    EXPECT_EQ(Plays("grenade_Fire") - before, 1);
    EXPECT_FLOAT_EQ(stats->specialWeaponCounter, 1);  // spent before the volley ends
    // The volley is spread over time: one throw has sounded right after the lift, and the other
    // two follow within this wait.
    StepSeconds(0.45);
    EXPECT_EQ(Plays("grenade_Fire") - before, 3);
    // Three in both rounds, for different reasons: with a full pool all three were thrown, with
    // one already out only two were. The third throw then still plays its sound, which is why the
    // sound count is also 3.
    EXPECT_EQ(ActiveCount<PlayerGrenadeBehavior>(), 3);
  }
}

TEST_F(SpecialWeaponTest, AGrenadeBlastsOnAnythingButThePlayersOwnAndDamagesEachColliderInReach) {
  StartArmed(1);
  const float damage = stats->currentGrenadeDamage;
  // With zero damage a blast and a dud would both leave the enemy at 1000, and the check below
  // would prove nothing.
  ASSERT_GT(damage, 0);
  for (const char* tag : {"PlayerGrenade", "Player", "PlayerHelicopter", "Untagged"}) {
    SCOPED_TRACE(tag);
    engine::SceneObject* floor = world().CreateObject("Floor");
    floor->SetTag(tag);
    floor->SetLayer(3);
    floor->transform().SetPosition(engine::Vec3(40, 20, 40));
    floor->AddComponent<engine::BoxCollider>()->size = engine::Vec3(4, 0.2f, 4);
    // The slab's top is at 20.1 and the grenade starts at 21, three units along x from this enemy,
    // so it drops on the slab and reaches the enemy only by its blast.
    EnemyHealth* enemy = Target(engine::Vec3(42, 21.2f, 40));
    engine::SceneObject* grenade =
        BulletPooling::instance()->GetPooledBullet(EnumforPlayerBullet::Player_Grenade_Normal);
    grenade->transform().SetPosition(engine::Vec3(39, 21, 40));
    grenade->SetActive(true);
    grenade->GetComponent<engine::Rigidbody>()->velocity = engine::Vec3(0);
    StepSeconds(0.6);
    // Wrapped in a string because comparing two char pointers would compare addresses, not text.
    const bool blasts = std::string(tag) == "Untagged";
    EXPECT_EQ(grenade->ActiveSelf(), !blasts);
    EXPECT_FLOAT_EQ(enemy->currentHp, blasts ? 1000 - damage : 1000);
    // A grenade that did not blast is still out. Switching it off frees it for the pool, and the
    // floor and enemy go too, so the next tag starts with an empty spot.
    grenade->SetActive(false);
    world().Destroy(floor);
    world().Destroy(&enemy->gameObject());
    Step();
  }
}

TEST_F(SpecialWeaponTest, TheReleaseTextPulsesFromItsOwnLookAtEveryCharge) {
  StartArmed(0);
  engine::SceneObject& text = stats->release_Txt->gameObject();
  const engine::Vec3 scale = text.transform().LocalScale();
  for (int charge = 0; charge < 3; ++charge) {
    Charge();
    EXPECT_TRUE(text.ActiveSelf());
    // Measured against the scale from before the first charge. A pulse that started from wherever
    // the last one was cut off would drift further with each round.
    EXPECT_NEAR(text.transform().LocalScale().x, scale.x, 0.05f) << text.transform().LocalScale().x;
    StepSeconds(0.4);
    Lift();
    Step();
    EXPECT_FALSE(text.ActiveSelf());
  }
  // The fourth charge. If earlier pulses were left running, the count below could climb as high as
  // 8 instead of 2.
  Charge();
  EXPECT_EQ(engine::Tweens::KillAll(&text, false, true), 2);  // one scale and one colour pulse
}

}  // namespace
