/*
 * Sends a trooper running to a random spot near its target and has it fire pooled bullets from
 * there. OnEnable settles target, distance and pace by isProtectedTank_Mission and starts the
 * agent. OnUpdate hands over to the shared FollowAndAttack, which aims from the muzzle and calls
 * EnemyMovement until arrival and EnemyAttack afterwards.
 */
#include "battle/enemies/troop_enemy.h"

#include "battle/enemies/enemy_support.h"
#include "core/keyed_pools.h"
#include "core/pooled_spawn.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

void TroopEnemy::OnEnable() {
  StartLife();
  TakeReferences();
  playerPos = enemy_support::PlayerPosition();
  enemy_support::SetBool(anim.Get(), "isRunning", true);

  engine::Random& random = world().random();
  const int x = random.RangeInclusive(-10, 9);
  // The spot lies nearer when the tank is the target: a tank at z = 40 gives 50 to 59, a player at
  // z = 40 gives 60 to 69.
  const int z = isProtectedTank_Mission ? random.RangeInclusive(10, 19) : random.RangeInclusive(20, 29);
  gatheringPoint = engine::Vec3(x, 0, z);
  rotateSpeed = 2;
  bulletSpeed = 5000;
  attackSpeed = isProtectedTank_Mission ? 2 : 4;

  // Without this first, the next line would build the spot on a stale tank position.
  if (isProtectedTank_Mission) TakeProtectedTankPosition();
  gatheringPoint2 = TargetPosition() + gatheringPoint;

  engine::NavAgent& a = *agent;
  a.SetEnabled(true);
  a.speed =
      static_cast<float>(isProtectedTank_Mission ? random.RangeInclusive(3, 5) : random.RangeInclusive(5, 7));
  a.SetDestination(gatheringPoint2);
}

void TroopEnemy::OnUpdate() {
  if (!isAlive) return;
  FollowAndAttack(firePoint->transform().Position(), isProtectedTank_Mission ? 1.0f : 0.1f);
}

void TroopEnemy::EnemyMovement() {
  isRunning = true;
  if (distanceToGatheringPoint <= 4) StopAtAttackPoint(1);
}

void TroopEnemy::EnemyAttack(float /*attackSpeed*/, float shotSpeed) {
  if (!isAlive) return;
  const engine::Transform& muzzle = firePoint->transform();
  enemy_support::SetTrigger(anim.Get(), "isShooting");
  PlayPooledSound(troopFire_SFX, muzzle.Position(), 0.2f);
  const engine::Quat muzzleRotation = muzzle.Rotation();
  SpawnPooledEffect(EnumforPooling::EnemyBulletFire, muzzle.Position(), muzzleRotation, 2.0f);

  EnemyBulletPool* pool = EnemyBulletPool::instance();
  if (engine::SceneObject* bullet =
          pool ? pool->GetEnemyBulletPool(EnumForEnemyBullet::TroopEnemyBullet) : nullptr) {
    bullet->transform().SetPosition(muzzle.Position());
    bullet->SetActive(true);
    // Aims one unit above the target's origin: for a target at (0, 0, 0) and a muzzle at (0, 1,
    // 10) the direction is (0, 0, -1), a level shot.
    direction = engine::math::Normalized(TargetPosition() + engine::Vec3(0, 1, 0) - muzzle.Position());
    bullet->transform().SetRotation(engine::math::LookRotation(direction));
    if (auto* body = bullet->GetComponent<engine::Rigidbody>())
      body->velocity = enemy_support::ShotVelocity(direction, shotSpeed);
  }
  // Cleared even when no bullet was available, so a failed shot is not retried every frame.
  canAttack = false;
}

OUTPOST_REGISTER_COMPONENT(TroopEnemy);
