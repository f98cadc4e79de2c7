#pragma once
// A group of widgets faded and switched off together: its alpha multiplies the widgets' drawing,
// with `interactable` off no button or toggle under it takes a click (its widgets still cover what
// lies below them), and with `blocksRaycasts` off its widgets take no touch at all: the pointer
// passes through them to whatever is under them.
#include "engine/core/component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // False when an enabled group on the object or an ancestor is not interactable.
  static bool GroupsAllowInteraction(const SceneObject& object);
  // False when an enabled group on the object or an ancestor lets the pointer through.
  static bool GroupsBlockRaycasts(const SceneObject& object);

  template <class B>
  static void Describe(B& b) {
    b.Field("alpha", &CanvasGroup::alpha).Field("interactable", &CanvasGroup::interactable);
    b.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  }
};

}  // namespace engine
