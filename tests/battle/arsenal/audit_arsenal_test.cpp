// The arsenal where a broken save file or a half-built scene meets it, and the rules the plain runs
// do not tell apart: the troop's nearest target measured from the troop, a target destroyed under
// its aim, the marker landing only on the ground, the player's plane marking its own bombs, the
// charge bar and the lift without a weapon's animator or without a weapon, the main gun missing
// or named wrongly by the record, and the weapons' handlers when the bar goes first.
#include <gtest/gtest.h>

#include <string>

#include "arsenal_fixture.h"
#include "battle/arsenal/air_strike.h"
#include "battle/arsenal/bullet_check_collision.h"
#include "battle/arsenal/special_weapon_slider.h"
#include "battle/arsenal/special_weapons.h"
#include "battle/arsenal/time_scale_moment.h"
#include "battle/arsenal/troop_assist.h"
#include "battle/arsenal/weapon_base.h"
#include "battle/player/player_health.h"
#include "core/bullet_pooling.h"
#include "engine/content/content.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

namespace {

class AuditArsenalTest : public ArsenalSceneTest {
 protected:
  // The record names `gun` and `special`; the save component is up from an earlier scene, so its
  // record is the one read, as after an edit of the live game's file.
  void StartWithIds(int gun, int special) {
    LoadPlayScene();
    GunSaveClass record = Record(0, 1);
    record.currentGunEquipped = gun;
    record.currentSpecialWeaponEquipped = special;
    SaveAndLoad::instance()->gunSaveClass = record;
    log.Clear();
    LoadPlayScene(&record);
    player = PlayerController::instance();
    ASSERT_NE(player, nullptr);
    finger = std::make_unique<testing_support::Touchscreen>(tw);
    stats = GeneralStats::instance();
    ASSERT_NE(stats, nullptr);
    if (TroopAssistBase* t = TroopAssistBase::instance()) t->gameObject().SetActive(false);
    TapHoldToPlay();
  }
  int Warnings(const std::string& fragment) {
    int n = 0;
    for (const auto& line : log.Lines())
      if (line.level == engine::LogLevel::Warning && line.text.find(fragment) != std::string::npos) ++n;
    return n;
  }
  engine::SceneObject* Patch(const engine::Vec3& at, const std::string& tag) {
    engine::SceneObject* ground = world().CreateObject("Patch");
    ground->SetTag(tag);
    ground->SetLayer(3);
    ground->transform().SetPosition(at);
    ground->AddComponent<engine::BoxCollider>()->size = engine::Vec3(6, 0.2f, 6);
    return ground;
  }
  // A marker let go just above `at`.
  engine::SceneObject* DropMarker(const engine::Vec3& at) {
    engine::SceneObject* marker =
        BulletPooling::instance()->GetPooledBullet(EnumforPlayerBullet::AirStrike_Info_Bomb);
    EXPECT_NE(marker, nullptr);
    if (!marker) return nullptr;
    marker->transform().SetPosition(at + engine::Vec3(0, 1, 0));
    marker->SetActive(true);
    marker->GetComponent<engine::Rigidbody>()->velocity = engine::Vec3(0);
    return marker;
  }
  void SilenceTheLevel() {
    for (EnemyHealth* h : world().FindAllActive<EnemyHealth>()) h->gameObject().SetActive(false);
  }
};

// ---------------------------------------------------------------- the troop

// Two targets, each the nearer one from a different place: the troop goes for the one nearer to
// itself, not to the player it follows.
TEST_F(AuditArsenalTest, TheTroopShootsTheTargetNearestToItselfNotToThePlayer) {
  StartArmed(0, 0, 0, /*keepTroop=*/true);
  TroopAssistBase* troop = TroopAssistBase::instance();
  ASSERT_NE(troop, nullptr);
  SilenceTheLevel();
  StepSeconds(1);  // at its gather point beside the player
  const engine::Vec3 t = troop->transform().Position();
  const engine::Vec3 p = player->transform().Position();
  const engine::Vec3 nearTroop = t + engine::Vec3(-7, 0, 3);
  const engine::Vec3 nearPlayer = p + engine::Vec3(5, 0, -5);
  ASSERT_LT(engine::math::Distance(t, nearTroop), engine::math::Distance(t, nearPlayer));
  ASSERT_LT(engine::math::Distance(p, nearPlayer), engine::math::Distance(p, nearTroop));
  EnemyHealth* a = Target(nearTroop, "TroopEnemy", 1e9f);
  Target(nearPlayer, "TroopEnemy", 1e9f);
  EXPECT_EQ(troop->FindNearestEnemy(), a);

  troop->gameObject().SetActive(false);  // its rhythm starts again from here
  troop->gameObject().SetActive(true);
  StepSeconds(3.05);
  ASSERT_EQ(Plays("rifleMan_Shoot"), 1);
  RifleManBulletCheck* bullet = world().FindFirstActive<RifleManBulletCheck>();
  ASSERT_NE(bullet, nullptr);
  const engine::Vec3 v = bullet->gameObject().GetComponent<engine::Rigidbody>()->velocity;
  const engine::Vec3 toA = engine::math::Normalized(a->transform().Position() + engine::Vec3(0, 1.5f, 0) -
                                                    bullet->transform().Position());
  EXPECT_GT(engine::math::Dot(engine::math::Normalized(v), toA), 0.95f);
}

// The level's props and tanks go when the level is destroyed; a troop turning toward one of them
// stops turning and keeps shooting whatever is left.
TEST_F(AuditArsenalTest, ATargetDestroyedUnderTheTroopsAimStopsItsTurn) {
  StartArmed(0, 0, 0, /*keepTroop=*/true);
  TroopAssistBase* troop = TroopAssistBase::instance();
  ASSERT_NE(troop, nullptr);
  SilenceTheLevel();
  StepSeconds(1);
  EnemyHealth* target = Target(troop->transform().Position() + engine::Vec3(20, 6, 20), "TroopEnemy", 1e9f);
  troop->gameObject().SetActive(false);
  troop->gameObject().SetActive(true);
  StepSeconds(3.05);
  ASSERT_EQ(Plays("rifleMan_Shoot"), 1);
  const engine::Quat before = troop->transform().Rotation();
  Step();
  EXPECT_NE(troop->transform().Rotation(), before) << "it was still turning when the target went";
  world().Destroy(&target->gameObject());
  Step(2);
  const engine::Quat stopped = troop->transform().Rotation();
  StepSeconds(0.5);
  EXPECT_EQ(troop->transform().Rotation(), stopped);
  EnemyHealth* next = Target(troop->transform().Position() + engine::Vec3(0, 0, 15), "TroopEnemy", 1e9f);
  const double limit = engine::Time::GameTime() + 4;
  while (Plays("rifleMan_Shoot") < 2 && engine::Time::GameTime() < limit) Step();
  ASSERT_EQ(Plays("rifleMan_Shoot"), 2);
  RifleManBulletCheck* bullet = nullptr;
  for (RifleManBulletCheck* b : world().FindAllActive<RifleManBulletCheck>()) bullet = b;  // the newest
  ASSERT_NE(bullet, nullptr);
  const engine::Vec3 v = bullet->gameObject().GetComponent<engine::Rigidbody>()->velocity;
  const engine::Vec3 toNext = engine::math::Normalized(
      next->transform().Position() + engine::Vec3(0, 1.5f, 0) - bullet->transform().Position());
  EXPECT_GT(engine::math::Dot(engine::math::Normalized(v), toNext), 0.99f);
}

// ---------------------------------------------------------------- the air strike

TEST_F(AuditArsenalTest, TheMarkerCallsThePlaneOnlyWhereItLandsOnTheGround) {
  StartArmed(2);
  struct Case {
    const char* tag;
    bool calls;
  };
  const Case cases[] = {{"Untagged", false},
                        {"TroopEnemy", false},
                        {"PlayerBarrier", false},
                        {"Player", false},
                        {"Ground", true}};
  float x = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    x += 20;
    const engine::Vec3 at(x, 0, 60);
    Patch(at, c.tag);
    const engine::Vec3 before = stats->airStrike_TarGet_Pos;
    engine::SceneObject* marker = DropMarker(at);
    ASSERT_NE(marker, nullptr);
    StepSeconds(0.5);
    EXPECT_EQ(marker->ActiveSelf(), !c.calls);
    EXPECT_EQ(ActiveCount<AirStrikePlaneBehavior>(), c.calls ? 1 : 0);
    if (c.calls)
      EXPECT_LT(engine::math::Distance(stats->airStrike_TarGet_Pos, at), 0.5f);
    else
      EXPECT_EQ(stats->airStrike_TarGet_Pos, before);
    marker->SetActive(false);
  }
}

