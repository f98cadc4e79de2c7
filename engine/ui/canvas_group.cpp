/*
 * Tells whether canvas groups let an object be used or hit, by walking from it up to its root; the
 * first enabled group that switches the ability off settles it.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/scene_object.h"

namespace engine {

// The object's own groups count too, and without groups the answer is true.
bool CanvasGroup::GroupsAllowInteraction(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->Enabled() && !g->interactable)
        return false;
  return true;
}

bool CanvasGroup::GroupsBlockRaycasts(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->Enabled() && !g->blocksRaycasts)
        return false;
  return true;
}

OUTPOST_REGISTER_COMPONENT(CanvasGroup);

}  // namespace engine
