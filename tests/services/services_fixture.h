/*
 * Runs the service controllers against SDK clients that belong to the test's world, with time
 * advancing as frames are stepped. SetUp has to clear the controllers' statics, because they
 * outlive the world. Most tests then call StartServices, which also records the moment that
 * StepUntilSinceStart counts from, so the order of those two matters. The event readers look at
 * what reached the analytics client, not at what was passed to the controllers.
 */
#pragma once
// A world with scripted SDK stand-ins and the services' process-wide state put back to a fresh
// start, plus readers for what the services reported.
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/storage.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/sdk/analytics_client.h"
#include "engine/sdk/remote_config_client.h"
#include "services/ad_mediation_manager.h"
#include "services/ads_event_manager.h"
#include "services/ads_position.h"
#include "services/ads_utility.h"
#include "services/analytics_controller.h"
#include "services/remote_config_controller.h"
#include "test_world.h"

class ServicesTest : public testing_support::WorldTest {
 public:
  void SetUp() override {
    engine::Settings::DeleteAll();
    AdMediationManager::adSdkStarted = false;
    AdsUtility::adsEnabled = true;
    AdsPosition::positionBanner.reset();
    AdsPosition::positionAppOpen.reset();
    AdsPosition::positionInterstitial.reset();
    AdsPosition::positionRewarded.reset();
    RemoteConfigController::ResetToCodeDefaults();
    analytics().script.writeEventFile = false;
    // One second between the start and the initialised SDK; a test that needs another delay
    // overrides it before starting the services.
    sdk().script.initLatency = 1;
  }

  engine::sdk::AdSdk& sdk() { return world().GetSystem<engine::sdk::AdSdk>(); }
  engine::sdk::AnalyticsClient& analytics() { return world().GetSystem<engine::sdk::AnalyticsClient>(); }
  engine::sdk::RemoteConfigClient& remote() { return world().GetSystem<engine::sdk::RemoteConfigClient>(); }
  AdMediationManager& manager() { return *AdMediationManager::Instance(); }
  double Now() { return tw.clock.Now(); }

  // Analytics ready, then the ads started; returns when the SDK has initialised.
  void StartServices(bool removeAds = false) {
    AnalyticsController::Instance();
    Step();
    // Gives the dependency check time to finish, since events logged before analytics is ready are
    // dropped.
    StepSeconds(0.3);
    // Taken before Initiate, so the SDK's start-up second counts: with StepUntilSinceStart(11),
    // about 10 seconds remain after StartServices returns.
    startedAt_ = Now();
    AdsUtility::Initiate(removeAds);
    while (!manager().Initialized()) Step();
  }
  // Steps until `seconds` after StartServices called Initiate.
  void StepUntilSinceStart(double seconds) {
    while (Now() - startedAt_ < seconds - 1e-9) Step();
  }
  // Reaching the limit ends the loop silently, so a caller has to check the condition itself.
  void StepUntil(const std::function<bool()>& condition, double maxSeconds = 600) {
    double until = Now() + maxSeconds;
    while (!condition() && Now() < until) Step();
  }

  // Seconds (rounded) between the next `gaps` consecutive load requests of a format.
  std::vector<double> LoadGaps(engine::sdk::FullscreenAds& ads, int gaps) {
    // Compares the request counter frame by frame. The first gap runs from this call and not from
    // an earlier request, and rounding hides the frame length: 2.02 becomes 2. After 1000 seconds
    // without a request the list is returned shorter than asked for.
    std::vector<double> seen;
    int requests = ads.LoadRequests();
    double last = Now();
    while (static_cast<int>(seen.size()) < gaps && Now() - last < 1000) {
      Step();
      if (ads.LoadRequests() != requests) {
        requests = ads.LoadRequests();
        seen.push_back(std::round(Now() - last));
        last = Now();
      }
    }
    return seen;
  }

  // Script steps for the case tables.
  void StepPublic(double seconds) { StepSeconds(seconds); }
  void Until(double secondsSinceStart) { StepUntilSinceStart(secondsSinceStart); }
  void ShowAndFinish(const std::string& position) {
    AdsUtility::ShowInterstitialAds(position, nullptr);
    // Six seconds let the ad run and close, so the next step of a table starts with no ad on
    // screen.
    StepSeconds(6);
  }
  void ShowRewardedAndFinish() {
    AdsUtility::ShowRewardedAds("Revive", nullptr);
    StepSeconds(6);
  }

  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& e : analytics().Events()) names.push_back(e.name);
    return names;
  }
  int EventCount(const std::string& name) {
    int n = 0;
    for (const auto& e : analytics().Events()) n += e.name == name;
    return n;
  }

  // Stays 0 until StartServices runs; before that, StepUntilSinceStart measures from the clock's
  // zero.
  double startedAt_ = 0;
};
