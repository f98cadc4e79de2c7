#pragma once
// Time as game code reads it, for the current world.
#include <cstdint>

namespace engine {

// A source of real time in seconds. Virtual in tests and headless runs, the wall clock otherwise.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;
};

class VirtualClock final : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

class SteadyClock final : public Clock {
 public:
  SteadyClock();
  double Now() const override;

 private:
  double start_;
};

struct TimeState {
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  float timeScale = 1;
  float deltaTime = 0;          // scaled; 0 at time scale 0
  float unscaledDeltaTime = 0;  // real frame time
  double time = 0;              // game time: sum of scaled frame times
  double unscaledTime = 0;      // real time since the first frame
  double realtimeSinceStartup = 0;
  std::uint64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;
};

// Static views of the current world's time.
class Time {
 public:
  static float DeltaTime();  // inside a physics step: the fixed step
  static float UnscaledDeltaTime();
  static float FixedDeltaTime() { return TimeState::kFixedDeltaTime; }
  static float TimeScale();
  static void SetTimeScale(float scale);  // negative values are clamped to 0
  static double GameTime();
  static double UnscaledTime();
  static double RealtimeSinceStartup();
  static std::uint64_t FrameCount();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine
