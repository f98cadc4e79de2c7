#pragma once
// The barrier in front of the player: it takes a fixed number of hits, whatever struck it.
#include "engine/core/component.h"

class BarrierHealth : public engine::Component {
 public:
  // One hit, whatever its strength.
  virtual void TakeDamage() {}
};
