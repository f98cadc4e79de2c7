/*
 * Turns sprite looks into a list of coloured triangles. Sprite chooses a drawing by look and
 * composes it from boxes, lines, discs and rings sized from the rectangle; looks that are pictures
 * go on to Icon, which works in a box of fixed proportions. The shape helpers all end in Tri,
 * which appends three vertices to out_, each with the same texture coordinate, solid_. Parts are
 * appended from back to front, so moving a call changes what covers what.
 */
#include "engine/window/painter.h"

#include <algorithm>
#include <cmath>

namespace engine::window {

namespace {

Color Shade(const Color& c, float k, float alpha = 1) {
  return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a * alpha};
}
// Moves each channel part of the way to white, so 0.5 lifted by 0.3 becomes 0.65. Unlike scaling,
// this lightens black too.
Color Lift(const Color& c, float toward) {
  return {c.r + (1 - c.r) * toward, c.g + (1 - c.g) * toward, c.b + (1 - c.b) * toward, c.a};
}
Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace

void Painter::Tri(Vec2 a, Vec2 b, Vec2 c, const Color& ca, const Color& cb, const Color& cc) {
  // Skipped only if all three corners are invisible, because the fades in Ring and Surround have
  // clear corners beside opaque ones. Corners come in either winding order, as with the rocket's
  // mirrored fins, so culling back faces would lose some.
  if (ca.a <= 0.001f && cb.a <= 0.001f && cc.a <= 0.001f) return;
  out_.push_back({a.x, a.y, solid_.x, solid_.y, ca.r, ca.g, ca.b, ca.a});
  out_.push_back({b.x, b.y, solid_.x, solid_.y, cb.r, cb.g, cb.b, cb.a});
  out_.push_back({c.x, c.y, solid_.x, solid_.y, cc.r, cc.g, cc.b, cc.a});
}

// The corners must go round the outline in order, as the shape is cut along the line from a to c.
void Painter::Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, const Color& col) {
  Tri(a, b, c, col);
  Tri(a, c, d, col);
}

void Painter::Box(Vec2 min, Vec2 max, const Color& col) {
  // Lets callers pass spans that may shrink to nothing, such as a bar's body at fill 0 or its
  // track at fill 1.
  if (max.x <= min.x || max.y <= min.y) return;
  Quad(min, {max.x, min.y}, max, {min.x, max.y}, col);
}

void Painter::Poly(std::initializer_list<Vec2> corners, const Color& col) {
  if (corners.size() < 3) return;
  const Vec2* p = corners.begin();
  // A fan from the first corner, so five corners give three triangles. It suits outlines whose
  // first corner sees all the others, as convex ones do.
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) Tri(p[0], p[i], p[i + 1], col);
}

void Painter::Line(Vec2 a, Vec2 b, float width, const Color& col) {
  const Vec2 d = b - a;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len <= 0) return;
  // Half the width, at right angles to the line: from (0, 0) to (10, 0) with width 4, n is (0, 2).
  // The length test above keeps this from dividing by zero.
  const Vec2 n = Vec2(-d.y, d.x) * (width * 0.5f / len);
  Quad(a - n, b - n, b + n, a + n, col);
}

void Painter::Disc(Vec2 centre, Vec2 radius, const Color& col, int segments) {
  for (int i = 0; i < segments; ++i) {
    // A slice ends at the angle where the next begins, by the same formula, so no gap opens
    // between them.
    const float a0 = 2 * math::kPi * float(i) / float(segments),
                a1 = 2 * math::kPi * float(i + 1) / float(segments);
    Tri(centre, centre + radius * Vec2(std::cos(a0), std::sin(a0)),
        centre + radius * Vec2(std::cos(a1), std::sin(a1)), col);
  }
}

