#pragma once
// The game's only wrapper around the analytics client. Until the client reports its dependencies
// available every operation does nothing and nothing is queued.
#include <optional>
#include <string>

#include "core/persistent_singleton.h"
#include "engine/core/event.h"

class AnalyticsController : public PersistentSingleton<AnalyticsController> {
 public:
  bool analyticsIsReady = false;
  // Raised once, when the controller becomes ready; a handler added later is never called.
  engine::Event<> OnAnalyticsReady;

  void OnWake() override;

  bool IsReady() const { return analyticsIsReady; }
  void SetUserId(const std::string& userId);
  void SetUserProperty(const std::string& key, const std::string& value);
  bool LogEvent(const std::string& name);
  // An unset position (a placement never recorded) goes out as an unset text.
  void LogEventAdsRevenue(const std::optional<std::string>& position, const std::string& ad_unit,
                          const std::string& ad_network, const std::string& ad_format, double revenue,
                          const std::string& currency);
  void LogEventCraftItem(const std::string& id, bool start, float duration);
  void LogEventLevelComplete(int level, float duration, bool start);
  void LogEventInterstitialAd(const std::string& position);
  void LogEventRewardedAd(const std::string& position);

  template <class B>
  static void Describe(B& b) {
    PersistentSingleton<AnalyticsController>::Describe(b);
  }
};
