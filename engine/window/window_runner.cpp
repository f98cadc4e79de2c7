/*
 * Steps a world frame by frame in a window, on a real or a virtual clock. Run repeats Frame, which
 * takes events, runs the world, draws and presents, and Run then sleeps to keep the pace on the
 * real clock.
 */
#include "engine/window/window_runner.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/input/input.h"

namespace engine::window {

namespace {

std::unique_ptr<Clock> MakeClock(bool real) {
  if (real) return std::make_unique<SteadyClock>();
  return std::make_unique<VirtualClock>();
}

}  // namespace

// Members are built in header order, clock first, since virtual_ and world_ point to it. The
// renderer is destroyed before the window, while the OpenGL context still exists.
WindowRunner::WindowRunner(const WindowOptions& options, int frameRate, bool realClock)
    : clock_(MakeClock(realClock)),
      virtual_(realClock ? nullptr : static_cast<VirtualClock*>(clock_.get())),
      window_(Window::Open(options)),
      world_(clock_.get()) {
  SetFrameRate(frameRate);
  if (window_) rendererReady_ = renderer_.Init();
}

WindowRunner::~WindowRunner() = default;

// At least 1, because the frame time is one divided by this.
void WindowRunner::SetFrameRate(int frameRate) {
  frameRate_ = std::clamp(frameRate, 1, 1000);
}

bool WindowRunner::Frame() {
  if (!Ok()) return false;
  if (!window_->PumpEvents()) return false;
  auto& input = world_.GetSystem<InputSystem>();
  if (!input.Source()) input.SetSource(window_->MakeInputSource());
  // Advanced before RunFrame, so the world sees the new time.
  if (virtual_) virtual_->Advance(1.0 / frameRate_);
  world_.RunFrame();
  if (world_.HasQuit()) return false;
  Draw();
  window_->Present();
  return !window_->CloseRequested();
}

void WindowRunner::Draw() {
  // The banner's strip follows the ad SDK: the screen makes room for it while it shows.
  window_->SetBannerBand(SceneRenderer::BannerBandOf(world_));
  renderer_.Draw(world_, window_->ScreenViewport(), window_->DrawableWidth(), window_->DrawableHeight(),
                 window_->BandViewport());
}

std::uint64_t WindowRunner::Run(double seconds) {
  if (!Ok()) return 0;
  using Steady = std::chrono::steady_clock;
  const double start = clock_->Now();
  std::uint64_t frames = 0;
  auto next = Steady::now();
  // The small slack absorbs rounding: sixty steps of 1/60 may add up to just under 1, which would
  // otherwise cost an extra frame.
  while (seconds < 0 || clock_->Now() - start < seconds - 1e-9) {
    if (!Frame()) break;
    ++frames;
    if (virtual_) continue;
    // The game's own target frame rate wins over the program's.
    const int target = world_.time().targetFrameRate > 0 ? world_.time().targetFrameRate : frameRate_;
    next += std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / target));
    const auto now = Steady::now();
    if (next > now) {
      std::this_thread::sleep_until(next);
    } else if (now - next > std::chrono::milliseconds(100)) {
      next = now;  // far behind (a slow frame, the window dragged): start the pace again from here
    }
  }
  return frames;
}

Pixels WindowRunner::Capture() {
  if (!Ok()) return {};
  // Drawn again because swapping leaves the back buffer's contents undefined.
  Draw();
  return window_->ReadFrame();
}

bool WindowRunner::SaveScreenshot(const std::string& path) {
  return Capture().WritePng(path);
}

}  // namespace engine::window
