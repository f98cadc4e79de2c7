/*
 * Runs the player's air strike as a chain of pooled objects. The launcher throws a marker; the
 * marker's landing stores the target in GeneralStats and raises a static event; the launcher
 * answers by placing and enabling a plane, whose routine drops bombs that explode on contact.
 * Marker, plane and bomb each finish by deactivating themselves, and what they need for the next
 * use is set again when they are enabled or dropped.
 */
#include "battle/arsenal/air_strike.h"

#include <cmath>

#include "battle/arsenal/general_stats.h"
#include "battle/arsenal/special_weapon_slider.h"
#include "battle/arsenal/special_weapons.h"
#include "battle/player/player_controller.h"
#include "battle/player/player_health.h"
#include "core/bullet_pooling.h"
#include "core/pooled_spawn.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

OUTPOST_REGISTER_COMPONENT(AirStrikeLauncher);
OUTPOST_REGISTER_COMPONENT(AirStrikeBombBehavior);
OUTPOST_REGISTER_COMPONENT(AirStrikePlaneBehavior);
OUTPOST_REGISTER_COMPONENT(AirStrikeRocketBehavior);

namespace {
// The cast picks the ChangeColor overload that takes this launcher. One shared constant makes Add
// and Remove name the same handler.
constexpr auto kAirStrikeColour =
    static_cast<void (SpecialWeaponSlider::*)(AirStrikeLauncher*)>(&SpecialWeaponSlider::ChangeColor);
}

// ---------------------------------------------------------------- launcher

void AirStrikeLauncher::OnEnable() {
  AirStrikeBombBehavior::onGroundHit.Add(this, &AirStrikeLauncher::CallPlane);
  if (SpecialWeaponSlider* s = TakeSlider()) onColorSliderChange.Add(s, kAirStrikeColour);
}

void AirStrikeLauncher::OnDisable() {
  if (SpecialWeaponSlider* s = slider_.Get()) onColorSliderChange.Remove(s, kAirStrikeColour);
  // Always, also when the bar is gone: the event outlives the scene.
  AirStrikeBombBehavior::onGroundHit.Remove(this, &AirStrikeLauncher::CallPlane);
}

void AirStrikeLauncher::SpecialWeaponShoot() {
  FireWhenReady(anim, [this] { onColorSliderChange.Raise(this); }, [this] { ThrowInfoBomb(); });
}

void AirStrikeLauncher::ThrowInfoBomb() {
  PlayPooledSound(airStrike_Fire, FirePointPosition(), 0.7f);
  BulletPooling* pool = BulletPooling::instance();
  engine::SceneObject* marker =
      pool ? pool->GetPooledBullet(EnumforPlayerBullet::AirStrike_Info_Bomb) : nullptr;
  // Without a pool or a marker from it nothing is thrown, though the firing sound has already been
  // requested.
  if (!marker) return;
  const Thrown t = ThrowFromView(*marker, firePoint_AirStrike, cam, 1000, throwForce, throwUpwardForce);
  forceDirection = t.direction;
  forceToAdd = t.impulse;
}

void AirStrikeLauncher::CallPlane(AirStrikeBombBehavior*) {
  PlayerController* player = PlayerController::instance();
  // The plane starts 30 units above the player, or above the launcher when there is no player, and
  // flies to the target from there.
  offSet_Plane = (player ? player->transform().Position() : transform().Position()) + engine::Vec3(0, 30, 0);
  BulletPooling* pool = BulletPooling::instance();
  if (engine::SceneObject* plane =
          pool ? pool->GetPooledBullet(EnumforPlayerBullet::AirStrike_Plane) : nullptr) {
    // Placed before it is enabled: the plane takes its base height, and its target when there is
    // no GeneralStats, from its own position.
    plane->transform().SetPosition(offSet_Plane);
    plane->SetActive(true);
  }
}

// ---------------------------------------------------------------- marker

void AirStrikeBombBehavior::OnEnable() {
  generalStats = GeneralStats::instance();
}

void AirStrikeBombBehavior::OnContactEnter(const engine::Contact& contact) {
  // Touching anything but the ground changes nothing, so the marker stays live until it lands.
  if (!contact.gameObject().CompareTag("Ground")) return;
  // The target first: the plane the landing calls reads it when it is enabled.
  if (GeneralStats* stats = generalStats.Get()) stats->airStrike_TarGet_Pos = transform().Position();
  onGroundHit.Raise(this);
  gameObject().SetActive(false);
}

// ---------------------------------------------------------------- plane

