// The road of one shot on the real play scene: the finger fires the equipped gun, its bullets fly
// from the fire points to the point under the cross-hair, and their hit tests damage, count head
// shots and charge the special weapon; a rocket's hit slows time for half a real second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../player/player_fixture.h"
#include "battle/arsenal/bullet_check_collision.h"
#include "battle/arsenal/general_stats.h"
#include "battle/arsenal/time_scale_moment.h"
#include "battle/arsenal/weapon_base.h"
#include "core/bullet_pooling.h"
#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"

namespace {

class ShotTest : public PlayerSceneTest {
 protected:
  // A rifle trooper standing still straight ahead, its body across the cross-hair (at the eye's
  // height of 1.6), with a head box in front of the body on the cross-hair when `head` is set.
  EnemyHealth* PlaceTarget(float distance, bool head) {
    auto& content = world().GetSystem<engine::ContentLibrary>();
    engine::SceneObject* original = content.LoadTemplate("templates/enemies/TroopEnemy.json");
    EXPECT_NE(original, nullptr);
    if (!original) return nullptr;
    engine::SceneObject* target =
        world().Instantiate(*original, engine::Vec3(0, 0.3f, distance), engine::math::Identity());
    target->FindChild("Body/Head")->SetActive(false);
    if (head) {
      engine::SceneObject* h = world().CreateObject("Head", target);
      h->SetTag("EnemyHead");
      h->SetLayer(6);
      h->transform().SetLocalPosition(engine::Vec3(0, 1.3f, -0.7f));
      h->AddComponent<engine::BoxCollider>()->size = engine::Vec3(0.4f);
    }
    target->SetActive(true);
    target->GetComponent<engine::NavAgent>()->SetEnabled(false);       // a target that stands still
    target->transform().SetPosition(engine::Vec3(0, 0.3f, distance));  // the agent put it on the ground
    return target->GetComponent<EnemyHealth>();
  }
  // One shot: the finger down for the two frames the bullet needs, then up.
  void OneShot() {
    finger->Down(Centre());
    Step(3);
    finger->Up();
  }
  std::vector<engine::SceneObject*> FlyingBullets() {
    std::vector<engine::SceneObject*> out;
    for (BulletCheckCollision* b : world().FindAllActive<BulletCheckCollision>())
      out.push_back(&b->gameObject());
    return out;
  }
};

TEST_F(ShotTest, HeadShotsDoubleTheDamageCountAndChargeTwice) {
  Start(3);
  TapHoldToPlay();
  GeneralStats* stats = GeneralStats::instance();
  const float damage = stats->currentgunDamage;
  ASSERT_GT(damage, 0);
  EnemyHealth* enemy = PlaceTarget(8, /*head=*/true);
  ASSERT_NE(enemy, nullptr);
  enemy->maxHp = enemy->currentHp = 1000;
  const float charge = stats->specialWeaponCounter;

  OneShot();
  EXPECT_FLOAT_EQ(enemy->currentHp, 1000 - 2 * damage);
  EXPECT_EQ(gm->totalHeadShot, 1);
  EXPECT_FLOAT_EQ(stats->specialWeaponCounter, charge + 2);
  EXPECT_EQ(world().FindObject("HeadShotMarker"), nullptr);  // the enemy lives on: no marker

  enemy->gameObject().FindChild("Head")->SetActive(false);  // now the body is under the cross-hair
  StepSeconds(0.2);
  OneShot();
  EXPECT_FLOAT_EQ(enemy->currentHp, 1000 - 3 * damage);
  EXPECT_EQ(gm->totalHeadShot, 1);
  EXPECT_FLOAT_EQ(stats->specialWeaponCounter, charge + 3);

  stats->isSpecialWeaponReady = true;  // a ready weapon takes no more charge
  StepSeconds(0.2);
  finger->Down(Centre());
  Step(3);
  EXPECT_FLOAT_EQ(stats->specialWeaponCounter, charge + 3);
  finger->Up();  // (and the lift fires the ready weapon)
  Step();
  // Each hit showed the marker once: the handler left every bullet it was on.
  EXPECT_TRUE(player->crossHair_HitEffect->gameObject().ActiveSelf());
}

// The marker comes only with the head shot that ends the enemy's life, a unit above the head.
TEST_F(ShotTest, AHeadShotThatKillsShowsTheMarkerAboveTheHead) {
  Start(3);
  TapHoldToPlay();
  EnemyHealth* enemy = PlaceTarget(8, /*head=*/true);
  ASSERT_NE(enemy, nullptr);
  enemy->currentHp = 1;
  OneShot();
  EXPECT_EQ(gm->totalHeadShot, 1);
  const engine::Vec3 head = enemy->gameObject().FindChild("Head")->transform().Position();
  engine::SceneObject* marker = world().FindObject("HeadShotMarker");
  ASSERT_NE(marker, nullptr);
  EXPECT_NEAR(engine::math::Distance(marker->transform().Position(), head + engine::Vec3(0, 1, 0)), 0, 1e-3f);
}

// The hit test and the aim see only layers 3 and 6: a damageable collider on another layer lets
// the bullet through to the enemy behind it.
TEST_F(ShotTest, BulletsPassWhatLiesOffTheAimLayers) {
  Start(3);
  TapHoldToPlay();
  EnemyHealth* enemy = PlaceTarget(10, /*head=*/false);
  ASSERT_NE(enemy, nullptr);
  enemy->maxHp = enemy->currentHp = 1000;
  engine::SceneObject* screen = world().CreateObject("Screen");
  screen->SetTag("TroopEnemy");
  screen->transform().SetPosition(engine::Vec3(0, 1.6f, 5));
  screen->AddComponent<engine::BoxCollider>()->size = engine::Vec3(3, 3, 0.2f);
  auto* screenHealth = screen->AddComponent<EnemyHealth>();
  screenHealth->slider = world().CreateObject("HealthBar", screen)->AddComponent<engine::Slider>();
  screenHealth->maxHp = screenHealth->currentHp = 1000;
  OneShot();
  EXPECT_FLOAT_EQ(screenHealth->currentHp, 1000);
  EXPECT_LT(enemy->currentHp, 1000);
}

// Bullets on a fire-rate bonus target count its hits; the fourth destroys it and shortens the
// shot interval by 15 %.
TEST_F(ShotTest, FourHitsOnABonusTargetShortenTheShotInterval) {
  Start(3);
  TapHoldToPlay();
  engine::SceneObject* original =
      world().GetSystem<engine::ContentLibrary>().LoadTemplate("templates/bonus/Bonus_15.json");
  ASSERT_NE(original, nullptr);
  engine::SceneObject* bonus =
      world().Instantiate(*original, engine::Vec3(0, 1.6f, 10), engine::math::Identity());
  bonus->SetActive(true);
  GeneralStats* stats = GeneralStats::instance();
  const float interval = stats->currentGunFireRate;
  for (int shot = 0; shot < 4; ++shot) {
    StepSeconds(0.1);
    OneShot();
  }
  Step(2);
  EXPECT_FLOAT_EQ(stats->currentGunFireRate, interval - interval * 0.15f);
}

TEST_F(ShotTest, ABulletThatHitsNothingIsPutAwayAfterFourSeconds) {
  Start(3);
  TapHoldToPlay();
  player->pitch = -40;  // at the sky
  OneShot();
  ASSERT_EQ(FlyingBullets().size(), 1u);
  StepSeconds(3.8);
  EXPECT_EQ(FlyingBullets().size(), 1u);
  StepSeconds(0.3);
  EXPECT_TRUE(FlyingBullets().empty());
}

// One Shoot per gun: how many bullets, at what scale and speed (280 × the gun's factor), and the
// burst's spacing.
struct GunCase {
  int id;
  std::vector<float> speeds;  // sorted
  std::vector<float> scales;  // sorted; 1 where the gun leaves the bullet's scale alone
};
class GunShotTest : public ShotTest, public testing::WithParamInterface<GunCase> {};

TEST_P(GunShotTest, OneShotSendsTheGunsBullets) {
  const GunCase& c = GetParam();
  Start(c.id);
  TapHoldToPlay();
  player->pitch = -40;
  finger->Down(Centre());
  finger->Up();
  Step(10);  // a burst's last bullet leaves 0.12 s after the first
  std::vector<float> speeds, scales;
  for (engine::SceneObject* b : FlyingBullets()) {
    speeds.push_back(engine::math::Length(b->GetComponent<engine::Rigidbody>()->velocity));
    scales.push_back(b->transform().LocalScale().x);
  }
  std::sort(speeds.begin(), speeds.end());
  std::sort(scales.begin(), scales.end());
  ASSERT_EQ(speeds.size(), c.speeds.size()) << "gun " << c.id;
  for (std::size_t i = 0; i < speeds.size(); ++i) {
    EXPECT_NEAR(speeds[i], c.speeds[i], 0.01f) << "gun " << c.id;
    EXPECT_FLOAT_EQ(scales[i], c.scales[i]) << "gun " << c.id;
  }
}

INSTANTIATE_TEST_SUITE_P(Guns, GunShotTest,
                         testing::Values(GunCase{0, {168, 168, 168}, {14, 14, 14}},           // burst
                                         GunCase{1, {168, 168, 168, 168}, {20, 20, 20, 20}},  // shotgun
                                         GunCase{2, {280}, {16}},                             // cannon
                                         GunCase{3, {280}, {1}},                              // gatling
                                         GunCase{4, {196, 280}, {1, 14}},                     // double
                                         GunCase{5, {196, 280, 280}, {14, 14, 14}}));         // golden

// A burst's three bullets leave 0.06 s apart (on the first frame past each wait: 4 and 8 frames
// after the first at 60 frames a second), so a burst outlasts the lift that started it.
TEST_F(ShotTest, TheBurstGunSpacesItsBulletsSixHundredthsApart) {
  Start(0);
  TapHoldToPlay();
  StepSeconds(4.5);  // the tap's own burst has gone
  player->pitch = -40;
  finger->Down(Centre());
  EXPECT_EQ(FlyingBullets().size(), 1u);
  finger->Up();
  Step(2);
  EXPECT_EQ(FlyingBullets().size(), 1u);
  Step(1);
  EXPECT_EQ(FlyingBullets().size(), 2u);
  Step(3);
  EXPECT_EQ(FlyingBullets().size(), 2u);
  Step(1);
  EXPECT_EQ(FlyingBullets().size(), 3u);
}

// Fire-point cycles: each bullet leaves from the muzzle it was aimed from, the muzzles taken in
// turn. Upward cycles start from the second entry, downward ones from the one before the last. The
// tap on the hold-to-play button already fired the first shot (the finger is read while the panel
// is up), so the recorded shots start from the second use.
struct CycleCase {
  int gun;
  const char* barrel;  // the muzzles' parent
  int muzzles;
  int framesPerShot;  // the first whole number of frames past the gun's interval
  std::vector<int> used;
};
class FirePointCycleTest : public ShotTest, public testing::WithParamInterface<CycleCase> {};

TEST_P(FirePointCycleTest, MuzzlesFireInTurn) {
  const CycleCase& c = GetParam();
  Start(c.gun);
  TapHoldToPlay();
  engine::SceneObject* gun = &WeaponBase::instance()->gameObject();
  std::vector<int> used;
  finger->Down(Centre());
  for (int shot = 0; shot < 5; ++shot) {
    if (shot > 0) Step(c.framesPerShot);
    // The newest bullets have not moved yet: each sits on the muzzle it left from.
    int best = -1;
    float bestDistance = 0.05f;
    for (engine::SceneObject* b : FlyingBullets()) {
      if (b->GetComponent<BulletCheckCollision>()->Timer() != 0) continue;
      for (int i = 0; i < c.muzzles; ++i) {
        engine::SceneObject* p = gun->FindChild(std::string(c.barrel) + "/FirePoint " + std::to_string(i));
        const float d = engine::math::Distance(p->transform().Position(), b->transform().Position());
        if (d < bestDistance) best = i, bestDistance = d;
      }
    }
    used.push_back(best);
  }
  finger->Up();
  EXPECT_EQ(used, c.used) << "gun " << c.gun << " " << c.barrel;
}

INSTANTIATE_TEST_SUITE_P(
    Guns, FirePointCycleTest,
    testing::Values(CycleCase{3, "Barrel", 4, 5, {2, 3, 0, 1, 2}},      // upward: 1, 2, 3, 0, ...
                    CycleCase{4, "Barrel L", 3, 4, {2, 0, 1, 2, 0}},    // upward: 1, 2, 0, ...
                    CycleCase{4, "Barrel R", 3, 4, {0, 2, 1, 0, 2}}));  // downward: 1, 0, 2, ...

// A rocket that meets an enemy blasts every enemy health within 10 units (the one it met too),
// shows the hit marker and slows time to 0.1 for half a second of real time.
TEST_F(ShotTest, ARocketOnAnEnemyBlastsWhatIsNearAndSlowsTime) {
  Start(3);
  TapHoldToPlay();
  EnemyHealth* hit = PlaceTarget(20, false);
  EnemyHealth* near = PlaceTarget(20, false);
  EnemyHealth* far = PlaceTarget(20, false);
  near->transform().SetPosition(engine::Vec3(6, 0, 20));
  far->transform().SetPosition(engine::Vec3(-14, 0, 20));
  for (EnemyHealth* e : {hit, near, far}) e->maxHp = e->currentHp = 5000;
  const float damage = GeneralStats::instance()->currentRocketDamage;
  ASSERT_GT(damage, 0);
  engine::SceneObject* rocket =
      BulletPooling::instance()->GetPooledBullet(EnumforPlayerBullet::Player_Rocket_Normal);
  ASSERT_NE(rocket, nullptr);
  rocket->transform().SetPosition(engine::Vec3(0, 1, 2));
  rocket->SetActive(true);
  rocket->GetComponent<engine::Rigidbody>()->velocity = engine::Vec3(0, 0, 60);
  const double end = engine::Time::GameTime() + 2;
  while (rocket->ActiveSelf() && engine::Time::GameTime() < end) Step();
  ASSERT_FALSE(rocket->ActiveSelf());
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
  EXPECT_FLOAT_EQ(hit->currentHp, 5000 - damage);
  EXPECT_FLOAT_EQ(near->currentHp, 5000 - damage);
  EXPECT_FLOAT_EQ(far->currentHp, 5000);
  EXPECT_TRUE(player->crossHair_HitEffect->gameObject().ActiveSelf());
  StepSeconds(0.55);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

// Holding spins the gatling's barrel 10 degrees a frame; lifting lets it coast to rest within a
// second (500 degrees a second falling to 0: about 250 degrees in all).
TEST_F(ShotTest, TheGatlingBarrelSpinsWhileHeldAndCoastsToRestAfterTheLift) {
  Start(3);
  TapHoldToPlay();
  StepSeconds(1.2);  // the coast of the tap on the hold button is over
  engine::SceneObject* barrel = WeaponBase::instance()->gameObject().FindChild("Barrel");
  ASSERT_NE(barrel, nullptr);
  auto angle = [&] { return engine::math::EulerAngles(barrel->transform().LocalRotation()).z; };
  auto turned = [](float from, float to) { return std::fmod(from - to + 720.0f, 360.0f); };
  finger->Down(Centre());
  float a = angle();
  Step();
  EXPECT_NEAR(turned(a, angle()), 10, 0.01f);  // about the local backward axis
  Step(5);
  a = angle();
  finger->Up();
  float total = turned(a, angle());
  for (int frame = 0; frame < 70; ++frame) {
    const float before = angle();
    Step();
    total += turned(before, angle());
  }
  EXPECT_NEAR(total, 250, 15);
  const float rest = angle();
  Step(10);
  EXPECT_FLOAT_EQ(angle(), rest);
}

// Slow motion lasts half a second of real time; a pause that begins inside it stays a pause.
TEST_F(ShotTest, SlowMotionEndsAfterHalfARealSecondUnlessPausedMeanwhile) {
  Start();
  TapHoldToPlay();
  TimeScaleMoment* slow = TimeScaleMoment::instance();
  ASSERT_NE(slow, nullptr);
  slow->StopTimeBegin(nullptr);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
  StepSeconds(0.3);
  slow->StopTimeBegin(nullptr);  // a second rocket hit 0.3 s later
  StepSeconds(0.25);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);  // half a second after the first
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);

  slow->StopTimeBegin(nullptr);
  StepSeconds(0.2);
  engine::Time::SetTimeScale(0);  // the pause button
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
}

}  // namespace
