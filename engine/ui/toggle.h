#pragma once
// An on/off switch. Code subscribes to onValueChanged; designers bind operations in
// `valueChangedBindings` (content field "onValueChanged"). Both hear every change of state.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/button.h"

namespace engine {

class Toggle : public Component {
 public:
  bool interactable = true;
  Event<bool> onValueChanged;
  std::vector<ButtonBinding> valueChangedBindings;

  bool IsOn() const { return isOn_; }
  // Notifies only when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  // The player's click: flips the state when the toggle accepts input.
  void Click();

  template <class B>
  static void Describe(B& b) {
    b.Field("isOn", &Toggle::isOn_)
        .Field("interactable", &Toggle::interactable)
        .Field("onValueChanged", &Toggle::valueChangedBindings);
  }

 private:
  bool isOn_ = true;
};

}  // namespace engine