void AirStrikePlaneBehavior::OnEnable() {
  audioSourcePooling = AudioSourcePooling::instance();
  GeneralStats* stats = GeneralStats::instance();
  // Read once per activation, so a marker that lands later does not turn a plane already in
  // flight.
  targetPos = stats ? stats->airStrike_TarGet_Pos : transform().Position();
  StartRoutine(ThrowRocketWithDelay(this));
}

void AirStrikePlaneBehavior::OnStart() {
  startY = transform().Position().y;
}

void AirStrikePlaneBehavior::OnUpdate() {
  const float dt = engine::Time::DeltaTime();
  // The goal lies 150 units beyond the target along z. Its height has no lasting effect, as y is
  // replaced below.
  const engine::Vec3 goal = targetPos + offSet;
  // Moves by the fraction dt * 0.5 of the way still left, 0.01 for a 0.02 second frame, so the
  // plane slows as it nears the goal. The clamp keeps a frame longer than two seconds from
  // overshooting.
  const engine::Vec3 nextPosition =
      engine::math::Slerp(transform().Position(), goal, engine::math::Clamp01(dt * 0.5f));
  // The height swings around startY on its own: with a start of 30 and the default amplitude of 5
  // it stays between 25 and 35.
  const float newY = startY + amplitude * std::sin(static_cast<float>(engine::Time::GameTime()) * frequency);
  const engine::Vec3 newPosition(nextPosition.x, newY, nextPosition.z);
  transform().SetPosition(newPosition);
  const float height = newPosition.y;
  if (height <= 50 && !up) {
    targetRotation = engine::math::Euler(rotateTarget1);
    transform().SetRotation(engine::math::Nlerp(transform().Rotation(), targetRotation, dt));
    if (height >= 11) up = true;
  }
  if (height >= 10 && up) {
    targetRotation = engine::math::Euler(rotateTarget2);
    transform().SetRotation(engine::math::Nlerp(transform().Rotation(), targetRotation, dt));
    if (height <= 50) up = false;
  }
}

engine::Routine AirStrikePlaneBehavior::ThrowRocketWithDelay(AirStrikePlaneBehavior* self) {
  // The first bomb falls after 0.3 seconds and the others 0.4 apart. The wait after the tenth also
  // counts, so the plane is put away after about 0.3 + 10 * 0.4 = 4.3 game seconds.
  co_await engine::WaitGameSeconds(0.3f);
  for (int i = 0; i < 10; ++i) {
    self->Throw();
    co_await engine::WaitGameSeconds(0.4f);
  }
  // Done with its drops the plane goes back to its small pool, or two strikes would use it up.
  self->gameObject().SetActive(false);
}

void AirStrikePlaneBehavior::Throw() {
  const engine::Vec3 at = transform().Position();
  PlayPooledSound(dropBomb_SFX, at, 0.5f);
  BulletPooling* pool = BulletPooling::instance();
  engine::SceneObject* bomb = pool ? pool->GetPooledBullet(EnumforPlayerBullet::AirStrike_Rocket) : nullptr;
  if (!bomb) return;
  // Marked and placed before it is enabled, so that even an immediate contact finds the right side
  // and position.
  if (auto* behavior = bomb->GetComponent<AirStrikeRocketBehavior>()) behavior->droppedByPlayer = true;
  bomb->transform().SetPosition(at);
  bomb->SetActive(true);
}

// ---------------------------------------------------------------- bomb

void AirStrikeRocketBehavior::OnStart() {
  stats = GeneralStats::instance();
}

void AirStrikeRocketBehavior::OnDisable() {
  droppedByPlayer = false;
}

void AirStrikeRocketBehavior::OnContactEnter(const engine::Contact& contact) {
  // An object tagged PlayerGrenade does not set the bomb off; any other contact does.
  if (contact.gameObject().CompareTag("PlayerGrenade")) return;
  ShakeScreen();
  const engine::Vec3 at = transform().Position();
  SpawnPooledEffect(EnumforPooling::AirStrike_Rocket_Explode_Effect, at, transform().Rotation(), 5.0f);
  PlayPooledSound(rocket_Explosion_SFX, at, 0.25f);
  if (droppedByPlayer) {
    // Without GeneralStats the bomb still explodes, but with 0 damage.
    DamageEnemiesAround(at, static_cast<float>(bombRadius), stats ? stats->currentAirStrikeDamage : 0.0f);
  } else {
    engine::Physics::ForEachOverlap(at, static_cast<float>(bombRadius), [](engine::Collider* c) {
      if (c)
        if (auto* health = c->gameObject().GetComponent<PlayerHealth>()) health->TakeDamage(20);
    });
  }
  // Comes last because OnDisable clears droppedByPlayer, which the choice above still needs.
  gameObject().SetActive(false);
}
