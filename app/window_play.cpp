#include "app/window_play.h"

#include <cstdlib>

#include "app/autopilot.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

std::unique_ptr<engine::window::WindowRunner> OpenWindow(const Options& options) {
  engine::window::WindowOptions w;
  // A screenshot needs no display: without one (CI, a terminal over SSH) draw off screen.
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  w.offscreen = !options.screenshot.empty() && !display && !std::getenv("SDL_VIDEODRIVER");
  // Screenshots are taken on a fixed frame clock, so the same run gives the same picture.
  auto runner =
      std::make_unique<engine::window::WindowRunner>(w, options.frameRate, options.screenshot.empty());
  if (!runner->Ok()) return nullptr;
  return runner;
}

std::uint64_t RunWindow(engine::window::WindowRunner& runner, const Options& options, bool& ok) {
  ok = true;
  if (!options.autopilot.empty()) {
    // The autopilot's finger instead of the mouse, straight into battle: watch it play.
    engine::World& world = runner.world();
    world.GetSystem<engine::InputSystem>().UseSource<AutopilotInput>(world);
    if (!world.LoadSceneNow(1)) {
      ok = false;
      return 0;
    }
  }
  const bool timed = options.secondsGiven || !options.screenshot.empty();
  const std::uint64_t frames = runner.Run(timed ? options.seconds : -1.0);
  if (!options.screenshot.empty()) {
    ok = runner.SaveScreenshot(options.screenshot);
    if (ok) engine::Log::Info("Screenshot written to " + options.screenshot + ".");
  }
  return frames;
}
