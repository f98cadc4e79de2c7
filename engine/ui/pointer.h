#pragma once
// The pointer-over-UI test: is a screen point over a widget that catches the pointer? A widget
// catches it when it is an enabled image or text label with `raycastTarget` on, on an object active
// in the hierarchy, with a rectangle (RectTransform) containing the point, and no canvas group above
// it lets the pointer through; screen points are pixels with the origin at the bottom-left (see
// rect_transform.h). The pointer event system (event_system.h) uses the same test.
#include "engine/core/math.h"

namespace engine {

class Graphic;

class UI {
 public:
  static bool IsPointerOverUI(Vec2 screenPoint);
  // The touch with this finger id this frame; false when no such finger is down.
  static bool IsPointerOverUI(int fingerId);
  // The mouse pointer.
  static bool IsMouseOverUI();
  // The topmost catching widget under the point (the last in scene order), or null.
  static Graphic* WidgetAt(Vec2 screenPoint);
};

}  // namespace engine
