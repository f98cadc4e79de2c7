/*
 * Keeps one process-wide record of device values, which the setters overwrite and the getters read
 * without querying hardware. Time is computed on request instead, from an injected clock or from a
 * stored origin plus the current world's clock. A setter therefore shows in the next read.
 */
#include "engine/device/device.h"

#include <ctime>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {

struct DeviceState {
  std::string uniqueId = "outpost-device";
  NetworkReachability reachability = NetworkReachability::ViaLocalArea;
  int width = 1080;
  int height = 1920;
  float dpi = 420;
  std::function<UtcTime()> clock;
  bool hasOrigin = false;
  UtcTime origin{};
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

}  // namespace

// The result is signed: 10 s and 12.5 s after the epoch give 2.5, and swapped they give -2.5.
double SecondsBetween(UtcTime then, UtcTime now) {
  using Seconds = std::chrono::duration<double>;
  return std::chrono::duration_cast<Seconds>(now.time_since_epoch()).count() -
         std::chrono::duration_cast<Seconds>(then.time_since_epoch()).count();
}

std::string FormatUtc(UtcTime time) {
  if (time == kEarliestUtcTime) return "never";
  const std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buffer;
}

// Refers to the shared string itself, so a later SetUniqueId or Reset changes what a holder of the
// reference reads.
const std::string& Device::UniqueId() {
  return State().uniqueId;
}
NetworkReachability Device::InternetReachability() {
  return State().reachability;
}
int Device::ScreenWidth() {
  return State().width;
}
int Device::ScreenHeight() {
  return State().height;
}
float Device::Dpi() {
  return State().dpi;
}
UtcTime Device::UtcNow() {
  DeviceState& s = State();
  // An injected clock wins outright: the origin is neither read nor captured while one is set.
  if (s.clock) return s.clock();
  if (!s.hasOrigin) {
    s.origin = std::chrono::system_clock::now();
    s.hasOrigin = true;
  }
  // The wall clock at start-up advanced by the world's clock: virtual in tests and headless runs,
  // so date-time differences follow the frames that were run.
  const double elapsed = World::HasCurrent() ? World::Current().clock().Now() : 0.0;
  // Cast back to the clock's own ticks to fit UtcTime; an origin of 12:00:00 with 90 s elapsed
  // gives 12:01:30.
  return s.origin + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::duration<double>(elapsed));
}
void Device::SetUtcOrigin(UtcTime originAtClockZero) {
  State().origin = originAtClockZero;
  State().hasOrigin = true;
}
double Device::TimeSinceStartup() {
  return World::HasCurrent() ? Time::RealtimeSinceStartup() : 0.0;
}

void Device::SetUniqueId(std::string id) {
  State().uniqueId = std::move(id);
}
void Device::SetInternetReachability(NetworkReachability reachability) {
  State().reachability = reachability;
}
void Device::SetScreen(int width, int height, float dpi) {
  State().width = width;
  State().height = height;
  State().dpi = dpi;
}
void Device::SetUtcClock(std::function<UtcTime()> clock) {
  State().clock = std::move(clock);
}
void Device::Reset() {
  // Also drops the injected clock and the origin, so the next UtcNow captures a fresh one.
  State() = DeviceState{};
}

}  // namespace engine
