/*
 * Passes user data and events on to the engine's AnalyticsClient, but only after the client has
 * reported its dependencies available. OnWake starts that check, and its callback sets
 * analyticsIsReady and then raises OnAnalyticsReady. The sending methods share that flag: each
 * tests it first and returns without touching the client while it is false.
 */
#include "services/analytics_controller.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/sdk/analytics_client.h"

OUTPOST_REGISTER_COMPONENT(AnalyticsController);

using engine::sdk::AnalyticsClient;
using engine::sdk::DependencyStatus;
using engine::sdk::EventParameter;

namespace {
AnalyticsClient& Client() {
  return engine::World::Current().GetSystem<AnalyticsClient>();
}
}  // namespace

void AnalyticsController::OnWake() {
  PersistentSingleton<AnalyticsController>::OnWake();
  // The base OnWake can leave this object marked for destruction; stopping here keeps such a copy
  // from starting a dependency check of its own.
  if (gameObject().IsDestroyRequested()) return;
  // The answer may come after this controller is gone (a quit mid-check): reach it by reference.
  engine::Ref<AnalyticsController> self = this;
  Client().CheckAndFixDependencies([self](DependencyStatus status) {
    AnalyticsController* controller = self.Get();
    if (!controller) return;
    // Any other status leaves the flag false and the event unraised. This controller does not ask
    // again, so analytics then stays off.
    if (status != DependencyStatus::Available) {
      engine::Log::Error("Could not resolve all analytics dependencies: " +
                         std::string(engine::sdk::DependencyStatusName(status)));
      return;
    }
    // The flag goes up before the event: a handler may send at once, as ServicesBootstrap does
    // with SetUserId, and that call would be dropped if the flag were still false.
    controller->analyticsIsReady = true;
    controller->OnAnalyticsReady.Raise();
  });
}

void AnalyticsController::SetUserId(const std::string& userId) {
  if (!analyticsIsReady) return;
  Client().SetUserId(userId);
}

void AnalyticsController::SetUserProperty(const std::string& key, const std::string& value) {
  if (!analyticsIsReady) return;
  Client().SetUserProperty(key, value);
}

bool AnalyticsController::LogEvent(const std::string& name) {
  if (!analyticsIsReady) return false;
  Client().LogEvent(name);
  // True means only that the event was handed to the client, not that it was delivered.
  return analyticsIsReady;
}

// The four text arguments after position and the number share one type, so a swapped pair still
// compiles. Here ad_network comes before ad_format, the reverse of the list sent below.
void AnalyticsController::LogEventAdsRevenue(const std::optional<std::string>& position,
                                             const std::string& ad_unit, const std::string& ad_network,
                                             const std::string& ad_format, double revenue,
                                             const std::string& currency) {
  if (!analyticsIsReady) return;
  Client().LogEvent(
      "ad_paid",
      {EventParameter::Text("position", position), EventParameter::Text("ad_unit", ad_unit),
       EventParameter::Text("ad_format", ad_format), EventParameter::Text("ad_network", ad_network),
       EventParameter::Text("currency", currency), EventParameter::Number("value", revenue)});
}

void AnalyticsController::LogEventCraftItem(const std::string& id, bool start, float duration) {
  if (!analyticsIsReady) return;
  Client().LogEvent("cratf_item", {EventParameter::Text("id", id),
                                   EventParameter::Text("action", start ? "start" : "finish"),
                                   EventParameter::Number("duration", duration)});
}

// Serves both ends of a level: (3, 0, true) sends level "3" as text with action "start", and false
// sends "finish".
void AnalyticsController::LogEventLevelComplete(int level, float duration, bool start) {
  if (!analyticsIsReady) return;
  Client().LogEvent("level_completed", {EventParameter::Text("level", std::to_string(level)),
                                        EventParameter::Text("action", start ? "start" : "finish"),
                                        EventParameter::Number("duration", duration)});
}

void AnalyticsController::LogEventInterstitialAd(const std::string& position) {
  if (!analyticsIsReady) return;
  Client().LogEvent("ad_impression_interstitial", {EventParameter::Text("position", position)});
}

void AnalyticsController::LogEventRewardedAd(const std::string& position) {
  if (!analyticsIsReady) return;
  Client().LogEvent("ad_impression_rewarded", {EventParameter::Text("position", position)});
}
