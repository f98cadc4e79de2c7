#pragma once
// Runs a world without a window: frames at a fixed frame rate on a virtual clock, as fast as the
// machine allows. The same script gives the same run every time.
#include <cstdint>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

class HeadlessRunner {
 public:
  explicit HeadlessRunner(int frameRate = 60) { SetFrameRate(frameRate); }

  // Frame rates outside 1..1000 are clamped.
  void SetFrameRate(int frameRate);
  int FrameRate() const { return frameRate_; }
  double FrameTime() const { return 1.0 / frameRate_; }

  void RunFrames(std::uint64_t frames);
  // Runs whole frames until `seconds` of virtual real time have passed; returns the frames run.
  std::uint64_t RunSeconds(double seconds);
  // Runs frames until `done` holds or `maxSeconds` pass; true when `done` held.
  template <class F>
  bool RunUntil(F&& done, double maxSeconds) {
    const auto limit = static_cast<std::uint64_t>(maxSeconds * frameRate_ + 0.5);
    for (std::uint64_t i = 0; i < limit; ++i) {
      if (done()) return true;
      RunFrames(1);
    }
    return done();
  }

  VirtualClock& clock() { return clock_; }
  World& world() { return world_; }

 private:
  int frameRate_ = 60;
  VirtualClock clock_;
  World world_{&clock_};
};

}  // namespace engine
