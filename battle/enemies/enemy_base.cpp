/*
 * Gives enemies their shared mission check, shot timer and access to the player and the tank. The
 * mission flag is set at wake, ahead of the enemy code that reads it.
 */
#include "battle/enemies/enemy_base.h"

#include "battle/player/player_health.h"
#include "battle/player/protected_tank.h"
#include "core/save_and_load.h"
#include "engine/core/log.h"

void EnemyBase::OnWake() {
  SaveAndLoad* save = SaveAndLoad::instance();
  // Without a save the level is 0, so the enemy behaves as outside the tank mission.
  currentLevelIndex = save ? save->gunSaveClass.currentLevelIndex : 0;
  isProtectedTank_Mission = currentLevelIndex == 8;
}

engine::RoutineHandle EnemyBase::WaitForShoot(float time) {
  return StartRoutine(WaitForShootRoutine(this, time));
}

engine::Routine EnemyBase::WaitForShootRoutine(EnemyBase* self, float time) {
  co_await engine::WaitGameSeconds(time);
  // Only sets the flag; the enemy's own update fires and clears it.
  self->canAttack = true;
}

engine::Routine EnemyBase::Wait(float time) {
  co_await engine::WaitGameSeconds(time);
}

void EnemyBase::DamagePlayer(float damage) {
  PlayerHealth* player = PlayerHealth::instance();
  if (!player) {
    engine::Log::Warning(Where() + ": no player health to damage");
    return;
  }
  player->TakeDamage(damage);
}

ProtectedTank* EnemyBase::TankToProtect() {
  ProtectedTank* tank = ProtectedTank::instance();
  // Warns once per enemy, since a runner asks on every update. Null is still returned, so callers
  // must check for it.
  if (!tank && !warnedNoTank_) {
    engine::Log::Warning(Where() +
                         ": no protected tank in the tank mission; this enemy keeps its last target");
    warnedNoTank_ = true;
  }
  return tank;
}
