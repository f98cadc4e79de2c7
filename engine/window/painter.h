#pragma once
// Flat drawing on the canvas: triangles of solid colour (a colour per corner, so edges can fade)
// into one vertex list that the renderer draws in a single call with the font atlas bound, and
// the named sprites' looks made of them. Screen points are the engine's: pixels, y up.
#include <initializer_list>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprites.h"

namespace engine::window {

struct CanvasVertex {
  float x, y, u, v, r, g, b, a;
};

class Painter {
 public:
  explicit Painter(std::vector<CanvasVertex>& out) : out_(out) {}
  void SetSolidUv(Vec2 uv) { solid_ = uv; }

  void Tri(Vec2 a, Vec2 b, Vec2 c, const Color& ca, const Color& cb, const Color& cc);
  void Tri(Vec2 a, Vec2 b, Vec2 c, const Color& col) { Tri(a, b, c, col, col, col); }
  // Corners in order round the quad.
  void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, const Color& col);
  void Box(Vec2 min, Vec2 max, const Color& col);
  // A convex polygon, corners in order.
  void Poly(std::initializer_list<Vec2> corners, const Color& col);
  void Line(Vec2 a, Vec2 b, float width, const Color& col);
  void Disc(Vec2 centre, Vec2 radius, const Color& col, int segments = 28);
  // The band between two ellipses, each edge its own colour (a soft edge when one is clear).
  void Ring(Vec2 centre, Vec2 inner, Vec2 outer, const Color& innerColor, const Color& outerColor,
            int segments = 40, float from = 0, float to = 2 * math::kPi);
  // The rectangle with an ellipse cut out: `edge` on the rectangle's border, `rim` at the ellipse.
  void Surround(const ScreenRect& r, Vec2 centre, Vec2 radius, const Color& rim, const Color& edge);
  // A border `t` wide just inside the rectangle.
  void Outline(const ScreenRect& r, float t, const Color& col);

  // A named sprite's look over its rectangle in the image's colour; `fill` is the image's fill
  // amount (bars and panels fill from the left).
  void Sprite(const SpriteInfo& sprite, const ScreenRect& r, const Color& color, float fill);

 private:
  void Icon(const SpriteInfo& sprite, const ScreenRect& r, const Color& color);

  std::vector<CanvasVertex>& out_;
  Vec2 solid_{0};
};

}  // namespace engine::window
