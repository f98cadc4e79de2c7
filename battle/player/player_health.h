#pragma once
// The player's hit points. Only the failure event the mission flow listens to lives here until the
// player's own health behaviour comes in.
#include "battle/enemies/idamageable.h"
#include "core/singleton.h"
#include "engine/core/event.h"

class PlayerHealth : public Singleton<PlayerHealth>, public IDamageable {
 public:
  engine::Event<PlayerHealth*> OnLevelFailed;
  float maxHp = 100;
  float currentHp = 100;

  void TakeDamage(float damageAmount) override { currentHp -= damageAmount; }

  template <class B>
  static void Describe(B& b) {
    b.Field("maxHp", &PlayerHealth::maxHp);
  }
};
