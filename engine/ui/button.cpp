/*
 * Runs a button's bound calls when it is clicked or pressed. Both entries pass the same gate once,
 * then go through their list in order: find the target, look its operation up by name and form,
 * and call it under the target world's guard.
 */
#include "engine/ui/button.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"

namespace engine {

void InvokeBindings(const std::vector<ButtonBinding>& bindings, const Component& source, const char* what) {
  // A call may change the list (or deactivate the control); the rest of this click still runs as bound.
  const std::vector<ButtonBinding> snapshot = bindings;
  for (const ButtonBinding& binding : snapshot) {
    Component* target = binding.target.Get();
    if (!target) {
      Log::Error(std::string(what) + " of " + source.Where() + ": the bound object is missing (operation '" +
                 binding.operation + "')");
      continue;
    }
    // The form depends on what the row gives: an integer, a text or neither. The operation found
    // then decides which of the two calls below is made.
    const OperationInfo* op =
        target->Type().FindOperation(binding.operation, binding.GivesArgument(), !binding.text.empty());
    if (!op) {
      Log::Error(std::string(what) + " of " + source.Where() + ": " + target->TypeName() +
                 " has no operation '" + binding.operation + "'");
      continue;
    }
    const int argument = binding.ArgumentOrZero();
    if (op->takesText)
      target->world().Guard(target, what, [&] { op->callText(*target, binding.text); });
    else
      target->world().Guard(target, what, [&] { op->call(*target, argument); });
  }
}

// The control's own flags are tested first, and the walk up through the parents' canvas groups
// comes last.
bool ControlAcceptsInput(const Component& control, bool interactable) {
  return interactable && control.Enabled() && control.gameObject().ActiveInHierarchy() &&
         CanvasGroup::GroupsAllowInteraction(control.gameObject());
}

bool Button::IsInteractable() const {
  return ControlAcceptsInput(*this, interactable);
}

void Button::Click() {
  if (IsInteractable()) InvokeBindings(onClick, *this, "a click");
}

void Button::Press() {
  if (IsInteractable()) InvokeBindings(onPress, *this, "a press");
}

// Registers the type as a component.
OUTPOST_REGISTER_COMPONENT(Button);

}  // namespace engine
