#pragma once
// What the game asks of the device: its id, the network, the screen, the UTC clock and the time
// since start-up. Every value can be set by tests (or a tool) and stays set until Reset.
#include <chrono>
#include <functional>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

using UtcTime = std::chrono::system_clock::time_point;
// The earliest date-time the game uses ("never"). Differences against it are taken in seconds as
// doubles, so they never overflow the clock's integer ticks.
inline constexpr UtcTime kEarliestUtcTime = UtcTime::min();
// now - then in seconds, safe with kEarliestUtcTime on either side.
double SecondsBetween(UtcTime then, UtcTime now);
// "2024-05-01T13:45:07Z"; kEarliestUtcTime reads as "never".
std::string FormatUtc(UtcTime time);

class Device {
 public:
  // A stable id, made once per data folder by whoever starts the program (SetUniqueId); a fixed
  // default otherwise.
  static const std::string& UniqueId();
  static NetworkReachability InternetReachability();
  static int ScreenWidth();
  static int ScreenHeight();
  static float Dpi();  // 0 when unknown
  // The UTC date-time at the world clock's zero plus the world clock's reading (the wall clock at
  // first use unless set), or the injected clock.
  static UtcTime UtcNow();
  // Real seconds since start-up: the current world's clock.
  static double TimeSinceStartup();

  static void SetUniqueId(std::string id);
  static void SetInternetReachability(NetworkReachability reachability);
  static void SetScreen(int width, int height, float dpi);
  static void SetUtcOrigin(UtcTime originAtClockZero);
  // Replaces the computation above; null goes back to it.
  static void SetUtcClock(std::function<UtcTime()> clock);
  // Back to the defaults: reachable over the local network, 1080 x 1920 at 420 dpi, the
  // wall-clock origin.
  static void Reset();
};

}  // namespace engine
