#pragma once
// The last placement name per ad format. The facade writes the interstitial and rewarded ones at
// every request, the ads manager's pause hook the app-open one; nothing writes the banner's. The
// ads manager reads them for its analytics reports, where a never-written placement goes out unset.
#include <optional>
#include <string>

class AdsPosition {
 public:
  AdsPosition() = delete;

  static inline std::optional<std::string> positionBanner;
  static inline std::optional<std::string> positionAppOpen;
  static inline std::optional<std::string> positionInterstitial;
  static inline std::optional<std::string> positionRewarded;
};
