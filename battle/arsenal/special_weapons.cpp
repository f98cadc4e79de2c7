/*
 * Fires the rocket and the grenade launcher and sets off the grenade on contact.
 * SpecialWeaponShoot goes through FireWhenReady, which raises the colour event, runs the launch
 * and spends the charge. Projectiles, effects and sounds come from pools, so a projectile is
 * placed, enabled and then pushed, and a grenade ends by being switched off. The colour handler is
 * added on enable and removed on disable.
 */
#include "battle/arsenal/special_weapons.h"

#include "battle/arsenal/general_stats.h"
#include "battle/arsenal/special_weapon_slider.h"
#include "battle/enemies/enemy_health.h"
#include "battle/player/screen_shaker.h"
#include "core/bullet_pooling.h"
#include "core/pooled_spawn.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

OUTPOST_REGISTER_COMPONENT(Rocket);
OUTPOST_REGISTER_COMPONENT(GrenadeLauncher);
OUTPOST_REGISTER_COMPONENT(PlayerGrenadeBehavior);

// The damage has no falloff with distance. Because the health is looked up per collider, an enemy
// object with two colliders in range loses 80 from a damage of 40.
void DamageEnemiesAround(const engine::Vec3& centre, float radius, float damage) {
  engine::Physics::ForEachOverlap(centre, radius, [&](engine::Collider* c) {
    if (c)
      if (auto* health = c->gameObject().GetComponent<EnemyHealth>()) health->TakeDamage(damage);
  });
}

void ShakeScreen() {
  if (ScreenShaker* shaker = ScreenShaker::instance()) shaker->canShake = true;
}

namespace {
// ChangeColor is overloaded, so the cast picks the overload that fits this event. Add and Remove
// share the constant, so both name the same handler.
constexpr auto kRocketColour =
    static_cast<void (SpecialWeaponSlider::*)(Rocket*)>(&SpecialWeaponSlider::ChangeColor);
constexpr auto kGrenadeColour =
    static_cast<void (SpecialWeaponSlider::*)(GrenadeLauncher*)>(&SpecialWeaponSlider::ChangeColor);
}  // namespace

// ---------------------------------------------------------------- rocket

void Rocket::OnEnable() {
  if (SpecialWeaponSlider* s = TakeSlider()) onColorSliderChange.Add(s, kRocketColour);
}

void Rocket::OnDisable() {
  // The bar taken at enable; at a scene's unload it may be gone already, and then its handler is
  // skipped by the event anyway.
  if (SpecialWeaponSlider* s = slider_.Get()) onColorSliderChange.Remove(s, kRocketColour);
}

void Rocket::SpecialWeaponShoot() {
  // The fill gets its colour back while the counter is still full; the charge spent afterwards
  // keeps the next bar update from painting it green again.
  FireWhenReady(anim, [this] { onColorSliderChange.Raise(this); }, [this] { Launch(); });
}

void Rocket::Launch() {
  startPos = FirePointPosition();
  const engine::Vec3 aimPoint = Aim();
  // Measured from the muzzle and not from the camera, so the rocket's path runs to the point under
  // the screen centre.
  direction = DirectionTo(startPos, aimPoint);
  BulletPooling* pool = BulletPooling::instance();
  if (engine::SceneObject* rocket =
          pool ? pool->GetPooledBullet(EnumforPlayerBullet::Player_Rocket_Normal) : nullptr) {
    rocket->transform().SetPositionAndRotation(startPos, engine::math::LookRotation(direction));
    rocket->SetActive(true);
    // 70 stands in when there are no stats. In the velocity below, a frame of 0.02 s gives a
    // factor of 0.02 * 50 = 1 and a speed of 70, while a frame of 1/60 s gives about 58.
    const float speed = generalStats ? generalStats->rocketSpeed : 70.0f;
    // The speed follows the frame time of the firing frame, as the rocket was tuned.
    if (auto* body = rocket->GetComponent<engine::Rigidbody>())
      body->velocity = direction * speed * engine::Time::DeltaTime() * 50.0f;
  }
  const engine::Quat rotation =
      specialWeaponFirePoint ? specialWeaponFirePoint->transform().Rotation() : transform().Rotation();
  // Outside the pool check: muzzle effect and sound are requested even when no rocket was
  // available.
  SpawnPooledEffect(EnumforPooling::RocketFire, startPos, rotation, 2.0f);
  PlayPooledSound(rocketFire_SFX, startPos, 0.7f);
}

