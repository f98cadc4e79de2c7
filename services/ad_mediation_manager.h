/*
 * Keeps the state behind every ad decision in one long-lived component. Requests enter through the
 * Show methods, which read the flags; SDK notifications enter through the On handlers, which
 * update flags, counters and stored callbacks and start the next load. Initialize has to run
 * first, because it fills in the unit ids that every load and show call uses. Readiness comes
 * later, when OnSdkInitialized has attached the handlers.
 */
#pragma once
// The only component that talks to the ad-mediation SDK. It starts the SDK once per process, then
// loads, shows and reloads the banner and the three full-screen formats on its own. Game code
// reaches it through AdsUtility.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/persistent_singleton.h"
#include "engine/core/routine.h"
#include "engine/sdk/ad_sdk.h"

// The fields are public because the delay routines, which are free functions in the source file,
// write to them directly.
class AdMediationManager : public PersistentSingleton<AdMediationManager> {
 public:
  // Follows the rewarded ad's loading: Requested from the load call, then Succeeded or Failed from
  // its handlers, and briefly None when a shown ad ends or cannot be displayed.
  enum class RewardedAdsRequestState { None = 0, Requested = 1, Succeeded = 2, Failed = 3 };
  using Action = std::function<void()>;
  using UtcTime = engine::UtcTime;

  // The SDK key and the four ad-unit ids come from the ads settings file when the SDK starts; they
  // are configuration, never written to the log.
  static inline std::string adSdkKey;
  static inline std::string ad_id_interstitial;
  static inline std::string ad_id_rewarded;
  static inline std::string ad_id_banner;
  static inline std::string ad_id_appopen;
  // Static like the ids above, so the SDK is started once even if the component is created again.
  static inline bool adSdkStarted = false;

  // Filled just before an interstitial is shown and emptied by RunAndClear when it ends. There is
  // a single slot, so it serves one ad at a time.
  Action InterstitialAd_CloseAction;
  // Filled when a rewarded ad is shown and taken out by the delayed routine that follows the
  // reward.
  Action RewardedAd_SucceededAction;
  // True when enough time has passed for another interstitial. It starts false, so none appears
  // before the start delay is over.
  bool doneAdsInterval = false;
  // Failed loads in a row, used as the exponent of the retry delay; a successful load sets it back
  // to 0.
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  // Set when the SDK reports that it is ready, not when Initialize returns.
  bool isInitialized = false;
  // What the game asked for, not what is on screen: removed ads or an app-open ad can hide the
  // banner while this is true.
  bool isShowingBanner = true;
  // In pixels; 0 until the banner has been measured.
  float bannerHeight = 0;
  bool isShowingAppOpenAds = false;
  // A count, not a flag: app-open ads may show only while it is 0.
  int blockAppOpenAd = 0;
  // Empty until the first app-open ad loads: an ad that never loaded is never fresh.
  std::optional<UtcTime> appOpenAdLoadTime;
  int appOpenRetryAttemp = 0;
  // The waiting rewarded reload, or none when no wait is pending; the routine clears it when its
  // delay ends.
  engine::RoutineHandle loadRewardedAdsDelayRoutine;
  RewardedAdsRequestState rewardedAdsRequestState = RewardedAdsRequestState::None;
  bool removedAds = false;

  void OnPause(bool paused) override;

  // --- Start, interstitial and rewarded ads
  void Initialize();
  bool Initialized() const { return isInitialized; }
  bool IsShowingAppOpenAds() const { return isShowingAppOpenAds; }
  // ClosedEvent may be empty. It can run before this returns, so callers should have their own
  // state ready beforehand.
  void ShowInterstitialAd(const std::string& position, Action ClosedEvent);
  void ShowRewardedAd(const std::string& position, Action succeededEvent);
  bool IsInterstitialLoaded();
  bool IsRewardedReady();
  void SetRemovedAds(bool flag);
  // Closes the interstitial gate at once for the given number of real seconds.
  void SetAdsInterval(float interval);
  void BlockAppOpenAds();
  void UnlockAppOpenAds();
  void LockAppOpenAd() { BlockAppOpenAds(); }
  // Like UnlockAppOpenAds, takes effect only after five seconds of game time.
  void ReleaseAppOpenAd() { UnlockAppOpenAds(); }
  void LoadInterstitialAd();
  void LoadRewardedAd();
  void ImpressionSuccessEvent(const std::optional<engine::sdk::AdInfo>& adInfo, const std::string& format,
                              const std::optional<std::string>& position);

