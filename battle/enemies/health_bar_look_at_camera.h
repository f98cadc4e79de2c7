#pragma once
// Keeps an enemy's world-space health bar turned towards the player.
#include "engine/core/component.h"

class HealthBarLookAtCamera : public engine::Component {
 public:
  void OnUpdate() override;
};
