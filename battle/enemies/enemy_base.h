#pragma once
// Base of every enemy kind and of the explosive props: the two per-kind operations (approach and
// attack), the shared damages of enemy attacks, the protected-tank mission flag, the re-arm wait
// and the fields of the hit stun.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

class ProtectedTank;

class EnemyBase : public engine::Component {
 public:
  // Overwritten when the object wakes; the kinds read it to pick the tank as their target.
  bool isProtectedTank_Mission = false;

  // Damages that enemy attacks pass to the player, the barrier and the protected tank.
  static inline float troopEnemyDamage = 1;
  static inline float shieldEnemyDamage = 1;
  static inline float suicideCarEnemyDamage = 15;
  static inline float droneEnemyDamage = 3;
  static inline float tankBulletdamage = 5;

  // Once per object, not per enable: pooled enemies belong to the play scene of one level.
  void OnWake() override;

  // Called only from the kind's own per-frame update.
  virtual void EnemyMovement() = 0;
  virtual void EnemyAttack(float attackSpeed, float bulletSpeed) = 0;

  // Starts the re-arm wait: `canAttack` is set after `time` seconds of game time.
  engine::RoutineHandle WaitForShoot(float time);
  // A routine that only waits `time` seconds of game time (start it, or run it as a child).
  static engine::Routine Wait(float time);
  void DamagePlayer(float damage);

  // The tank the enemies of the tank mission go for. A scene without one (broken content) gets
  // none, with one warning from this enemy, and the caller skips the step that needed it.
  ProtectedTank* TankToProtect();

  template <class B>
  static void Describe(B& b) {
    b.Field("isProtectedTank_Mission", &EnemyBase::isProtectedTank_Mission);
  }

 protected:
  float timer = 0;  // seconds into the current hit stun
  float stunTime = 0.6f;
  bool isStunning = false;
  bool isRunning = false;
  float moveSpeed = 0;
  // Each frame the rotation moves towards the aim by the fraction rotateSpeed × frame time.
  float rotateSpeed = 0;
  engine::Vec3 gatheringPoint{0};
  engine::Vec3 direction{0};
  float bulletSpeed = 0;
  float attackSpeed = 0;  // seconds between two attacks
  float distanceToGatheringPoint = 0;
  float distanceToPlayer = 0;
  bool canAttack = false;
  bool beenToAttackPoint = false;
  int currentLevelIndex = 0;

 private:
  static engine::Routine WaitForShootRoutine(EnemyBase* self, float time);

  bool warnedNoTank_ = false;
};
