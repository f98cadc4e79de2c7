/*
 * Finds the widget under a screen point, and builds the other tests on that: a finger id or the
 * mouse is first turned into a position, and the answer is whether WidgetAt finds anything there.
 */
#include "engine/ui/pointer.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Graphic* UI::WidgetAt(Vec2 screenPoint) {
  if (!World::HasCurrent()) return nullptr;
  Graphic* found = nullptr;
  // Later objects draw over earlier ones, so the last hit is the top one.
  World::Current().VisitActive([&](Component* c) {
    if (!IsA<Graphic>(*c)) return false;
    auto* g = static_cast<Graphic*>(c);
    if (!g->Enabled() || !g->raycastTarget) return false;
    const auto* rect = g->gameObject().GetComponent<RectTransform>();
    if (rect && rect->GetScreenRect().Contains(screenPoint) &&
        CanvasGroup::GroupsBlockRaycasts(g->gameObject()))
      found = g;
    // False on every path, even after a hit, because a later object may still cover this one.
    return false;
  });
  return found;
}

bool UI::IsPointerOverUI(Vec2 screenPoint) {
  return WidgetAt(screenPoint) != nullptr;
}

bool UI::IsPointerOverUI(int fingerId) {
  Touch touch;
  return Input::FindTouch(fingerId, touch) && IsPointerOverUI(touch.position);
}

bool UI::IsMouseOverUI() {
  return IsPointerOverUI(Input::MousePosition());
}

}  // namespace engine
