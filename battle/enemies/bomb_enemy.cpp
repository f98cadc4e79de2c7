/*
 * Runs an enemy to a point chosen when it is enabled and sets off one blast there. Two flags carry
 * it through its states: running, arrived and ready, then spent. Enabling resets them, so the same
 * object can run again. The mission flag from the base class decides whether the player or the
 * protected tank is the target and takes the damage.
 */
#include "battle/enemies/bomb_enemy.h"

#include "battle/enemies/enemy_support.h"
#include "battle/player/player_health.h"
#include "battle/player/protected_tank.h"
#include "core/pooled_spawn.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

void BombEnemy::OnEnable() {
  beenToAttackPoint = false;
  canAttack = false;
  isStunning = false;
  timer = 0;
  agent = gameObject().GetComponent<engine::NavAgent>();
  playerPos = enemy_support::PlayerPosition();
  enemyHealth = gameObject().GetComponent<EnemyHealth>();
  audioSourcePooling = AudioSourcePooling::instance();
  anim = gameObject().GetComponent<engine::Animator>();

  // Needs `playerPos` from above, because outside the tank mission TargetPosition returns that
  // field.
  gatheringPoint2 = TargetPosition();
  rotateSpeed = 2;
  bulletSpeed = 5000;
  attackSpeed = 2;
  engine::NavAgent& a = *agent;
  a.SetEnabled(true);
  // In the tank mission the speed is drawn from 5 to 7, so runners spread out; otherwise it is 5.
  a.speed = static_cast<float>(isProtectedTank_Mission ? world().random().RangeInclusive(5, 7) : 5);
  a.SetDestination(gatheringPoint2);
}

engine::Vec3 BombEnemy::TargetPosition() {
  if (!isProtectedTank_Mission) return playerPos;
  if (ProtectedTank* tank = TankToProtect()) return tank->transform().Position();
  return gatheringPoint2;  // no tank: the runner keeps the point it was running to
}

void BombEnemy::OnUpdate() {
  if (!isProtectedTank_Mission) playerPos = enemy_support::PlayerPosition();
  // The distance is measured to the point fixed on enable, while the turn below follows the
  // target's current position.
  distanceToGatheringPoint = engine::math::Distance(transform().Position(), gatheringPoint2);
  enemy_support::TurnToward(transform(), engine::math::Normalized(TargetPosition() - transform().Position()),
                            rotateSpeed * engine::Time::DeltaTime());
  if (!beenToAttackPoint)
    EnemyMovement();
  else if (canAttack)
    EnemyAttack(attackSpeed, bulletSpeed);
}

void BombEnemy::EnemyMovement() {
  isRunning = true;
  if (distanceToGatheringPoint <= 2) {
    // Both flags change together, but OnUpdate has already taken the movement branch, so the blast
    // comes on the next update.
    canAttack = true;
    beenToAttackPoint = true;
  }
}

void BombEnemy::EnemyAttack(float /*attackSpeed*/, float /*bulletSpeed*/) {
  const engine::Vec3 at = transform().Position();
  if (isProtectedTank_Mission) {
    // Asks for the instance directly, so a missing tank adds no warning here, unlike
    // TankToProtect.
    if (ProtectedTank* tank = ProtectedTank::instance()) tank->TakeDamage(10);
  } else if (PlayerHealth* health = PlayerHealth::instance()) {
    health->TakeDamage(10);
  }
  SpawnPooledEffect(EnumforPooling::EnemyBombExplode, at, std::nullopt, 3.0f);
  PlayPooledSound(grenade_Explosion_SFX, at, 0.1f);
  // The blast is the runner's death: its health deactivates it, counts the kill and tells the wave.
  if (EnemyHealth* health = enemyHealth.Get()) health->TakeDamage(1000);
  // Limits the blast to one per enable: `beenToAttackPoint` stays true, so the runner does not go
  // back to moving and arm itself again.
  canAttack = false;
}

OUTPOST_REGISTER_COMPONENT(BombEnemy);
