/*
 * Runs a trooper up to its target and strikes that target's health directly for as long as the
 * trooper lives. OnEnable settles the target by isProtectedTank_Mission, the protected tank or the
 * player, and picks a random spot in front of it. Each update then goes through the shared
 * FollowAndAttack, which calls back into EnemyMovement until arrival and into EnemyAttack
 * afterwards.
 */
#include "battle/enemies/shield_enemy.h"

#include "battle/enemies/enemy_support.h"
#include "battle/player/player_health.h"
#include "battle/player/protected_tank.h"
#include "core/pooled_spawn.h"
#include "engine/core/world.h"

void ShieldEnemy::OnEnable() {
  StartLife();
  TakeReferences();
  playerPos = enemy_support::PlayerPosition();

  engine::Random& random = world().random();
  const int x = random.RangeInclusive(-5, 4);
  const int z = random.RangeInclusive(6, 7);
  gatheringPoint = engine::Vec3(x, 0, z);
  rotateSpeed = 5;
  attackSpeed = isProtectedTank_Mission ? 1.5f : 3.0f;

  // Has to come before TargetPosition, which returns protectedTankPos in this mission.
  if (isProtectedTank_Mission) TakeProtectedTankPosition();
  gatheringPoint2 = TargetPosition() + gatheringPoint;

  // agent was filled by TakeReferences above, which must therefore run first.
  engine::NavAgent& a = *agent;
  a.SetEnabled(true);
  a.speed = static_cast<float>(isProtectedTank_Mission ? random.RangeInclusive(4, 5) : 4);
  a.SetDestination(gatheringPoint2);
}

void ShieldEnemy::OnUpdate() {
  if (!isAlive) return;
  FollowAndAttack(transform().Position(), isProtectedTank_Mission ? 0.3f : 1.0f);
}

void ShieldEnemy::EnemyMovement() {
  isRunning = true;
  if (distanceToGatheringPoint <= 4) StopAtAttackPoint(1.5f);
}

void ShieldEnemy::EnemyAttack(float /*attackSpeed*/, float /*bulletSpeed*/) {
  if (!isAlive) return;
  enemy_support::SetTrigger(anim.Get(), "isShooting");
  PlayPooledSound(shieldAttack_SFX, transform().Position(), 0.2f);
  if (isProtectedTank_Mission) {
    if (ProtectedTank* tank = ProtectedTank::instance()) tank->TakeDamage(shieldEnemyDamage);
  } else if (PlayerHealth* health = PlayerHealth::instance()) {
    health->TakeDamage(shieldEnemyDamage);
  }
  canAttack = false;
}

OUTPOST_REGISTER_COMPONENT(ShieldEnemy);
