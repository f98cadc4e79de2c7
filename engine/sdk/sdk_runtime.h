#pragma once
// What the SDK stand-ins share: the queue that hands their completions and notifications to the
// main loop after a latency in real seconds, and the device state they consult (reachability,
// screen, UTC clock). The device facility feeds the device values; tests set them directly.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine::sdk {

enum class Reachability { NotReachable, ReachableViaCarrier, ReachableViaLocalNetwork };
std::string_view ReachabilityName(Reachability r);

using UtcTime = std::chrono::system_clock::time_point;
// ISO 8601 with whole seconds, e.g. "2024-05-01T10:00:00Z".
std::string FormatUtc(UtcTime t);

class SdkRuntime final : public System {
 public:
  explicit SdkRuntime(World& world);

  // --- Device state
  void SetReachability(Reachability r) { reachability_ = r; }
  Reachability GetReachability() const { return reachability_; }
  bool Online() const { return reachability_ != Reachability::NotReachable; }
  // Dots per inch; 0 is allowed and makes every density-independent conversion 0.
  void SetScreenDensity(float dpi) { dpi_ = dpi; }
  float ScreenDensity() const { return dpi_; }
  void SetScreenWidthPixels(int width) { screenWidth_ = width; }
  int ScreenWidthPixels() const { return screenWidth_; }
  // UTC now = origin + the world's real clock. The origin is the wall clock at creation unless set.
  void SetUtcOrigin(UtcTime originAtClockZero) { utcOrigin_ = originAtClockZero; }
  UtcTime UtcNow() const;
  double Now() const { return world_.clock().Now(); }

  // --- Delivery
  // Runs `work` at the main-loop point of the first frame whose real clock has reached now +
  // `seconds`; never inside the calling function, even with 0. Same-time work keeps its order.
  void Deliver(double seconds, std::function<void()> work);
  std::size_t PendingDeliveries() const { return pending_.size(); }

  void Input() override;
  void Shutdown() override { pending_.clear(); }

 private:
  struct Pending {
    double due;
    std::uint64_t sequence;
    std::function<void()> work;
  };
  World& world_;
  Reachability reachability_ = Reachability::ReachableViaLocalNetwork;
  float dpi_ = 420;
  int screenWidth_ = 1080;
  UtcTime utcOrigin_;
  std::vector<Pending> pending_;  // sorted by (due, sequence)
  std::uint64_t nextSequence_ = 1;
};

}  // namespace engine::sdk