void Painter::Ring(Vec2 centre, Vec2 inner, Vec2 outer, const Color& innerColor, const Color& outerColor,
                   int segments, float from, float to) {
  for (int i = 0; i < segments; ++i) {
    // Angles are in radians, counter-clockwise from the right, so 0 to pi is the upper half. The
    // two colours blend across the band, and an inner radius of zero gives a filled shape.
    const float a0 = from + (to - from) * float(i) / float(segments);
    const float a1 = from + (to - from) * float(i + 1) / float(segments);
    const Vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
    const Vec2 i0 = centre + inner * d0, i1 = centre + inner * d1, o0 = centre + outer * d0,
               o1 = centre + outer * d1;
    Tri(i0, o0, o1, innerColor, outerColor, outerColor);
    Tri(i0, o1, i1, innerColor, outerColor, innerColor);
  }
}

void Painter::Surround(const ScreenRect& r, Vec2 centre, Vec2 radius, const Color& rim, const Color& edge) {
  // Rays from the centre, with the rectangle's corners among them, so each step meets one side.
  std::vector<float> angles;
  // Steps of 3.75 degrees; without the corner angles as well, a straight edge would slice off a
  // corner that falls between two steps.
  constexpr int kSteps = 96;
  for (int i = 0; i < kSteps; ++i) angles.push_back(2 * math::kPi * float(i) / kSteps);
  for (Vec2 corner : {r.min, r.max, Vec2(r.min.x, r.max.y), Vec2(r.max.x, r.min.y)}) {
    float a = std::atan2(corner.y - centre.y, corner.x - centre.x);
    // Brings atan2's range of -pi to pi into the 0 to 2 pi of the steps, so the sort puts corners
    // in their place.
    if (a < 0) a += 2 * math::kPi;
    angles.push_back(a);
  }
  std::sort(angles.begin(), angles.end());
  auto onRect = [&](Vec2 d) {
    // The distance along d to the nearest side it faces. From the centre of a 200 by 100
    // rectangle, d = (0.6, 0.8) meets the right side at 166.7 and the top at 62.5, so 62.5 wins.
    // Components near zero are left out to avoid dividing by them.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (r.max.x - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.min.x - centre.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.max.y - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.min.y - centre.y) / d.y);
    return centre + d * std::max(t, 0.0f);
  };
  for (std::size_t i = 0; i < angles.size(); ++i) {
    // The last step runs to the first angle plus a full turn, closing the loop.
    const float a0 = angles[i], a1 = i + 1 < angles.size() ? angles[i + 1] : angles[0] + 2 * math::kPi;
    const Vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
    const Vec2 i0 = centre + radius * d0, i1 = centre + radius * d1;
    const Vec2 o0 = onRect(d0), o1 = onRect(d1);
    Tri(i0, o0, o1, rim, edge, edge);
    Tri(i0, o1, i1, rim, edge, rim);
  }
}

void Painter::Outline(const ScreenRect& r, float t, const Color& col) {
  // The border lies inside the rectangle. The side strips stop short of the top and bottom ones,
  // so a translucent colour is not laid twice at the corners.
  Box(r.min, {r.max.x, r.min.y + t}, col);
  Box({r.min.x, r.max.y - t}, r.max, col);
  Box({r.min.x, r.min.y + t}, {r.min.x + t, r.max.y - t}, col);
  Box({r.max.x - t, r.min.y + t}, {r.max.x, r.max.y - t}, col);
}

