#pragma once
// What the three trooper kinds on foot (rifle, shield and parachute troopers) share: a life that
// starts at each enable, the hit stun while they walk, the death pose, the turn toward their aim
// and the stop at their approach point.
#include "battle/enemies/enemy_base.h"
#include "battle/enemies/enemy_health.h"
#include "core/audio_source_pools.h"
#include "engine/animation/animator.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/navigation/navigation.h"

class TrooperBase : public EnemyBase {
 public:
  // Handler of the trooper's hits that leave it alive.
  void StopMoving();
  // Handler of the trooper's death.
  void StopAnimation(EnemyHealth* health);

  void OnDisable() override;

 protected:
  // A fresh life: alive, not arrived, not armed, not stunned.
  void StartLife();
  // The references taken at enable, with the hit and death handlers subscribed.
  void TakeReferences();
  // The body's rotation moves toward the one looking along `aim` by rotateSpeed × frame time.
  void RotateTowardsPlayer(const engine::Vec3& aim);
  // A frame of a trooper that follows its target: refresh the player (normal mission), turn to aim
  // from `aimOrigin`, approach or attack, then the stun block.
  void FollowAndAttack(const engine::Vec3& aimOrigin, float slowSpeed);
  // The stun block of each frame; `slowSpeed` is the agent's speed while stunned.
  void StunStep(float slowSpeed);
  // Stops at the approach point and arms the first attack `firstDelay` seconds later.
  void StopAtAttackPoint(float firstDelay);
  // The player's position in the normal mission, the protected tank's in the tank mission.
  engine::Vec3 TargetPosition() const;
  // The tank mission's target, taken when the trooper is enabled; kept as it was without a tank.
  void TakeProtectedTankPosition();

  bool isAlive = false;
  engine::Vec3 playerPos{0};
  engine::Vec3 protectedTankPos{0};
  engine::Vec3 gatheringPoint2{0};
  engine::Vec3 angleToRotate{0};
  engine::Quat targetAngle{1, 0, 0, 0};
  engine::Ref<engine::NavAgent> agent;
  engine::Ref<engine::Animator> anim;
  engine::Ref<EnemyHealth> enemyHealth;
  engine::Ref<AudioSourcePooling> audioSourcePooling;
};
