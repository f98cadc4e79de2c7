#pragma once
// The anchored rectangle of a user-interface object.
//
// Convention: the canvas is the screen, one world unit is one pixel, the origin is the screen's
// bottom-left corner and y points up (the same space as touch positions). The anchored position is
// the object's local position (x, y), so moving the object in the world and moving it by its
// anchored position stay consistent. The rectangle is centred on the object's world position and is
// `sizeDelta` times the object's accumulated scale wide and high.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct ScreenRect {
  Vec2 min{0};
  Vec2 max{0};
  bool Contains(Vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
};

class RectTransform : public Component {
 public:
  Vec2 sizeDelta{100, 100};

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  ScreenRect GetScreenRect() const;

  template <class B>
  static void Describe(B& b) {
    b.Field("sizeDelta", &RectTransform::sizeDelta);
  }
};

}  // namespace engine
