#pragma once
// Notifications about ad state raised by the ads manager, for whoever wants to follow it. Each
// notifier raises its event only when the event has handlers.
#include "engine/core/event.h"

class AdsEventManager {
 public:
  AdsEventManager() = delete;

  static inline engine::Event<float> OnBannerResized;
  static inline engine::Event<> OnAppOpenAdReadyToShow;
  static inline engine::Event<> OnAppOpenAdClosed;
  static inline engine::Event<> OnInterstitialAdRecordImpression;
  static inline engine::Event<> OnRewardedAdRecordImpression;
  static inline engine::Event<> OnRewardedAdRewardedAdSucceeded;
  static inline engine::Event<bool> OnRewardedAdStateChanged;
  static inline engine::Event<> OnRewardedAdsNotReadyCauseNoInternet;
  static inline engine::Event<> OnRewardedAdsNotReadyCauseLoading;

  static void NotifyEventBannerResized(float height) { RaiseIfHandled(OnBannerResized, height); }
  static void NotifyEventAppOpenAdReadyToShow() { RaiseIfHandled(OnAppOpenAdReadyToShow); }
  static void NotifyEventAppOpenAdClosed() { RaiseIfHandled(OnAppOpenAdClosed); }
  static void NotifyEventInterstitialAdRecordImpression() {
    RaiseIfHandled(OnInterstitialAdRecordImpression);
  }
  static void NotifyEventRewardedAdRecordImpression() { RaiseIfHandled(OnRewardedAdRecordImpression); }
  static void NotifyEventRewardedAdSucceeded() { RaiseIfHandled(OnRewardedAdRewardedAdSucceeded); }
  static void NotifyEventRewardedAdStateChanged(bool ready) {
    RaiseIfHandled(OnRewardedAdStateChanged, ready);
  }
  static void NotifyEventRewardedAdsNotReadyCauseInternetNotReachable() {
    RaiseIfHandled(OnRewardedAdsNotReadyCauseNoInternet);
  }
  static void NotifyEventRewardedAdsNotReadyCauseLoading() {
    RaiseIfHandled(OnRewardedAdsNotReadyCauseLoading);
  }

 private:
  template <class... Args, class... Values>
  static void RaiseIfHandled(engine::Event<Args...>& event, Values... values) {
    if (event.HasHandlers()) event.Raise(values...);
  }
};
