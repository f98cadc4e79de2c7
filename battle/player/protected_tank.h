#pragma once
// The allied tank of the tank-protection mission: its destruction fails the mission.
#include "core/singleton.h"
#include "engine/core/event.h"
#include "engine/ui/slider.h"

class ProtectedTank : public Singleton<ProtectedTank> {
 public:
  engine::Ref<engine::Slider> slider;
  float maxHp = 0;  // set by the level template; must be above 0
  float currentHp = 0;
  engine::Event<ProtectedTank*> OnLevelFailed;  // raised on every hit at or below 0 hit points

  void OnEnable() override;
  virtual void TakeDamage(float damage);
  void UpdateHealthBar(float maxHP, float currentHP);

  template <class B>
  static void Describe(B& b) {
    b.Field("slider", &ProtectedTank::slider).Field("maxHp", &ProtectedTank::maxHp);
  }
};