// The whole strike from a real landing: every bomb the player's plane lets go is the player's, and
// where they fall they hurt the enemies and not the player.
TEST_F(AuditArsenalTest, ThePlayersPlaneDropsThePlayersBombs) {
  StartArmed(2);
  SilenceTheLevel();
  const float damage = stats->currentAirStrikeDamage;
  ASSERT_GT(damage, 0);
  Patch(engine::Vec3(60, 0, 60), "Ground");
  DropMarker(engine::Vec3(60, 0, 60));
  StepSeconds(0.5);
  ASSERT_EQ(ActiveCount<AirStrikePlaneBehavior>(), 1);

  EnemyHealth* enemy = nullptr;
  int seen = 0;
  for (int frame = 0; frame < 300 && !enemy; ++frame) {
    Step();
    for (AirStrikeRocketBehavior* bomb : world().FindAllActive<AirStrikeRocketBehavior>()) {
      ++seen;
      EXPECT_TRUE(bomb->droppedByPlayer);
      // An enemy where the first bomb will come down (bombs pass through enemy bodies).
      const engine::Vec3 b = bomb->transform().Position();
      enemy = Target(engine::Vec3(b.x + 1, 1, b.z));
    }
  }
  ASSERT_GT(seen, 0) << "the plane dropped nothing";
  StepSeconds(4);
  EXPECT_LE(enemy->currentHp, 1000 - damage + 0.01f);
  EXPECT_FLOAT_EQ(PlayerHealth::instance()->currentHp, 100);
}

