#pragma once
// A fire-rate bonus target. Only the event the battle statistics listen to lives here until the
// target's own behaviour (hits, destruction) comes in.
#include "engine/core/component.h"
#include "engine/core/event.h"

class Bonus : public engine::Component {
 public:
  engine::Event<Bonus*> onBonusDestroy;
};
