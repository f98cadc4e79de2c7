#pragma once
// Buttons and the designer-set bindings they call.
#include <limits>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

// One designer-set call: a public operation of a component, by name, with an integer argument that
// operations taking one receive, or a text for operations that take a text (the others ignore both).
// A row that gives an integer calls the integer form of an operation declared both with and without
// one (`EquipGun(2)` against `EquipGun()`); a row that gives none calls the form without, and an
// integer operation bound without an argument receives 0.
struct ButtonBinding {
  static constexpr int kNoArgument = std::numeric_limits<int>::min();
  Ref<Component> target;
  std::string operation;
  int argument = kNoArgument;
  std::string text = {};

  bool GivesArgument() const { return argument != kNoArgument; }
  int ArgumentOrZero() const { return GivesArgument() ? argument : 0; }

  template <class B>
  static void Describe(B& b) {
    b.Field("target", &ButtonBinding::target)
        .Field("operation", &ButtonBinding::operation)
        .Field("argument", &ButtonBinding::argument)
        .Field("text", &ButtonBinding::text);
  }
};

// Calls each binding in order through the engine's error boundary. A missing target or an unknown
// operation is logged (naming `source`) and skipped; the others still run.
void InvokeBindings(const std::vector<ButtonBinding>& bindings, const Component& source, const char* what);

// True when a control can take the player's input: its object is active, the component enabled,
// the control interactable and no canvas group above it switched interaction off.
bool ControlAcceptsInput(const Component& control, bool interactable);

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<ButtonBinding> onClick;
  // Called when the finger goes down on the button, before any click.
  std::vector<ButtonBinding> onPress;

  // The player's click and press; they reach the bindings only when the button accepts input.
  void Click();
  void Press();
  bool IsInteractable() const;  // the full gate of Click

  template <class B>
  static void Describe(B& b) {
    b.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress);
  }
};

}  // namespace engine
