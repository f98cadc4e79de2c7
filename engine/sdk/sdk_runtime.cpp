/*
 * Delays callbacks and hands them to the World's queue once they are due. Deliver keeps the
 * pending list sorted by due time, then by order of request, and Input relies on that to take the
 * due ones from the front.
 */
#include "engine/sdk/sdk_runtime.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace engine::sdk {

std::string_view ReachabilityName(Reachability r) {
  switch (r) {
    case Reachability::NotReachable:
      return "NotReachable";
    case Reachability::ViaCarrier:
      return "ReachableViaCarrier";
    case Reachability::ViaLocalArea:
      return "ReachableViaLocalNetwork";
  }
  return "Unknown";
}

SdkRuntime::SdkRuntime(World& world) : world_(world) {}

void SdkRuntime::Deliver(double seconds, std::function<void()> work) {
  if (!(seconds > 0)) seconds = 0;  // NaN and negatives mean "as soon as possible"
  Pending p{Now() + seconds, nextSequence_++, std::move(work)};
  // Sequence numbers grow with each call, so of two items due at the same moment the one requested
  // first runs first.
  auto at = std::upper_bound(pending_.begin(), pending_.end(), p, [](const Pending& a, const Pending& b) {
    return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
  });
  pending_.insert(at, std::move(p));
}

void SdkRuntime::Input() {
  // Runs before the frame's main-loop queue: due work posted here is delivered this frame.
  const double now = Now() + 1e-9;
  // Counting stops at the first item not yet due; the tiny margin in now absorbs rounding in the
  // sums.
  std::size_t n = 0;
  while (n < pending_.size() && pending_[n].due <= now) ++n;
  if (n == 0) return;
  for (std::size_t i = 0; i < n; ++i) world_.Post(std::move(pending_[i].work));
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace engine::sdk
