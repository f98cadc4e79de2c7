/*
 * Steps a world and its virtual clock together, one fixed frame at a time, until the count is
 * reached or the world has quit.
 */
#include "engine/core/headless_runner.h"

#include <algorithm>

namespace engine {

void HeadlessRunner::SetFrameRate(int frameRate) {
  frameRate_ = std::clamp(frameRate, 1, 1000);
}

void HeadlessRunner::RunFrames(std::uint64_t frames) {
  for (std::uint64_t i = 0; i < frames && !world_.HasQuit(); ++i) {
    clock_.Advance(FrameTime());
    world_.RunFrame();
  }
}

std::uint64_t HeadlessRunner::RunSeconds(double seconds) {
  // Adding 0.5 rounds to the nearest frame: 0.02 s at 60 is 1.2, so 1.
  const auto frames = static_cast<std::uint64_t>(std::max(0.0, seconds) * frameRate_ + 0.5);
  RunFrames(frames);
  return frames;
}

}  // namespace engine
