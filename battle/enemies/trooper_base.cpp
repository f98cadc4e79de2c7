/*
 * Provides the life cycle, turning, move-then-attack update and hit stun that the troopers build
 * on. A subclass calls StartLife and TakeReferences when enabled; from then on the health's events
 * reach StopMoving and StopAnimation, while the update steps read the flags these set. Movement
 * and attack themselves are virtual calls back into the subclass.
 */
#include "battle/enemies/trooper_base.h"

#include "battle/enemies/enemy_support.h"
#include "battle/player/protected_tank.h"
#include "engine/core/time.h"

void TrooperBase::StartLife() {
  isAlive = true;
  beenToAttackPoint = false;
  canAttack = false;
  isStunning = false;
  timer = 0;
}

void TrooperBase::TakeReferences() {
  agent = gameObject().GetComponent<engine::NavAgent>();
  enemyHealth = gameObject().GetComponent<EnemyHealth>();
  if (EnemyHealth* health = enemyHealth.Get()) {
    health->OnGetHit.Add(this, &TrooperBase::StopMoving);
    health->OnEnemyDead.Add(this, &TrooperBase::StopAnimation);
  }
  audioSourcePooling = AudioSourcePooling::instance();
  anim = gameObject().GetComponent<engine::Animator>();
}

void TrooperBase::OnDisable() {
  // TakeReferences subscribes at each enable, so this keeps a reused trooper from piling up hit
  // handlers.
  if (EnemyHealth* health = enemyHealth.Get()) health->OnGetHit.Remove(this, &TrooperBase::StopMoving);
}

void TrooperBase::StopMoving() {
  if (!isAlive) return;
  enemy_support::SetTrigger(anim.Get(), "isTakingDamage");
  // Only a running trooper is slowed; one already at its attack point just plays the hit
  // animation.
  if (isRunning) isStunning = true;
}

void TrooperBase::StopAnimation(EnemyHealth* health) {
  // The subclasses' updates and attacks check this flag first, so a dead trooper stops acting
  // while its object is still active.
  isAlive = false;
  enemy_support::SetBool(anim.Get(), "DEAD", true);
  if (health) health->OnEnemyDead.Remove(this, &TrooperBase::StopAnimation);
}

void TrooperBase::RotateTowardsPlayer(const engine::Vec3& aim) {
  angleToRotate = aim;
  targetAngle = engine::math::LookRotation(aim);
  transform().SetRotation(
      engine::math::Slerp(transform().Rotation(), targetAngle, rotateSpeed * engine::Time::DeltaTime()));
}

void TrooperBase::FollowAndAttack(const engine::Vec3& aimOrigin, float slowSpeed) {
  // The aim follows the player, but gatheringPoint2 is not recomputed: the trooper still runs to
  // the spot chosen at enable. A protected tank's position also stays as first taken.
  if (!isProtectedTank_Mission) playerPos = enemy_support::PlayerPosition();
  distanceToGatheringPoint = engine::math::Distance(transform().Position(), gatheringPoint2);
  RotateTowardsPlayer(engine::math::Normalized(TargetPosition() - aimOrigin));
  if (!beenToAttackPoint) {
    EnemyMovement();
  } else if (canAttack) {
    EnemyAttack(attackSpeed, bulletSpeed);
    WaitForShoot(attackSpeed);
  }
  StunStep(slowSpeed);
}

void TrooperBase::StunStep(float slowSpeed) {
  if (!isStunning) return;
  enemy_support::SetBool(anim.Get(), "isRunning", false);
  if (engine::NavAgent* a = agent.Get()) a->speed = slowSpeed;
  // A further hit during the stun does not reset timer, so repeated hits cannot stretch one stun
  // beyond stunTime.
  timer += engine::Time::DeltaTime();
  if (timer >= stunTime) {
    // Whatever speed the trooper started with, it walks on at 5 after a stun.
    if (engine::NavAgent* a = agent.Get()) a->speed = 5;
    enemy_support::SetBool(anim.Get(), "isRunning", true);
    timer = 0;
    isStunning = false;
  }
}

void TrooperBase::StopAtAttackPoint(float firstDelay) {
  if (engine::NavAgent* a = agent.Get()) a->SetEnabled(false);
  enemy_support::SetBool(anim.Get(), "isDrawingGun", true);
  enemy_support::SetBool(anim.Get(), "isRunning", false);
  isRunning = false;
  WaitForShoot(firstDelay);
  // Moves the update on from walking to attacking. The first shot still waits, because canAttack
  // has been false since StartLife.
  beenToAttackPoint = true;
}

void TrooperBase::TakeProtectedTankPosition() {
  // With no tank found, protectedTankPos keeps its former value.
  if (ProtectedTank* tank = TankToProtect()) protectedTankPos = tank->transform().Position();
}

engine::Vec3 TrooperBase::TargetPosition() const {
  return isProtectedTank_Mission ? protectedTankPos : playerPos;
}
