/*
 * Flies an enemy to a hover point by tweens, then sways it from side to side while it shoots on a
 * timer. Enabling picks the hover point and starts two independent chains: the flight routine, and
 * a shot timer that each attack starts again. Movement and lean are separate tweens of matching
 * length, and the routine waits them out before starting the next move. On death, a handler
 * subscribed to the health spawns the wreck.
 */
#include "battle/enemies/drone_enemy.h"

#include "battle/enemies/enemy_health.h"
#include "battle/enemies/enemy_support.h"
#include "core/keyed_pools.h"
#include "core/pooled_spawn.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"

void DroneEnemy::OnEnable() {
  // Tweens outlive deactivation: a drone killed mid-move and reused would fight its old flight.
  engine::Tweens::KillAll(&gameObject(), false);

  enemyHealth = gameObject().GetComponent<EnemyHealth>();
  if (EnemyHealth* health = enemyHealth.Get())
    if (!health->OnEnemyDead.Has(this, &DroneEnemy::InstantiateDestroyedBody))
      health->OnEnemyDead.Add(this, &DroneEnemy::InstantiateDestroyedBody);

  audioSourcePooling = AudioSourcePooling::instance();
  playerPos = enemy_support::PlayerPosition();
  engine::Random& random = world().random();
  const float x = random.Range(-5, 5);
  const int z = random.RangeInclusive(50, 59);
  // For a player at the origin the hover point has x from -5 to 5, y 11.5 and z from 50 to 59. The
  // player's position is read once here, and later shots aim with the same value.
  endPosition = gatheringPoint = engine::Vec3(playerPos.x + x, playerPos.y + 11.5f, playerPos.z + z);
  bulletSpeed = 20;
  attackSpeed = 4;
  canAttack = false;
  // Started after `endPosition` is set, because the routine computes its approach from it.
  StartRoutine(DroneLoop(this));
  WaitForShoot(10);
}

void DroneEnemy::OnDestroy() {
  // Stops tweens from driving an object that is going away.
  engine::Tweens::KillAll(&gameObject(), false);
}

float DroneEnemy::MoveDuration(const engine::Vec3& target, float lowest) const {
  // A distance of 60 takes 6 s. With a lowest of 3, a distance of 20 gives 2 and is raised to 3;
  // 150 gives 15 and is cut to 10.
  const float d = engine::math::Distance(transform().LocalPosition(), target) / 10;
  return engine::math::Clamp(d, lowest, 10);
}

engine::Quat DroneEnemy::Lean(const engine::Vec3& along, float seconds) {
  const engine::Quat r0 = transform().LocalRotation();
  // The cross product with up is a level axis at right angles to the move, so the turn tips the
  // drone along its path without changing its heading.
  leanRotation = engine::math::AngleAxis(-15, engine::math::Cross(along, engine::math::kUp));
  engine::Tween::RotateLocal(&gameObject(), leanRotation * r0, 1);
  // Needs `seconds` well above 1, which the callers' minimums of 3 and 6 ensure. A 3 s move leans
  // during the first second, holds for one and levels out in the last.
  engine::Tween::RotateLocal(&gameObject(), r0, 1).SetDelay(seconds - 1);
  return r0;
}

float DroneEnemy::Sway(engine::Quat& rotationBefore) {
  const int k = world().random().RangeInclusive(5, 9);
  // Measured from the hover point, not from the current position, so repeated sways do not drift
  // away.
  randomPos = endPosition + engine::Vec3(k * sign, 0, 0);
  // Even 18 units from one side to the other come to just 1.8 s, so the minimum of 6 sets the
  // pace.
  const float seconds = MoveDuration(randomPos, 6);
  engine::Tween::MoveLocal(&gameObject(), randomPos, seconds).SetEase(engine::Ease::InOutQuad);
  direction = engine::math::Normalized(randomPos - transform().LocalPosition());
  rotateAxis = engine::math::Cross(direction, engine::math::kUp);
  rotationBefore = Lean(direction, seconds);
  return seconds;
}