  // --- Banner and app-open ads
  void InitializeBannerAds();
  void CreateBannerAd();
  void UpdateBannerAdVisibility();
  void SetBannerAdVisibility(bool flag);
  float GetBannerHeightInPixels(bool& ready) const;
  float Dp2Px(float dp);
  void InitializeAppOpenAds();
  void LoadAppOpenAd();
  bool IsAppOpenAdAvailable();
  bool ShowAppOpenAd();
  // Checks without showing anything; ShowAppOpenAd applies the same test itself, so calling this
  // first is optional.
  bool IsAppOpenReady();

  // --- SDK notification handlers
  void OnSdkInitialized(const engine::sdk::SdkConfiguration& configuration);
  void OnInterstitialLoaded(const std::string& unit, const engine::sdk::AdInfo& info);
  void OnInterstitialLoadFailed(const std::string& unit, const engine::sdk::AdError& error);
  void OnInterstitialDisplayFailed(const std::string& unit, const engine::sdk::AdError& error,
                                   const engine::sdk::AdInfo& info);
  void OnInterstitialHidden(const std::string& unit, const engine::sdk::AdInfo& info);
  // Empty on purpose of the subscription alone: the event is attached, but nothing depends on it.
  void OnInterstitialDisplayed(const std::string&, const engine::sdk::AdInfo&) {}
  void OnInterstitialClicked(const std::string&, const engine::sdk::AdInfo&) {}
  void OnInterstitialRevenuePaid(const std::string& unit, const std::optional<engine::sdk::AdInfo>& info);
  void OnRewardedLoaded(const std::string& unit, const engine::sdk::AdInfo& info);
  void OnRewardedLoadFailed(const std::string& unit, const engine::sdk::AdError& error);
  void OnRewardedDisplayFailed(const std::string& unit, const engine::sdk::AdError& error,
                               const engine::sdk::AdInfo& info);
  void OnRewardedDisplayed(const std::string&, const engine::sdk::AdInfo&) {}
  void OnRewardedClicked(const std::string&, const engine::sdk::AdInfo&) {}
  void OnRewardedHidden(const std::string& unit, const engine::sdk::AdInfo& info);
  void OnRewardedReceivedReward(const std::string& unit, const engine::sdk::Reward& reward,
                                const engine::sdk::AdInfo& info);
  void OnRewardedRevenuePaid(const std::string& unit, const std::optional<engine::sdk::AdInfo>& info);
  void OnBannerRevenuePaid(const std::string& unit, const std::optional<engine::sdk::AdInfo>& info);
  void OnAppOpenRevenuePaid(const std::string& unit, const std::optional<engine::sdk::AdInfo>& info);
  void OnAppOpenDisplayed(const std::string& unit, const engine::sdk::AdInfo& info);
  void OnAppOpenDisplayFailed(const std::string& unit, const engine::sdk::AdError& error,
                              const engine::sdk::AdInfo& info);
  void OnAppOpenHidden(const std::string& unit, const engine::sdk::AdInfo& info);
  void OnAppOpenLoaded(const std::string& unit, const engine::sdk::AdInfo& info);
  void OnAppOpenLoadFailed(const std::string& unit, const engine::sdk::AdError& error);

  template <class B>
  static void Describe(B& b) {
    // Describes only what the base does; the fields above are run-time state and are not exposed
    // here.
    PersistentSingleton<AdMediationManager>::Describe(b);
  }

 private:
  engine::sdk::AdSdk& Sdk() const;
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void CloseIntervalGate(float interval);
  bool AppOpenAdIsFresh() const;
  // Takes the slot by reference because it has to empty it, not just call what it holds.
  static void RunAndClear(Action& slot);
};
