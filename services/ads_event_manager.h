/*
 * Passes ad state changes from the ads manager to listeners that need not know it. Each change has
 * a static event to subscribe to and a Notify function that raises it, so raising code never
 * handles the event objects itself. As the events are static, a subscription is not tied to any
 * instance of the manager.
 */
#pragma once
// Notifications about ad state raised by the ads manager, for whoever wants to follow it. An event
// without handlers is raised to no one.
#include "engine/core/event.h"

class AdsEventManager {
 public:
  AdsEventManager() = delete;

  // Carries the height in pixels. It is raised before the banner exists and again on creation, so
  // handlers must accept repeats.
  static inline engine::Event<float> OnBannerResized;
  // Raised once the SDK has been asked to show the ad. If display then fails, OnAppOpenAdClosed
  // still follows.
  static inline engine::Event<> OnAppOpenAdReadyToShow;
  static inline engine::Event<> OnAppOpenAdClosed;
  static inline engine::Event<> OnInterstitialAdRecordImpression;
  static inline engine::Event<> OnRewardedAdRecordImpression;
  static inline engine::Event<> OnRewardedAdRewardedAdSucceeded;
  // True after a rewarded ad has loaded, false once it has been sent to the screen.
  static inline engine::Event<bool> OnRewardedAdStateChanged;
  static inline engine::Event<> OnRewardedAdsNotReadyCauseNoInternet;
  static inline engine::Event<> OnRewardedAdsNotReadyCauseLoading;

  static void NotifyEventBannerResized(float height) { OnBannerResized.Raise(height); }
  static void NotifyEventAppOpenAdReadyToShow() { OnAppOpenAdReadyToShow.Raise(); }
  static void NotifyEventAppOpenAdClosed() { OnAppOpenAdClosed.Raise(); }
  static void NotifyEventInterstitialAdRecordImpression() { OnInterstitialAdRecordImpression.Raise(); }
  static void NotifyEventRewardedAdRecordImpression() { OnRewardedAdRecordImpression.Raise(); }
  static void NotifyEventRewardedAdSucceeded() { OnRewardedAdRewardedAdSucceeded.Raise(); }
  static void NotifyEventRewardedAdStateChanged(bool ready) { OnRewardedAdStateChanged.Raise(ready); }
  static void NotifyEventRewardedAdsNotReadyCauseInternetNotReachable() {
    OnRewardedAdsNotReadyCauseNoInternet.Raise();
  }
  static void NotifyEventRewardedAdsNotReadyCauseLoading() { OnRewardedAdsNotReadyCauseLoading.Raise(); }
};
