#pragma once
// How an object is drawn, apart from what it is: a render-only look that replaces the drawing of
// its colliders (their sizes, layers and everything the game reads stay as they are). Headless it
// is state only.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace engine {

class RenderLook final : public Component {
 public:
  enum class Shape {
    Colliders,    // as the colliders are (the look's colour, when it has one)
    Hidden,       // not drawn
    Frame,        // a box collider's edges as bars `edge` thick, the box cut to its lower
                  // `height` when one is given: an open cabin, seen through
    SandbagWall,  // a box collider as rows of sand bags, `height` tall (0: the collider's)
  };
  Shape shape = Shape::Colliders;
  Color color{0, 0, 0, 0};  // alpha 0: the colour of the object's kind
  float height = 0;
  float edge = 0.15f;

  template <class B>
  static void Describe(B& b) {
    b.Field("shape", &RenderLook::shape)
        .Field("color", &RenderLook::color)
        .Field("height", &RenderLook::height)
        .Field("edge", &RenderLook::edge);
  }
};

}  // namespace engine

OUTPOST_ENUM_NAMES(engine::RenderLook::Shape, Colliders, Hidden, Frame, SandbagWall);
