#pragma once
// The barrier in front of the player: it takes a fixed number of hits, whatever struck it. Only the
// hit the enemies' shots deal lives here until the barrier's own behaviour comes in.
#include "engine/core/component.h"

class BarrierHealth : public engine::Component {
 public:
  int hitCounter = 5;  // hits left
  // One hit, whatever its strength.
  void TakeDamage() { --hitCounter; }
};
