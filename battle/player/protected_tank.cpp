/*
 * Subtracts hits from the tank's points, shows the remaining fraction on the bar and raises the
 * failure event that OnEnable connects to the game manager.
 */
#include "battle/player/protected_tank.h"

#include "battle/mission/game_manager.h"
#include "engine/core/reflect.h"

OUTPOST_REGISTER_COMPONENT(ProtectedTank);

namespace {
// The declared type picks the MissionFailed overload that takes a tank; Has and Add share it, so
// both mean the same handler.
constexpr void (GameManager::*kTankFailed)(ProtectedTank*) = &GameManager::MissionFailed;
}

void ProtectedTank::OnEnable() {
  // Subscribed once however often the tank is enabled: one destruction fails the mission once.
  if (GameManager* game = GameManager::instance(); game && !OnLevelFailed.Has(game, kTankFailed))
    OnLevelFailed.Add(game, kTankFailed);
  currentHp = maxHp;
}

void ProtectedTank::TakeDamage(float damage) {
  currentHp -= damage;
  UpdateHealthBar(maxHp, currentHp);
  if (currentHp <= 0 && OnLevelFailed.HasHandlers()) OnLevelFailed.Raise(this);
}

void ProtectedTank::UpdateHealthBar(float maxHP, float currentHP) {
  if (slider && maxHP > 0) slider->SetValue(currentHP / maxHP);
}
