#pragma once
// A world stepped by hand with a fixed frame time, and a log capture that fails the test when an
// error was logged that the test did not expect.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "scratch_data_folder.h"

namespace testing_support {

class TestWorld {
 public:
  // Device state is process-wide: every test world starts from the defaults.
  explicit TestWorld(double frameTime = 1.0 / 60.0) : frameTime_(frameTime), world(&clock) {
    engine::Device::Reset();
  }

  // Runs `frames` frames, each advancing the virtual clock by the frame time.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock.Advance(frameTime_);
      world.RunFrame();
    }
  }
  // Runs frames until `seconds` of real time have passed.
  void StepSeconds(double seconds) {
    int frames = static_cast<int>(seconds / frameTime_ + 0.5);
    Step(frames);
  }
  double frameTime() const { return frameTime_; }

 private:
  double frameTime_;

 public:
  engine::VirtualClock clock;
  engine::World world;
};

// Base fixture: a scratch data folder, a world and a capture; TearDown fails on unexpected errors.
class WorldTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!expectErrors_) {
      for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error) ADD_FAILURE() << "unexpected error logged: " << line.text;
    }
  }
  void ExpectErrors() { expectErrors_ = true; }
  void Step(int frames = 1) { tw.Step(frames); }
  void StepSeconds(double seconds) { tw.StepSeconds(seconds); }
  engine::World& world() { return tw.world; }

  ScratchDataFolder dataFolder;
  engine::LogCapture log;
  TestWorld tw;
  bool expectErrors_ = false;
};

// Records lifecycle calls into a shared list: "name:Hook".
class Recorder {
 public:
  std::vector<std::string> calls;
  void Add(const std::string& who, const char* what) { calls.push_back(who + ":" + what); }
  bool Has(const std::string& entry) const {
    for (const auto& c : calls)
      if (c == entry) return true;
    return false;
  }
};

}  // namespace testing_support
