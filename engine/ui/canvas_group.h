#pragma once
// A group of widgets faded and switched off together: its alpha multiplies the widgets' drawing,
// and with `interactable` off no button or toggle under it takes a click.
#include "engine/core/component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;

  // False when an enabled group on the object or an ancestor is not interactable.
  static bool GroupsAllowInteraction(const SceneObject& object);

  template <class B>
  static void Describe(B& b) {
    b.Field("alpha", &CanvasGroup::alpha).Field("interactable", &CanvasGroup::interactable);
  }
};

}  // namespace engine