// ---------------------------------------------------------------- the charge bar and the lift

TEST_F(AuditArsenalTest, AWeaponWithoutAnAnimatorIsToldNothingAndStillFires) {
  StartArmed(0);
  SpecialWeaponBase* weapon = SpecialWeaponBase::instance();
  ASSERT_NE(weapon, nullptr);
  world().Destroy(weapon->gameObject().GetComponent<engine::Animator>());
  Step();
  for (int charge = 1; charge <= 2; ++charge) {
    SCOPED_TRACE(charge);
    Charge(24);
    StepSeconds(0.3);
    EXPECT_TRUE(stats->isSpecialWeaponReady);
    EXPECT_FLOAT_EQ(SpecialWeaponSlider::instance()->rocketSlider->Value(),
                    24 / stats->specialWeaponMaxCount);
    Lift();
    EXPECT_EQ(Plays("rocketFire"), charge);
    EXPECT_FLOAT_EQ(stats->specialWeaponCounter, 1);
  }
}

// A record naming a special weapon the holder does not have: none is shown, the bar still fills,
// and a lift releases nothing, with one warning for each.
TEST_F(AuditArsenalTest, ASpecialWeaponIdOutsideTheHolderShowsAndFiresNothing) {
  StartWithIds(3, 5);
  EXPECT_EQ(Warnings("equipped special weapon 5 is not in the holder"), 1);
  engine::SceneObject* holder = player->gameObject().FindChild("SpecialWeaponHolder");
  ASSERT_NE(holder, nullptr);
  for (std::size_t i = 0; i < holder->ChildCount(); ++i) EXPECT_FALSE(holder->Child(i)->ActiveSelf());
  EXPECT_EQ(SpecialWeaponBase::instance(), nullptr);
  Charge(24);
  StepSeconds(0.3);
  EXPECT_TRUE(stats->isSpecialWeaponReady);
  Lift();
  Lift();
  EXPECT_EQ(Plays("rocketFire") + Plays("grenade_Fire") + Plays("airStrike_Fire"), 0);
  EXPECT_FLOAT_EQ(stats->specialWeaponCounter, 24) << "nothing released, nothing spent";
  EXPECT_EQ(Warnings("no special weapon is active"), 1);
}

// ---------------------------------------------------------------- the main gun

// A record naming a gun the holder does not have plays with the first gun, and says so once.
TEST_F(AuditArsenalTest, AGunIdOutsideTheHolderPlaysWithTheFirstGun) {
  StartWithIds(9, 0);
  EXPECT_EQ(Warnings("equipped gun 9 is not among the 6 guns"), 1);
  engine::SceneObject* holder = player->gun_Holder.Get();
  ASSERT_NE(holder, nullptr);
  for (std::size_t i = 0; i < holder->ChildCount(); ++i) EXPECT_EQ(holder->Child(i)->ActiveSelf(), i == 0);
  ASSERT_NE(WeaponBase::instance(), nullptr);
  EXPECT_EQ(&WeaponBase::instance()->gameObject(), holder->Child(0));
  finger->Down(Centre());
  finger->Hold(0.5);
  finger->Up();
  EXPECT_GT(Plays("burstGun_Fire"), 0);
}

