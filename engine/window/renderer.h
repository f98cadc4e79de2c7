#pragma once
// Draws a world as a person would see it on the phone: every active object with a renderer or a
// collider as its shape (box, sphere, capsule), lit by one sun, coloured by its material or its
// kind, or as the render-only look it carries (engine/effects/render_look.h); playing particle
// systems as soft sprites, emitting trails as lines; then the canvas over it (images as their
// named sprites' looks with colour and fill, texts, buttons' pressed and non-interactable looks,
// sliders, toggles, canvas-group alpha) and the stand-in ads on top. It reads the world only;
// nothing of the game changes.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/window/window.h"

namespace engine {
class Collider;
}

namespace engine::window {

// What the last frame drew, for tests and the benchmark.
struct DrawStats {
  int shapes = 0;
  int billboards = 0;
  int trails = 0;
  int widgets = 0;
  int glyphs = 0;
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Builds shaders, meshes and the font atlas in the current OpenGL context; false (logged) when
  // the shaders do not build.
  bool Init();
  // Draws the frame into the bound framebuffer: the engine's screen in `viewport`, the banner (if
  // one shows) in `band`, bars around them.
  void Draw(World& world, const Viewport& viewport, int drawableWidth, int drawableHeight,
            const Viewport& band = {});
  // The strip the ad SDK's shown banner takes, in the engine's screen pixels (none when hidden).
  static BannerBand BannerBandOf(World& world);
  const DrawStats& Stats() const { return stats_; }

  // The colour an object is drawn in: a colour its material names, else the colour of its kind
  // (enemy, projectile, the player's gun, troop, barrier, effect, ground...) read from its
  // materials, tag, name and components and those of its ancestors.
  static Color ColorOf(const SceneObject& object);

 private:
  struct Gl;
  struct Trail {
    std::deque<std::pair<Vec3, double>> points;  // position and game time it was there
    std::uint64_t seenFrame = 0;
    int clears = 0;  // the trail's clear count when last seen: a pooled object reused clears it
  };
  void DrawWorld(World& world, const Viewport& viewport);
  void DrawCanvas(World& world, const Viewport& viewport);
  // The stand-in ad SDK's full-screen ad, over everything, as a test ad shows it.
  void DrawAds(World& world);
  // The banner in its own strip beside the screen.
  void DrawBanner(World& world, const Viewport& band);
  // Sends the canvas quads gathered so far, in a space of `size` screen pixels.
  void FlushCanvas(Vec2 size);
  // A text centred in a rectangle, shrunk to fit its width; glyphs drawn.
  int Label(std::string_view text, Vec2 min, Vec2 max, const Color& color, float largest = 72.0f);
  const Color& CachedColor(const SceneObject& object);

  std::unique_ptr<Gl> gl_;
  DrawStats stats_;
  std::unordered_map<std::uint64_t, Color> colors_;
  int colorsScene_ = -2;
  std::unordered_map<std::uint64_t, Trail> trails_;
  std::uint64_t frame_ = 0;
  // Where the cross-hair was last drawn (screen pixels); the screen's middle without one.
  Vec2 aim_{-1, -1};
  std::unordered_set<std::string> unknownSprites_;  // warned about once each
};

}  // namespace engine::window