void Painter::Sprite(const SpriteInfo& sprite, const ScreenRect& r, const Color& c, float fill) {
  const float w = r.max.x - r.min.x, h = r.max.y - r.min.y;
  if (w <= 0 || h <= 0 || c.a <= 0.001f) return;
  const Vec2 mid = (r.min + r.max) * 0.5f;
  const float small = std::min(w, h);
  // Upper right corner of the filled part: a rectangle from x 100 to 300 at fill 0.25 gives x 150.
  // Looks that do not use it ignore fill.
  const Vec2 filled{r.min.x + w * std::clamp(fill, 0.0f, 1.0f), r.max.y};
  switch (sprite.look) {
    case SpriteLook::Plain:
    case SpriteLook::Dim:
      Box(r.min, filled, c);
      return;
    case SpriteLook::Panel:
    case SpriteLook::Button: {
      // Outlined, lit along the top, shaded along the foot: a raised button has the deeper foot.
      const bool button = sprite.look == SpriteLook::Button;
      // With a shorter side of 40 the foot is 2.4 pixels on a button and 1.5, the lower limit, on
      // a panel; at 200 the upper limits 6 and 3 apply.
      const float foot = std::clamp(small * (button ? 0.06f : 0.035f), 1.5f, button ? 6.0f : 3.0f);
      const float line = std::clamp(small * 0.025f, 1.5f, 3.0f);
      Box(r.min, filled, c);
      // One line below the top edge, because the outline drawn last covers the outermost line.
      Box({r.min.x, r.max.y - 2 * line}, {filled.x, r.max.y - line}, Lift(c, 0.3f));
      Box(r.min, {filled.x, r.min.y + foot}, Shade(c, button ? 0.6f : 0.75f));
      Outline({r.min, filled}, line, Shade(c, 0.55f));
      return;
    }
    case SpriteLook::Frame:
      Outline(r, std::clamp(small * 0.04f, 2.0f, 8.0f), c);
      return;
    case SpriteLook::Bar: {
      // The track shows behind the unfilled part, darker, so a bar reads as how full it is.
      Box({filled.x, r.min.y}, r.max, {c.r * 0.3f, c.g * 0.3f, c.b * 0.3f, c.a * 0.8f});
      Box(r.min, filled, c);
      Box({r.min.x, r.max.y - std::max(1.0f, h * 0.2f)}, {filled.x, r.max.y}, Lift(c, 0.35f));
      Outline(r, std::clamp(small * 0.06f, 1.5f, 3.0f), Shade(c, 0.45f));
      return;
    }
    case SpriteLook::Card: {
      const bool locked = sprite.variant == 1;
      // The fold and the edges take their shades from body, so a locked card darkens as a whole.
      const Color body = locked ? Shade(c, 0.55f) : c;
      const float fold = small * 0.22f;
      Poly({r.min,
            {r.max.x, r.min.y},
            {r.max.x, r.max.y - fold},
            {r.max.x - fold, r.max.y},
            {r.min.x, r.max.y}},
           body);
      // The cut-off corner mirrored across the cut, as if folded over: 22 pixels each way when the
      // shorter side is 100.
      Tri({r.max.x, r.max.y - fold}, {r.max.x - fold, r.max.y - fold}, {r.max.x - fold, r.max.y},
          Lift(body, 0.4f));
      const float t = std::clamp(small * 0.05f, 1.5f, 4.0f);
      Box(r.min, {r.max.x, r.min.y + t}, Shade(body, 0.6f));
      Box({r.min.x, r.min.y}, {r.min.x + t * 0.6f, r.max.y}, Shade(body, 0.7f));
      return;
    }
    case SpriteLook::LevelMarker: {
      const Vec2 rad(small * 0.46f);
      // The ring stays within the image, as 0.46 * 1.08 is just under half the shorter side. The
      // discs over it shrink for this variant so that more of it shows.
      if (sprite.variant == 1) Disc(mid, rad * 1.08f, Lift(c, 0.85f));
      Disc(mid, rad * (sprite.variant == 1 ? 0.9f : 1.0f), Shade(c, 0.7f));
      Disc(mid + Vec2(0, small * 0.03f), rad * (sprite.variant == 1 ? 0.78f : 0.86f), c);
      return;
    }
    case SpriteLook::Badge:
      Disc(mid, Vec2(small * 0.5f), Shade(c, 0.7f));
      Disc(mid, Vec2(small * 0.42f), c);
      return;
    case SpriteLook::Coin:
      // Round whatever the image's shape: a darker rim, the lit face, and a stamped bar.
      Disc(mid, Vec2(small * 0.48f), Shade(c, 0.6f));
      Disc(mid, Vec2(small * 0.4f), c);
      Disc(mid + Vec2(-small * 0.08f, small * 0.1f), Vec2(small * 0.16f), Lift(c, 0.45f));
      Box(mid - Vec2(small * 0.05f, small * 0.2f), mid + Vec2(small * 0.05f, small * 0.2f), Shade(c, 0.7f));
      return;
    case SpriteLook::Knob:
      Disc(mid - Vec2(0, small * 0.04f), Vec2(small * 0.48f), {0, 0, 0, c.a * 0.35f});
      Disc(mid, Vec2(small * 0.46f), c);
      Disc(mid + Vec2(0, small * 0.12f), Vec2(small * 0.22f), Lift(c, 0.5f));
      return;
    case SpriteLook::Scope: {
      // Dark all round the glass, a soft rim inside it, a thin reticle with an open centre.
      const float radius = small * 0.44f;
      const Color dark{0.02f, 0.02f, 0.03f, 0.97f * c.a};
      Surround(r, mid, Vec2(radius), dark, dark);
      // Starts clear at 0.9 of the radius and reaches the mask's own colour where the mask begins,
      // so the glass has no hard edge.
      Ring(mid, Vec2(radius * 0.9f), Vec2(radius), WithAlpha(dark, 0), dark, 64);
      // The lower limits keep the reticle visible on small views: at 300 pixels, 0.9 and 3.6
      // become 1.5 and 4.
      const float t = std::max(1.5f, small * 0.003f), post = std::max(4.0f, small * 0.012f);
      const float gap = radius * 0.06f;
      for (Vec2 d : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
        Line(mid + d * gap, mid + d * radius, t, dark);
        Line(mid + d * (radius * 0.62f), mid + d * radius, post, dark);
      }
      for (int i = 1; i <= 3; ++i) {  // range ticks below the centre
        const float y = mid.y - gap - radius * 0.09f * float(i);
        Line({mid.x - radius * 0.025f, y}, {mid.x + radius * 0.025f, y}, t, dark);
      }
      return;
    }
    case SpriteLook::Hurt: {
      // Red soaking in from the edges; the middle of the view stays clear.
      const Vec2 half(w * 0.5f, h * 0.5f);
      // Clear up to an ellipse of 0.62 of the half size on each axis, then rising to the full
      // colour at the rectangle's sides. Only alpha changes along the way.
      Surround(r, mid, half * 0.62f, WithAlpha(c, 0), c);
      return;
    }
    case SpriteLook::CrossHair: {
      const float t = std::max(2.0f, small * 0.06f), gap = small * 0.2f;
      const Color shadow{0, 0, 0, c.a * 0.45f};
      for (Vec2 d : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
        const Vec2 a = mid + d * gap, b = mid + d * (small * 0.5f);
        // Two pixels wider than the tick, so a dark pixel shows along each side and the mark
        // stands out on a bright view.
        Line(a, b, t + 2, shadow);
        Line(a, b, t, c);
      }
      Disc(mid, Vec2(t * 0.6f), c, 12);
      return;
    }
    case SpriteLook::HitMarker: {
      const float t = std::max(2.0f, small * 0.07f);
      for (Vec2 d : {Vec2(1, 1), Vec2(-1, 1), Vec2(1, -1), Vec2(-1, -1)})
        Line(mid + d * (small * 0.16f), mid + d * (small * 0.4f), t, c);
      return;
    }
    case SpriteLook::Lock:
    case SpriteLook::Check:
      // 200 by 100 is wide enough for the plate, as 200 exceeds 180; 150 by 100 gets the bare
      // icon.
      if (w > 1.8f * h) {
        // Wide, it is a marker that something is in use: a dark plate rimmed in the tick's
        // colour, the tick at its left end, room for a word beside it. Nothing about it looks
        // like a button to press.
        Box(r.min, r.max, {c.r * 0.12f, c.g * 0.12f, c.b * 0.14f, c.a * 0.95f});
        Outline(r, std::clamp(small * 0.05f, 1.5f, 3.0f), c);
        // At a height of 50 the tick's square is 23 pixels and starts 4 pixels from the left; Icon
        // then fits the picture into it.
        const float tick = h * 0.46f;
        Icon(sprite,
             {{r.min.x + h * 0.08f, mid.y - tick * 0.5f}, {r.min.x + h * 0.08f + tick, mid.y + tick * 0.5f}},
             c);
        return;
      }
      Icon(sprite, r, c);
      return;
    case SpriteLook::ArrowUp:
    case SpriteLook::Hand:
    case SpriteLook::Gun:
    case SpriteLook::SpecialWeapon:
    case SpriteLook::Troop:
      Icon(sprite, r, c);
      return;
  }
}