// ---------------------------------------------------------------- grenade launcher

void GrenadeLauncher::OnEnable() {
  if (SpecialWeaponSlider* s = TakeSlider()) onColorSliderChange.Add(s, kGrenadeColour);
}

void GrenadeLauncher::OnDisable() {
  if (SpecialWeaponSlider* s = slider_.Get()) onColorSliderChange.Remove(s, kGrenadeColour);
}

void GrenadeLauncher::SpecialWeaponShoot() {
  // The launch merely starts the routine, so one charge pays for the whole volley and is spent
  // without waiting for the later throws.
  FireWhenReady(
      anim, [this] { onColorSliderChange.Raise(this); },
      [this] { StartRoutine(ThrowGrenadesWithDelay(this)); });
}

engine::Routine GrenadeLauncher::ThrowGrenadesWithDelay(GrenadeLauncher* self) {
  // With totalThrow at 3, the throws come about 0, 0.2 and 0.4 game seconds after the first.
  for (int i = 0; i < self->totalThrow; ++i) {
    self->Throw();
    co_await engine::WaitGameSeconds(0.2f);
  }
}

void GrenadeLauncher::Throw() {
  // Read again for each throw, so the volley follows a weapon that moves between throws. Flash and
  // sound use this point, while the grenade itself leaves from firePoint_Grenade.
  const engine::Vec3 muzzle = FirePointPosition();
  PlayPooledSound(grenade_Fire, muzzle, 0.5f);
  const engine::Quat muzzleRotation =
      specialWeaponFirePoint ? specialWeaponFirePoint->transform().Rotation() : transform().Rotation();
  SpawnPooledEffect(EnumforPooling::RocketFire, muzzle, muzzleRotation, 3.0f);
  BulletPooling* pool = BulletPooling::instance();
  engine::SceneObject* grenade =
      pool ? pool->GetPooledBullet(EnumforPlayerBullet::Player_Grenade_Normal) : nullptr;
  // Sound and flash have already been requested, so an empty pool costs the grenade but not its
  // firing effects.
  if (!grenade) return;
  const Thrown t = ThrowFromView(*grenade, firePoint_Grenade, cam, 500, throwForce, throwUpwardForce);
  forceDirection = t.direction;
  forceToAdd = t.impulse;
}

// ---------------------------------------------------------------- grenade

void PlayerGrenadeBehavior::OnStart() {
  stats = GeneralStats::instance();
}

void PlayerGrenadeBehavior::OnContactEnter(const engine::Contact& contact) {
  const engine::SceneObject& other = contact.gameObject();
  // Grenades of the same volley can touch each other or the player on the way out; such contacts
  // leave this grenade active and flying.
  if (other.CompareTag("PlayerGrenade") || other.CompareTag("Player") || other.CompareTag("PlayerHelicopter"))
    return;
  ShakeScreen();
  const engine::Vec3 at = transform().Position();
  SpawnPooledEffect(EnumforPooling::playerGrenade_Explode, at, transform().Rotation(), 6.0f);
  // Both ends are included, so 0, 1 and 2 each select one of the three clips.
  index = world().random().RangeInclusive(0, 2);
  const engine::AssetRef<engine::AudioClip>& clip = index == 0   ? grenade_Explosion_1_SFX
                                                    : index == 1 ? grenade_Explosion_2_SFX
                                                                 : grenade_Explosion_3_SFX;
  PlayPooledSound(clip, at, 0.4f);
  // The damage is read at the moment of impact, not at the throw; without stats the blast is still
  // shown but deals 0.
  DamageEnemiesAround(at, static_cast<float>(bombRadius), stats ? stats->currentGrenadeDamage : 0.0f);
  // Switched off and not destroyed, so the pooled object can be used again; it comes last, after
  // the blast has used its position.
  gameObject().SetActive(false);
}
