/*
 * Forwards each static time call to the state or clock of whichever world is current at that
 * moment, so nothing is cached here and a change of world shows in the next call.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <chrono>

#include "engine/core/world.h"

namespace engine {

double SteadyClock::Now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count() - start_;
}

float Time::DeltaTime() {
  const TimeState& t = World::Current().time();
  return t.inFixedStep ? TimeState::kFixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() {
  return World::Current().time().unscaledDeltaTime;
}
float Time::TimeScale() {
  return World::Current().time().timeScale;
}
void Time::SetTimeScale(float scale) {
  // A NaN also becomes 0: std::max keeps its first argument because 0 < NaN is false.
  World::Current().time().timeScale = std::max(0.0f, scale);
}
double Time::GameTime() {
  return World::Current().time().time;
}
double Time::UnscaledTime() {
  return World::Current().time().unscaledTime;
}
double Time::RealtimeSinceStartup() {
  // Asks the clock itself, not the stored realtimeSinceStartup field.
  return World::Current().clock().Now();
}
std::uint64_t Time::FrameCount() {
  return World::Current().time().frameCount;
}
int Time::TargetFrameRate() {
  return World::Current().time().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
  World::Current().time().targetFrameRate = fps;
}

}  // namespace engine
