#pragma once
// The window: an SDL window with an OpenGL context, its events, and the mouse and keyboard as an
// input source. The engine's screen (Camera::ScreenSize, the canvas and touch space) keeps its
// size; the window shows it scaled to fit, centred, with bars where the shapes differ, as a phone's
// canvas scaler fits a fixed reference layout. Nothing here runs unless a window is opened.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/window/pixels.h"

namespace engine::window {

struct WindowOptions {
  int width = 1280;  // landscape, phone-shaped; the player may resize it
  int height = 720;
  std::string title = "Outpost";
  // SDL's offscreen video driver: renders without a display (screenshots in CI).
  bool offscreen = false;
};

// Where the engine's screen lands in the window's drawable pixels (origin bottom-left).
struct Viewport {
  int x = 0, y = 0, width = 1, height = 1;
};

// The strip a banner ad takes at the screen's foot or head, in the engine's screen pixels: the
// window gives it its own place beside the game's screen, as a phone's layout gives a banner its
// own space, so that it covers none of the game.
struct BannerBand {
  float height = 0;  // 0: no banner showing
  bool top = false;
};

// The window's mouse and keys as the back-end last saw them, shared with its input source.
struct PointerState;

class Window {
 public:
  // Null, with the reason logged, when no window or OpenGL 3.3 context can be had.
  static std::unique_ptr<Window> Open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles every pending event; false once the player has closed the window.
  bool PumpEvents();
  bool CloseRequested() const { return closeRequested_; }
  void Present();
  // Waits until every drawing command sent so far has been carried out (for timing frames: the
  // off-screen surface swaps without waiting).
  void Finish();
  // The frame drawn so far (before Present), top row first.
  Pixels ReadFrame() const;

  int DrawableWidth() const;
  int DrawableHeight() const;
  Viewport ScreenViewport() const;
  // The banner's strip beside the screen (set each frame from the ad SDK) and where it lands.
  void SetBannerBand(const BannerBand& band) { band_ = band; }
  const BannerBand& Band() const { return band_; }
  Viewport BandViewport() const;
  // A point in window coordinates (origin top-left, as the mouse reports it) in the engine's screen
  // pixels (origin bottom-left), clamped to the screen.
  Vec2 ToScreen(Vec2 windowPoint) const;
  Vec2 ToWindow(Vec2 screenPoint) const;
  void Resize(int width, int height);

  // An input source reporting this window's left mouse button as touch 0, its mouse buttons and
  // keys. The window must outlive it.
  std::unique_ptr<InputSource> MakeInputSource();

  // Puts mouse events on the window's queue as the system would (for scripted drags): positions in
  // window coordinates.
  void InjectMouseMotion(Vec2 windowPoint);
  void InjectMouseButton(int button, bool down, Vec2 windowPoint);

 private:
  Window() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<PointerState> pointer_;
  BannerBand band_;
  bool closeRequested_ = false;
};

}  // namespace engine::window
