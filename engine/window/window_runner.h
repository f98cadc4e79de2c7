#pragma once
// Runs a world in a window: each frame handles the window's events, runs the world's frame, draws
// it and shows it. On the real clock it keeps to the target frame rate; on a virtual clock (for
// screenshots) every frame is one frame time long, however long drawing took, so a run gives the
// same picture every time.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/window/renderer.h"
#include "engine/window/window.h"

namespace engine::window {

class WindowRunner {
 public:
  // Opens the window; Ok() tells whether it opened.
  WindowRunner(const WindowOptions& options, int frameRate, bool realClock);
  ~WindowRunner();

  bool Ok() const { return window_ != nullptr && rendererReady_; }
  World& world() { return world_; }
  Window& window() { return *window_; }
  SceneRenderer& renderer() { return renderer_; }

  // Frames per second when the game sets no target frame rate.
  void SetFrameRate(int frameRate);
  // Runs frames until the window is closed, the world quits, or `seconds` of clock time pass
  // (negative: no limit). The window's mouse and keys become the world's input unless another
  // source is installed. Returns the frames run.
  std::uint64_t Run(double seconds);
  // One frame: events, the world's frame, drawing, showing. False once the window is closed.
  bool Frame();
  // The world as it stands after the last frame, drawn again and read back (top row first).
  Pixels Capture();
  // Capture() written as a PNG file; false, logged, when it cannot be.
  bool SaveScreenshot(const std::string& path);

 private:
  void Draw();

  std::unique_ptr<Clock> clock_;
  VirtualClock* virtual_ = nullptr;  // the clock when it is virtual
  std::unique_ptr<Window> window_;
  World world_;
  SceneRenderer renderer_;
  bool rendererReady_ = false;
  int frameRate_ = 60;
};

}  // namespace engine::window