// With no gun at all a finger still aims, fires nothing, and its lift still releases the special
// weapon; one warning says why nothing fires.
TEST_F(AuditArsenalTest, WithoutAGunTouchesAimAndTheLiftStillReleases) {
  StartArmed(0);
  world().Destroy(&WeaponBase::instance()->gameObject());
  Step();
  const int shots = Plays("gatlingGun_Fire");
  Charge(24);
  StepSeconds(0.3);
  finger->Drag(Centre(), Centre() + engine::Vec2(200, 0), 20);
  EXPECT_GT(player->yaw, 0);
  finger->Down(Centre());
  finger->Hold(0.5);
  finger->Up();
  EXPECT_EQ(Plays("gatlingGun_Fire"), shots);
  EXPECT_EQ(Plays("rocketFire"), 1);
  EXPECT_EQ(Warnings("no main gun is active"), 1);
}

// ---------------------------------------------------------------- hits and blasts

// A bullet through a parachute trooper's canopy: the canopy goes, the trooper loses 30 and drifts
// down freely, and the hit charges two.
TEST_F(AuditArsenalTest, ABulletThroughTheCanopyCostsItsTrooperThirty) {
  StartArmed(0);
  auto& content = world().GetSystem<engine::ContentLibrary>();
  engine::SceneObject* original = content.LoadTemplate("templates/enemies/ParachuteTroop.json");
  ASSERT_NE(original, nullptr);
  engine::SceneObject* trooper =
      world().Instantiate(*original, engine::Vec3(30, 8, 40), engine::math::Identity());
  auto* body = trooper->GetComponent<engine::Rigidbody>();
  body->useGravity = false;  // hanging still in the air for the shot
  trooper->SetActive(true);
  body->velocity = engine::Vec3(0);
  EnemyHealth* health = trooper->GetComponent<EnemyHealth>();
  engine::SceneObject* canopy = trooper->FindChild("Parachute");
  ASSERT_TRUE(canopy && canopy->ActiveSelf());
  const float charge = stats->specialWeaponCounter;
  engine::SceneObject* bullet =
      BulletPooling::instance()->GetPooledBullet(EnumforPlayerBullet::Player_Bullet_Normal);
  ASSERT_NE(bullet, nullptr);
  bullet->transform().SetPosition(canopy->transform().Position() + engine::Vec3(0, 0, -6));
  bullet->SetActive(true);
  bullet->GetComponent<engine::Rigidbody>()->velocity = engine::Vec3(0, 0, 100);
  StepSeconds(0.2);
  EXPECT_FALSE(canopy->ActiveSelf());
  EXPECT_FALSE(bullet->ActiveSelf());
  EXPECT_FLOAT_EQ(health->currentHp, health->maxHp - 30);
  EXPECT_FLOAT_EQ(stats->specialWeaponCounter, charge + 2);
  EXPECT_FLOAT_EQ(body->drag, 0);
  EXPECT_FLOAT_EQ(body->angularDrag, 0.1f);
}

// A gun bullet on each kind of body: the gun's damage, and one more charge, on foot or armoured.
TEST_F(AuditArsenalTest, EveryBodyHitDealsTheGunsDamageAndChargesOne) {
  StartArmed(0);
  SilenceTheLevel();
  const float damage = stats->currentgunDamage;
  ASSERT_GT(damage, 0);
  float x = 0;
  for (const char* tag : {"TroopEnemy", "ShieldEnemy", "BombEnemy", "DroneEnemyBullet", "TankEnemy",
                          "DroneEnemy", "SuicideCarEnemy"}) {
    SCOPED_TRACE(tag);
    x += 10;
    EnemyHealth* enemy = Target(engine::Vec3(x, 30, 60), tag);
    const float charge = stats->specialWeaponCounter;
    engine::SceneObject* bullet =
        BulletPooling::instance()->GetPooledBullet(EnumforPlayerBullet::Player_Bullet_Normal);
    ASSERT_NE(bullet, nullptr);
    bullet->transform().SetPosition(engine::Vec3(x, 30, 54));
    bullet->SetActive(true);
    bullet->GetComponent<engine::Rigidbody>()->velocity = engine::Vec3(0, 0, 100);
    StepSeconds(0.2);
    EXPECT_FALSE(bullet->ActiveSelf());
    EXPECT_FLOAT_EQ(enemy->currentHp, 1000 - damage);
    EXPECT_FLOAT_EQ(stats->specialWeaponCounter, charge + 1);
  }
}

