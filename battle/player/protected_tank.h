#pragma once
// The tank the player protects on the tank mission. Only the failure event the mission flow
// listens to lives here until the tank's own behaviour comes in.
#include "core/singleton.h"
#include "engine/core/event.h"

class ProtectedTank : public Singleton<ProtectedTank> {
 public:
  engine::Event<ProtectedTank*> OnLevelFailed;
  float maxHp = 100;
  float currentHp = 100;
  // The hits of the enemies that go for the tank; the tank's own failure rule comes with it.
  void TakeDamage(float damage) { currentHp -= damage; }
};
