#pragma once
// What the SDK stand-ins share: the queue that hands their completions and notifications to the
// main loop after a latency in real seconds, and views of the device state they consult
// (reachability, screen, UTC clock), which live in engine::Device.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/device/device.h"

namespace engine::sdk {

using Reachability = NetworkReachability;
std::string_view ReachabilityName(Reachability r);

class SdkRuntime final : public System {
 public:
  explicit SdkRuntime(World& world);

  // --- Device state (engine::Device)
  void SetReachability(Reachability r) { Device::SetInternetReachability(r); }
  Reachability GetReachability() const { return Device::InternetReachability(); }
  bool Online() const { return GetReachability() != Reachability::NotReachable; }
  // Dots per inch; 0 is allowed and makes every density-independent conversion 0.
  void SetScreenDensity(float dpi) { Device::SetScreen(Device::ScreenWidth(), Device::ScreenHeight(), dpi); }
  float ScreenDensity() const { return Device::Dpi(); }
  void SetScreenWidthPixels(int width) { Device::SetScreen(width, Device::ScreenHeight(), Device::Dpi()); }
  int ScreenWidthPixels() const { return Device::ScreenWidth(); }
  void SetUtcOrigin(UtcTime originAtClockZero) { Device::SetUtcOrigin(originAtClockZero); }
  UtcTime UtcNow() const { return Device::UtcNow(); }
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
  std::vector<Pending> pending_;  // sorted by (due, sequence)
  std::uint64_t nextSequence_ = 1;
};

}  // namespace engine::sdk
