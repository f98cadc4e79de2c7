#pragma once
// The one way game code asks for ads. Contract towards callers:
// - an interstitial request's close action runs exactly once: before the call returns when no ad
//   is shown (ads removed, the interval gate closed, none loaded), otherwise when the ad ends;
// - a rewarded request's success action runs at most once, 0.25 s of real time after the reward of
//   a shown ad, and never when no ad was ready; callers must not wait for it;
// - a missing callback is skipped.
#include <functional>
#include <string>

class AdsUtility {
 public:
  AdsUtility() = delete;
  using Action = std::function<void()>;
  using CmpCompleted = std::function<void(bool hasError, const std::string& message)>;

  static inline bool adsEnabled = true;

  static void Initiate(bool removeAds);
  static void ShowInterstitialAds(const std::string& position, Action ClosedAction);
  static void ShowRewardedAds(const std::string& position, Action SucceededAction);
  static bool ShowAppOpenAds();
  static void SetBannerVisibility(bool flag);
  static void SetRemovedAds(bool flag);
  static bool IsRewardedAdsReady();
  static bool IsAppOpenAdsReady();
  static void LockAppOpenAds();
  static void UnlockAppOpenAds();
  static float GetBannerHeightInPixels(bool& bannerSizeReady);
  static bool IsGDPRRegion();
  static void LoadAndShowCMPFlow(CmpCompleted OnCompleted);
};