engine::Routine DroneEnemy::DroneLoop(DroneEnemy* self) {
  const float approach = self->MoveDuration(self->endPosition, 3);
  engine::Tween::Move(&self->gameObject(), self->endPosition, approach).SetEase(engine::Ease::InOutQuad);
  self->Lean(engine::math::Normalized(self->endPosition - self->transform().LocalPosition()), approach);
  self->idleTime = 5;
  self->sign = self->world().random().RangeInclusive(0, 1) == 0 ? 1.0f : -1.0f;
  // Waits for the approach plus 5 s of hovering: a 6 s approach puts the first sway at 11 s.
  co_await engine::WaitGameSeconds(approach + 5);
  for (;;) {
    const float first = self->Sway(self->startRotation_while);
    co_await engine::WaitGameSeconds(first + self->idleTime);
    self->sign = -self->sign;
    const float second = self->Sway(self->startRotation);
    // Flipped back after the second sway, so each round starts on the side drawn above.
    self->sign = -self->sign;
    co_await engine::WaitGameSeconds(second + self->idleTime);
  }
}

void DroneEnemy::OnUpdate() {
  direction2 = engine::math::Normalized(playerPos - firePoint->transform().Position());
  drone_Gun->transform().SetRotation(engine::math::LookRotation(direction2));
  if (canAttack) EnemyAttack(attackSpeed, bulletSpeed);
}

void DroneEnemy::EnemyAttack(float rearm, float shotSpeed) {
  const engine::Vec3 muzzle = firePoint->transform().Position();
  // `offSet` raises the aim one unit above the stored player position.
  directionToPlayer = engine::math::Normalized(playerPos + offSet - muzzle);
  PlayPooledSound(droneFire_SFX, muzzle, 0.6f);
  // A pool without drone bullets skips the shot; the sound, the flash and the re-arm still run.
  EnemyBulletPool* pool = EnemyBulletPool::instance();
  if (engine::SceneObject* bullet =
          pool ? pool->GetEnemyBulletPool(EnumForEnemyBullet::DroneEnemyBullet) : nullptr) {
    bullet->transform().SetPositionAndRotation(muzzle, engine::math::LookRotation(directionToPlayer));
    bullet->SetActive(true);
    // With the values set on enable, the speed passed on is 20 × 80 = 1600.
    if (auto* body = bullet->GetComponent<engine::Rigidbody>())
      body->velocity = enemy_support::ShotVelocity(directionToPlayer, shotSpeed * 80);
  }
  SpawnPooledEffect(EnumforPooling::EnemyBulletFire, muzzle, std::nullopt, 5.0f);
  // Cleared before the timer starts, so OnUpdate fires once and then waits until the routine sets
  // it again.
  canAttack = false;
  WaitForShoot(rearm);
}

void DroneEnemy::InstantiateDestroyedBody(EnemyHealth* health) {
  if (engine::SceneObject* original = destroyed_Body.Get()) {
    engine::SceneObject* wreck =
        world().Instantiate(*original, transform().Position(), transform().Rotation());
    engine::Random& random = world().random();
    // Each part draws its own impulse, from -20 to 19 on each axis, so the pieces scatter in
    // different directions.
    for (engine::Rigidbody* part : wreck->GetComponentsInChildren<engine::Rigidbody>()) {
      const int x = random.RangeInclusive(-20, 19);
      const int y = random.RangeInclusive(-20, 19);
      const int z = random.RangeInclusive(-20, 19);
      part->AddForce(engine::Vec3(x, y, z), engine::ForceMode::Impulse);
    }
  }
  // Unsubscribes after one death, so the next enable can add the handler afresh.
  if (health) health->OnEnemyDead.Remove(this, &DroneEnemy::InstantiateDestroyedBody);
}

OUTPOST_REGISTER_COMPONENT(DroneEnemy);