// Pictures drawn in a box of their own proportions, centred in the image's rectangle.
void Painter::Icon(const SpriteInfo& sprite, const ScreenRect& r, const Color& c) {
  const float w = r.max.x - r.min.x, h = r.max.y - r.min.y;
  const Vec2 mid = (r.min + r.max) * 0.5f;
  // Guns are wide; everything else square. Points below run from -1 to 1 across that box.
  const float aspect = sprite.look == SpriteLook::Gun ? 2.2f : 1.0f;
  // Half the box's height. A gun in 220 by 100 gets 45, so P(1, 0) lies 45 * 2.2 = 99 pixels right
  // of the centre, inside the edge at 110.
  const float half = std::min(w / aspect, h) * 0.45f;
  // P stretches x by the aspect and S does not, so discs measured with S stay round in a gun's
  // wide box.
  auto P = [&](float x, float y) { return mid + Vec2(x * half * aspect, y * half); };
  auto S = [&](float x) { return x * half; };  // a length in the box's height units
  const Color dark = Shade(c, 0.35f), mid1 = Shade(c, 0.7f);
  switch (sprite.look) {
    case SpriteLook::Lock:
      Ring(P(0, 0.15f), Vec2(S(0.34f)), Vec2(S(0.52f)), mid1, mid1, 20, 0, math::kPi);
      // The half ring ends at 0.15; these legs, as wide as its band, carry it down into the body,
      // which is drawn next and covers their feet.
      Box(P(-0.52f, 0.05f), P(-0.34f, 0.2f), mid1);
      Box(P(0.34f, 0.05f), P(0.52f, 0.2f), mid1);
      Box(P(-0.7f, -0.85f), P(0.7f, 0.1f), c);
      Disc(P(0, -0.3f), Vec2(S(0.14f)), dark, 14);
      Box(P(-0.05f, -0.65f), P(0.05f, -0.35f), dark);
      return;
    case SpriteLook::Check:
      Ring(P(0, 0), Vec2(S(0.78f)), Vec2(S(0.95f)), c, c, 32);
      Line(P(-0.45f, 0.0f), P(-0.12f, -0.38f), S(0.2f), c);
      // Starts a little left of the first stroke's end, because flat line ends would leave a notch
      // at the bend.
      Line(P(-0.2f, -0.38f), P(0.5f, 0.42f), S(0.2f), c);
      return;
    case SpriteLook::ArrowUp:
      Tri(P(-0.8f, 0.05f), P(0.8f, 0.05f), P(0, 0.9f), c);
      Box(P(-0.32f, -0.9f), P(0.32f, 0.08f), c);
      return;
    case SpriteLook::Hand: {
      // A hand seen from the back, the index finger pressing, rings where it touches.
      const Color skin = c;
      Ring(P(-0.1f, 0.72f), Vec2(S(0.2f)), Vec2(S(0.26f)), WithAlpha(c, c.a * 0.7f), WithAlpha(c, c.a * 0.7f),
           24);
      Ring(P(-0.1f, 0.72f), Vec2(S(0.36f)), Vec2(S(0.4f)), WithAlpha(c, c.a * 0.4f), WithAlpha(c, c.a * 0.4f),
           28);
      Line(P(-0.1f, 0.7f), P(-0.1f, -0.1f), S(0.24f), skin);  // index finger
      Disc(P(-0.1f, 0.7f), Vec2(S(0.12f)), skin, 12);
      for (int i = 0; i < 3; ++i) {  // the curled fingers
        const float x = 0.12f + 0.2f * float(i);
        // Each finger starts lower than the one before, at 0.15, 0.08 and 0.01; the palm drawn
        // afterwards hides their lower ends.
        Line(P(x, 0.15f - 0.07f * float(i)), P(x, -0.2f), S(0.2f), mid1);
        Disc(P(x, 0.15f - 0.07f * float(i)), Vec2(S(0.1f)), mid1, 10);
      }
      Poly({P(-0.3f, -0.1f), P(0.6f, -0.1f), P(0.55f, -0.75f), P(0.2f, -0.95f), P(-0.2f, -0.9f),
            P(-0.35f, -0.5f)},
           skin);
      Line(P(-0.3f, -0.35f), P(-0.65f, -0.05f), S(0.2f), skin);  // thumb
      return;
    }
    case SpriteLook::Gun: {
      // A side view, muzzle to the right: stock, body, grip, barrel; each gun its own build.
      const int v = sprite.variant;
      // Variant 5 has metal of its own colour and takes only alpha from the image; its stock is
      // still tinted.
      const Color metal = (v == 5) ? Color{0.95f, 0.78f, 0.25f, c.a} : Shade(c, 0.85f);
      const Color detail = (v == 5) ? Color{0.65f, 0.5f, 0.12f, c.a} : dark;
      const float barrelEnd = (v == 0) ? 0.7f : (v == 1) ? 0.98f : 0.9f;
      Poly({P(-0.98f, -0.35f), P(-0.6f, -0.05f), P(-0.6f, 0.25f), P(-0.98f, 0.1f)}, mid1);    // stock
      Box(P(-0.62f, -0.1f), P(0.15f, 0.3f), metal);                                           // body
      Poly({P(-0.42f, -0.1f), P(-0.22f, -0.1f), P(-0.3f, -0.7f), P(-0.48f, -0.7f)}, detail);  // grip
      if (v <= 2) {
        Box(P(0.15f, 0.08f), P(barrelEnd, 0.2f), metal);                                        // barrel
        Box(P(0.15f, -0.02f), P(0.5f, 0.08f), mid1);                                            // hand guard
        Poly({P(-0.12f, -0.1f), P(0.05f, -0.1f), P(0.1f, -0.65f), P(-0.05f, -0.65f)}, detail);  // magazine
        if (v == 1) Box(P(-0.45f, 0.33f), P(0.05f, 0.48f), detail);                             // sight
        if (v == 2) {
          Line(P(0.7f, 0.08f), P(0.8f, -0.5f), S(0.06f), detail);  // bipod
          Line(P(0.7f, 0.08f), P(0.6f, -0.5f), S(0.06f), detail);
        }
      } else {
        // Gatlings: a bundle of barrels and a drum of rounds under the body.
        const int barrels = v == 3 ? 3 : 4;
        for (int i = 0; i < barrels; ++i) {
          // Spreads the barrels evenly from 0.02 to 0.32: three stand at 0.02, 0.17 and 0.32, four
          // are 0.1 apart. Dividing by barrels - 1 needs at least two.
          const float y = 0.02f + 0.3f * float(i) / float(barrels - 1);
          Box(P(0.15f, y - 0.035f), P(barrelEnd, y + 0.035f), i % 2 ? mid1 : metal);
        }
        Box(P(0.6f, -0.02f), P(0.68f, 0.36f), detail);
        Disc(P(-0.15f, -0.35f), Vec2(S(0.32f)), detail, 20);
        Disc(P(-0.15f, -0.35f), Vec2(S(0.16f)), metal, 14);
      }
      return;
    }
    case SpriteLook::SpecialWeapon: {
      // Variants other than 0 and 1 all draw the jet.
      const int v = sprite.variant;
      if (v == 0) {  // rocket
        Poly({P(-0.15f, -0.6f), P(0.15f, -0.6f), P(0.15f, 0.5f), P(0, 0.9f), P(-0.15f, 0.5f)}, c);
        Tri(P(-0.15f, -0.6f), P(-0.42f, -0.75f), P(-0.15f, -0.2f), mid1);
        Tri(P(0.15f, -0.6f), P(0.42f, -0.75f), P(0.15f, -0.2f), mid1);
        Tri(P(-0.12f, -0.62f), P(0.12f, -0.62f), P(0, -0.98f), {1.0f, 0.6f, 0.15f, c.a});
        Box(P(-0.15f, 0.3f), P(0.15f, 0.4f), dark);
      } else if (v == 1) {  // grenade launcher: a fat short barrel over a drum
        Box(P(-0.9f, -0.05f), P(0.85f, 0.35f), c);
        Box(P(0.55f, -0.1f), P(0.95f, 0.4f), mid1);
        Disc(P(-0.1f, -0.35f), Vec2(S(0.42f)), mid1, 20);
        for (int i = 0; i < 6; ++i) {
          // Six chambers 60 degrees apart; 0.25 + 0.08 keeps them inside the drum's 0.42.
          const float a = 2 * math::kPi * float(i) / 6;
          Disc(P(-0.1f, -0.35f) + Vec2(std::cos(a), std::sin(a)) * S(0.25f), Vec2(S(0.08f)), dark, 8);
        }
        Poly({P(-0.75f, -0.05f), P(-0.5f, -0.05f), P(-0.6f, -0.7f), P(-0.85f, -0.7f)}, dark);
      } else {  // air strike: a jet from above, bombs falling away
        Poly({P(0, 0.95f), P(0.1f, 0.7f), P(0.1f, -0.6f), P(-0.1f, -0.6f), P(-0.1f, 0.7f)}, c);
        Poly({P(-0.85f, -0.05f), P(0.85f, -0.05f), P(0.1f, 0.35f), P(-0.1f, 0.35f)}, c);
        Poly({P(-0.35f, -0.75f), P(0.35f, -0.75f), P(0.08f, -0.5f), P(-0.08f, -0.5f)}, mid1);
        for (float x : {-0.55f, 0.55f}) Disc(P(x, -0.45f), Vec2(S(0.09f), S(0.14f)), dark, 10);
      }
      return;
    }
    case SpriteLook::Troop: {
      // A soldier from the chest up, helmet on; what each carries tells them apart.
      const int v = sprite.variant;
      Poly({P(-0.8f, -0.95f), P(0.8f, -0.95f), P(0.65f, -0.35f), P(0.3f, -0.15f), P(-0.3f, -0.15f),
            P(-0.65f, -0.35f)},
           mid1);
      Disc(P(0, 0.25f), Vec2(S(0.36f)), c, 20);
      // An inner radius of zero fills the upper half as the helmet's dome; the brim then covers
      // its straight lower edge.
      Ring(P(0, 0.32f), Vec2(0), Vec2(S(0.46f), S(0.42f)), dark, dark, 16, 0, math::kPi);
      Box(P(-0.5f, 0.28f), P(0.5f, 0.36f), dark);
      if (v == 0) {  // rifleman: a rifle across the chest
        Line(P(-0.75f, -0.8f), P(0.8f, -0.2f), S(0.14f), dark);
      } else if (v == 1) {  // explosive expert: a bundle of charges
        // Each charge is 0.18 wide and the step is 0.22, leaving gaps of 0.04.
        for (int i = 0; i < 3; ++i)
          Box(P(-0.3f + 0.22f * float(i), -0.85f), P(-0.12f + 0.22f * float(i), -0.35f),
              {0.85f, 0.2f, 0.15f, c.a});
        Line(P(0.1f, -0.35f), P(0.3f, -0.15f), S(0.05f), dark);
      } else {  // grenadier: a grenade held up
        Disc(P(0.55f, -0.45f), Vec2(S(0.26f)), {0.35f, 0.45f, 0.2f, c.a}, 16);
        Box(P(0.48f, -0.22f), P(0.62f, -0.12f), dark);
      }
      return;
    }
    default:
      // For a look sent here without a picture of its own: it shows as a filled rectangle instead
      // of nothing.
      Box(r.min, r.max, c);
      return;
  }
}

}  // namespace engine::window
