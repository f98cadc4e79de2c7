/*
 * Keeps an on/off state and stores each change before telling code subscribers, then the content
 * bindings, about it.
 */
#include "engine/ui/toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.Raise(on);
  InvokeBindings(valueChangedBindings, *this, "a toggle change");
}

void Toggle::Click() {
  if (ControlAcceptsInput(*this, interactable)) SetIsOn(!isOn_);
}

OUTPOST_REGISTER_COMPONENT(Toggle);

}  // namespace engine