// The blasts of the explosive expert's rocket, the player's grenade and the player's air-strike
// bomb reach the colliders within their radius and no further.
TEST_F(AuditArsenalTest, EachBlastReachesItsRadiusAndNoFurther) {
  StartArmed(0);
  SilenceTheLevel();
  struct Row {
    const char* what;
    EnumforPlayerBullet::ObjectList kind;
  };
  const Row rows[] = {{"explosive expert's rocket", EnumforPlayerBullet::Explosive_Expert_Rocket},
                      {"player's grenade", EnumforPlayerBullet::Player_Grenade_Normal},
                      {"player's bomb", EnumforPlayerBullet::AirStrike_Rocket}};
  float z = 20;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    z += 30;
    const engine::Vec3 at(40, 20, z);
    Patch(at, "Untagged");
    engine::SceneObject* blast = BulletPooling::instance()->GetPooledBullet(row.kind);
    ASSERT_NE(blast, nullptr);
    float radius = 5;  // the explosive expert's
    if (auto* g = blast->GetComponent<PlayerGrenadeBehavior>()) radius = static_cast<float>(g->bombRadius);
    if (auto* b = blast->GetComponent<AirStrikeRocketBehavior>()) {
      radius = static_cast<float>(b->bombRadius);
      b->droppedByPlayer = true;
    }
    // The targets' near faces: 0.6 inside and 0.6 outside the radius.
    EnemyHealth* inside = Target(at + engine::Vec3(radius - 0.6f + 0.5f, 1, 0));
    EnemyHealth* outside = Target(at + engine::Vec3(-(radius + 0.6f + 0.5f), 1, 0));
    blast->transform().SetPosition(at + engine::Vec3(0, 1.5f, 0));
    blast->SetActive(true);
    blast->GetComponent<engine::Rigidbody>()->velocity = engine::Vec3(0, -8, 0);
    StepSeconds(0.6);
    EXPECT_FALSE(blast->ActiveSelf()) << "it never blew up";
    EXPECT_LT(inside->currentHp, 1000);
    EXPECT_FLOAT_EQ(outside->currentHp, 1000);
  }
}

// A rocket hit holds the clock at a tenth for half a real second, then lets it go.
TEST_F(AuditArsenalTest, ARocketHitSlowsTheClockForHalfARealSecond) {
  StartArmed(0);
  SilenceTheLevel();
  const engine::Vec3 p = player->transform().Position();
  Target(p + engine::Vec3(0, 1, 25), "TroopEnemy", 5000);
  engine::SceneObject* rocket =
      BulletPooling::instance()->GetPooledBullet(EnumforPlayerBullet::Player_Rocket_Normal);
  ASSERT_NE(rocket, nullptr);
  rocket->transform().SetPosition(p + engine::Vec3(0, 1, 5));
  rocket->SetActive(true);
  rocket->GetComponent<engine::Rigidbody>()->velocity = engine::Vec3(0, 0, 60);
  for (int i = 0; i < 120 && engine::Time::TimeScale() == 1; ++i) Step();
  ASSERT_FLOAT_EQ(engine::Time::TimeScale(), TimeScaleMoment::kSlowScale);
  StepSeconds(0.4);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
  StepSeconds(0.15);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
}

// ---------------------------------------------------------------- handlers at teardown

// The bar can go before the weapon (scene unload order): switching the weapon off then reaches no
// bar, and the air strike still leaves the landing event, so the next play scene's landing calls
// one plane and reaches no launcher of the old scene.
TEST_F(AuditArsenalTest, WeaponsSwitchedOffAfterTheBarLeaveNoHandlerBehind) {
  for (int id = 0; id < 3; ++id) {
    SCOPED_TRACE(id);
    StartArmed(id);
    SpecialWeaponBase* weapon = SpecialWeaponBase::instance();
    ASSERT_NE(weapon, nullptr);
    world().Destroy(&SpecialWeaponSlider::instance()->gameObject());
    Step();
    weapon->gameObject().SetActive(false);
    if (id == 2)
      EXPECT_FALSE(AirStrikeBombBehavior::onGroundHit.Has(static_cast<AirStrikeLauncher*>(weapon),
                                                          &AirStrikeLauncher::CallPlane));
    weapon->gameObject().SetActive(true);  // and on again, with no bar to reach
    stats->specialWeaponCounter = 24;      // the bar would have declared it ready
    stats->isSpecialWeaponReady = true;
    Lift();
    EXPECT_FLOAT_EQ(stats->specialWeaponCounter, 1);
  }
  StartArmed(2);
  SilenceTheLevel();
  Patch(engine::Vec3(60, 0, 60), "Ground");
  DropMarker(engine::Vec3(60, 0, 60));
  StepSeconds(0.5);
  EXPECT_EQ(ActiveCount<AirStrikePlaneBehavior>(), 1);
}

}  // namespace
