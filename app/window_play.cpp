#include "app/window_play.h"

#include <cstdlib>

#include "app/window_module.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace {

bool Timed(const Options& options) {
  return options.secondsGiven || !options.screenshot.empty();
}

bool WriteScreenshot(engine::window::WindowRunner& runner, const Options& options) {
  if (options.screenshot.empty()) return true;
  const bool ok = runner.SaveScreenshot(options.screenshot);
  if (ok) engine::Log::Info("Screenshot written to " + options.screenshot + ".");
  return ok;
}

}  // namespace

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
  const std::uint64_t frames = runner.Run(Timed(options) ? options.seconds : -1.0);
  ok = WriteScreenshot(runner, options);
  return frames;
}

int RunWindowAutopilot(engine::window::WindowRunner& runner, const Options& options,
                       const AutopilotSettings& settings, bool& ok) {
  engine::World& world = runner.world();
  const double frame = 1.0 / options.frameRate;
  const bool limited = options.secondsGiven;
  // The window's frames one at a time (each paced to the frame rate on the real clock), watching
  // for the window to close and for the seconds asked for.
  const auto run = [&](const std::function<bool()>& done, double maxSeconds) {
    const double until = world.time().realtimeSinceStartup + maxSeconds;
    for (;;) {
      if (done()) return FramesEnd::Done;
      const double now = world.time().realtimeSinceStartup;
      if (limited && now >= options.seconds - 1e-9) return FramesEnd::Stopped;
      if (now >= until) return FramesEnd::OutOfTime;
      if (runner.Run(frame) == 0) return FramesEnd::Stopped;
    }
  };
  const int played = RunAutopilot(world, run, settings);
  ok = WriteScreenshot(runner, options);
  return played;
}

namespace {

class Session final : public WindowSession {
 public:
  explicit Session(std::unique_ptr<engine::window::WindowRunner> runner) : runner_(std::move(runner)) {}
  engine::World& world() override { return runner_->world(); }
  std::uint64_t Run(const Options& options, bool& ok) override { return RunWindow(*runner_, options, ok); }
  int RunAutopilot(const Options& options, const AutopilotSettings& settings, bool& ok) override {
    return RunWindowAutopilot(*runner_, options, settings, ok);
  }

 private:
  std::unique_ptr<engine::window::WindowRunner> runner_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) WindowSession* OutpostOpenWindowSession(
    const Options& options) {
  auto runner = OpenWindow(options);
  return runner ? new Session(std::move(runner)) : nullptr;
}
