/*
 * Turns the touches of enemy projectiles into damage. Solid contacts and trigger overlaps both
 * lead to Touch, which decides by the tag of the object that was hit. For bullets the projectile's
 * own tag also picks the damage and the effects, while EnemyRocketBehavior has one rule for all
 * its projectiles. The amounts come from the shared values in EnemyBase, except for the barrier,
 * whose TakeDamage gets no amount.
 */
#include "battle/enemies/enemy_projectiles.h"

#include "battle/enemies/enemy_base.h"
#include "battle/enemies/enemy_support.h"
#include "battle/player/barrier_health.h"
#include "battle/player/player_health.h"
#include "battle/player/protected_tank.h"
#include "core/pooled_spawn.h"
#include "engine/core/scene_object.h"

namespace {

// Without a PlayerHealth instance the damage is dropped silently.
void DamagePlayer(float damage) {
  if (PlayerHealth* health = PlayerHealth::instance()) health->TakeDamage(damage);
}

// The health must sit on the very object that was touched; if it does not, the hit has no effect,
// yet the projectile is still used up.
void HitBarrier(engine::SceneObject& barrier) {
  if (auto* health = barrier.GetComponent<BarrierHealth>()) health->TakeDamage();
}

}  // namespace

// ---------------------------------------------------------------- EnemyBulletFunction

void EnemyBulletFunction::OnEnable() {
  audioSourcePooling = AudioSourcePooling::instance();
}

void EnemyBulletFunction::OnContactEnter(const engine::Contact& contact) {
  Touch(contact.gameObject());
}

void EnemyBulletFunction::OnTriggerEnter(engine::Collider& other) {
  Touch(other.gameObject());
}

// The first matching branch wins. A tank bullet reacts to the player and the ground but passes the
// barrier and the protected tank, and a bullet with none of the three tags reacts to the ground
// alone.
void EnemyBulletFunction::Touch(engine::SceneObject& other) {
  engine::SceneObject& self = gameObject();
  // Copied up front because the ground branch turns the bullet off before it places the effect.
  const engine::Vec3 at = transform().Position();
  const bool troop = self.CompareTag("TroopEnemyBullet");
  const bool tank = self.CompareTag("TankEnemyBullet");
  const bool drone = self.CompareTag("DroneEnemyBullet");

  if (other.CompareTag("Player") && troop) {
    DamagePlayer(EnemyBase::troopEnemyDamage);
    self.SetActive(false);
  } else if (other.CompareTag("Player") && tank) {
    SpawnPooledEffect(EnumforPooling::HeavyEnemyDestroy, at, std::nullopt, 0.5f);
    PlayPooledSound(tankBulletHit_SFX, at);
    DamagePlayer(EnemyBase::tankBulletdamage);
    self.SetActive(false);
  } else if (other.CompareTag("Player") && drone) {
    SpawnPooledEffect(EnumforPooling::EnemyHit, at, std::nullopt, 0.5f);
    PlayPooledSound(droneBulletHit_SFX, at);
    DamagePlayer(EnemyBase::droneEnemyDamage);
    self.SetActive(false);
  } else if (other.CompareTag("PlayerBarrier") && (troop || drone)) {
    HitBarrier(other);
    self.SetActive(false);
  } else if (other.CompareTag("PlayerTank") && (troop || drone)) {
    // Drone bullets too deal the troop damage to the tank.
    if (auto* protectedTank = other.GetComponent<ProtectedTank>())
      protectedTank->TakeDamage(EnemyBase::troopEnemyDamage);
    // Outside the inner if, so the bullet is spent even when the object has no ProtectedTank.
    self.SetActive(false);
  } else if (other.CompareTag("Ground")) {
    self.SetActive(false);
    SpawnPooledEffect(EnumforPooling::HeavyEnemyDestroy, at, std::nullopt, 0.5f);
  }
}

// ---------------------------------------------------------------- EnemyRocketBehavior

void EnemyRocketBehavior::OnEnable() {
  audioSourcePooling = AudioSourcePooling::instance();
}

void EnemyRocketBehavior::OnContactEnter(const engine::Contact& contact) {
  Touch(contact.gameObject());
}

void EnemyRocketBehavior::OnTriggerEnter(engine::Collider& other) {
  Touch(other.gameObject());
}

// The ground is not among the targets, so touching it does not turn this projectile off.
void EnemyRocketBehavior::Touch(engine::SceneObject& other) {
  const bool player = other.CompareTag("Player") || other.CompareTag("PlayerHelicopter");
  const bool barrier = other.CompareTag("PlayerBarrier");
  if (!player && !barrier) return;
  const engine::Vec3 at = transform().Position();
  PlayPooledSound(tankBulletHit_SFX, at, 0.3f);
  SpawnPooledEffect(EnumforPooling::HeavyEnemyHit, at);
  if (player) {
    // A hit on the helicopter also lands here, and its damage goes to the single PlayerHealth
    // instance, whichever of the two objects was touched.
    DamagePlayer(EnemyBase::tankBulletdamage);
    gameObject().SetActive(false);
  } else {
    gameObject().SetActive(false);
    HitBarrier(other);
  }
}

OUTPOST_REGISTER_COMPONENT(EnemyBulletFunction);
OUTPOST_REGISTER_COMPONENT(EnemyRocketBehavior);
