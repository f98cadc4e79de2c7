/*
 * Runs the life of four ad formats on top of the mediation SDK. Initialize reads the settings and
 * starts the SDK, whose initialised notification subscribes the handlers and requests the first
 * ads. From then on each full-screen format loops: load, show, then reload from the hidden or
 * display-failed handler, with a growing wait after failed loads. Three pieces of shared state
 * decide what may appear: removedAds, the interstitial interval gate doneAdsInterval, and the
 * counter blockAppOpenAd. Delays are routines owned by the component.
 */
#include "services/ad_mediation_manager.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/sdk/ad_settings.h"
#include "services/ad_load_retry.h"
#include "services/ads_event_manager.h"
#include "services/ads_position.h"
#include "services/analytics_controller.h"
#include "services/remote_config_controller.h"

OUTPOST_REGISTER_COMPONENT(AdMediationManager);

using engine::sdk::AdError;
using engine::sdk::AdInfo;
using engine::sdk::BannerPosition;
using engine::sdk::Reward;
using engine::sdk::SdkConfiguration;

namespace {

// The manager's routines: `self` stays valid because a routine dies with its component.
engine::Routine WaitAdsStartDelay(AdMediationManager* self) {
  // Keeps the interstitial gate closed for the first ten real seconds, so requests made just after
  // the start only run their close action.
  self->doneAdsInterval = false;
  co_await engine::WaitRealSeconds(10);
  self->doneAdsInterval = true;
}

// Only reopens the gate. Closing it is the job of CloseIntervalGate, which starts this routine.
engine::Routine WaitInterstitalAdsInterval(AdMediationManager* self, float interval) {
  co_await engine::WaitRealSeconds(interval);
  self->doneAdsInterval = true;
}

engine::Routine LoadInterstitialAdDelay(AdMediationManager* self, float delay) {
  co_await engine::WaitRealSeconds(delay);
  self->LoadInterstitialAd();
}

engine::Routine LoadRewardedAdDelay(AdMediationManager* self, float delay) {
  co_await engine::WaitRealSeconds(delay);
  // The handle is cleared before loading because the wait is over. Otherwise ShowRewardedAd would
  // take it for a pending wait and try to stop this routine.
  self->loadRewardedAdsDelayRoutine.Reset();
  self->LoadRewardedAd();
}

engine::Routine LoadAppOpenAdDelay(AdMediationManager* self, float delay) {
  co_await engine::WaitRealSeconds(delay);
  self->LoadAppOpenAd();
}

engine::Routine InvokeRewardedAdsSucceeded_Delayed(AdMediationManager* self) {
  co_await engine::WaitRealSeconds(0.25f);
  // Taken out before it runs: a success action that asks for the next ad keeps that ad's action.
  AdMediationManager::Action action = std::exchange(self->RewardedAd_SucceededAction, nullptr);
  // A rewarded request may come without an action, and calling an empty std::function would throw.
  if (action) action();
}

// Gives back one block after five seconds of game time, unlike the ad waits in this file, which
// count real time.
engine::Routine UnlockAppOpenAdsDelayed(AdMediationManager* self) {
  co_await engine::WaitGameSeconds(5);
  self->blockAppOpenAd -= 1;
}

engine::Routine CreateBannerAdDelayed(AdMediationManager* self, float delay) {
  co_await engine::WaitRealSeconds(delay);
  self->CreateBannerAd();
}

}  // namespace

engine::sdk::AdSdk& AdMediationManager::Sdk() const {
  return world().GetSystem<engine::sdk::AdSdk>();
}

// The slot is emptied before the action runs, so an action that requests another ad can store a
// new one there without having it wiped. It also means a second call finds nothing to run.
void AdMediationManager::RunAndClear(Action& slot) {
  Action action = std::exchange(slot, nullptr);
  if (action) action();
}

// Leaving the app sets the placement name that a later app-open revenue report will carry. Coming
// back tries to show the ad; ShowAppOpenAd does its own checks, so nothing happens when one fails.
void AdMediationManager::OnPause(bool paused) {
  if (paused) {
    AdsPosition::positionAppOpen = "app_paused";
  } else {
    ShowAppOpenAd();
  }
}

// --- Start

void AdMediationManager::Initialize() {
  // The flag is static, so a second call, even on another instance, neither subscribes again nor
  // restarts the SDK.
  if (adSdkStarted) return;
  adSdkStarted = true;

  const engine::sdk::AdSettings settings = engine::sdk::AdSettings::Load();
  adSdkKey = settings.sdkKey;
  ad_id_interstitial = settings.interstitialUnitId;
  ad_id_rewarded = settings.rewardedUnitId;
  ad_id_banner = settings.bannerUnitId;
  ad_id_appopen = settings.appOpenUnitId;

  engine::sdk::AdSdk& sdk = Sdk();
  // Subscribed before Start so that the notification cannot arrive with nobody listening.
  sdk.OnInitialized.Add(this, &AdMediationManager::OnSdkInitialized);
  sdk.SetSdkKey(adSdkKey);
  sdk.Start();
  StartRoutine(WaitAdsStartDelay(this));
}

void AdMediationManager::OnSdkInitialized(const SdkConfiguration& configuration) {
  engine::Log::Info("Ad SDK initialised after " + std::to_string(engine::Time::RealtimeSinceStartup()) +
                    " s.");
  // From here the formats start at staggered times: app-open and rewarded ads are requested at
  // once, the banner is created after 0.5 s and the first interstitial is requested after 1 s.
  isInitialized = true;
  InitializeAppOpenAds();
  InitializeBannerAds();
  InitializeInterstitialAds();
  InitializeRewardedAds();
  engine::Log::Warning("Consent flow user geography: " + std::string(engine::sdk::ConsentGeographyName(
                                                             configuration.consentFlowUserGeography)));
}

// Blocks interstitials now and schedules the reopening: an interval of 30 keeps them away for 30
// real seconds.
void AdMediationManager::CloseIntervalGate(float interval) {
  doneAdsInterval = false;
  StartRoutine(WaitInterstitalAdsInterval(this, interval));
}

// The interval is used for this one closing and is not stored. Closings after a shown ad take
// their length from RemoteConfigController.
void AdMediationManager::SetAdsInterval(float interval) {
  CloseIntervalGate(interval);
}

// Affects interstitials, the banner and app-open ads; rewarded ads do not look at this flag.
// Clearing it does not bring the banner back by itself, since isShowingBanner stays false until
// SetBannerAdVisibility(true).
void AdMediationManager::SetRemovedAds(bool flag) {
  if (flag == removedAds) return;
  removedAds = flag;
  if (flag) {
    isShowingBanner = false;
    UpdateBannerAdVisibility();
  }
}

// Blocks are counted, so independent callers can overlap and each must release its own. After two
// blocks, one release leaves the count at 1 and app-open ads stay off.
void AdMediationManager::BlockAppOpenAds() {
  blockAppOpenAd += 1;
}

// The release is not immediate: the count drops only when the delayed routine finishes.
void AdMediationManager::UnlockAppOpenAds() {
  StartRoutine(UnlockAppOpenAdsDelayed(this));
}

void AdMediationManager::ImpressionSuccessEvent(const std::optional<AdInfo>& adInfo,
                                                const std::string& format,
                                                const std::optional<std::string>& position) {
  // Without ad details there is no revenue to report, so the event is dropped.
  if (!adInfo) return;
  AnalyticsController::Instance()->LogEventAdsRevenue(position, adInfo->adUnitId, adInfo->networkName, format,
                                                      adInfo->revenue, "usd");
}

// --- Interstitial ads

void AdMediationManager::InitializeInterstitialAds() {
  // All handlers are attached before the first load is scheduled, so its outcome cannot be missed.
  engine::sdk::FullscreenAds& ads = Sdk().interstitial();
  ads.OnLoaded.Add(this, &AdMediationManager::OnInterstitialLoaded);
  ads.OnLoadFailed.Add(this, &AdMediationManager::OnInterstitialLoadFailed);
  ads.OnDisplayFailed.Add(this, &AdMediationManager::OnInterstitialDisplayFailed);
  ads.OnHidden.Add(this, &AdMediationManager::OnInterstitialHidden);
  ads.OnDisplayed.Add(this, &AdMediationManager::OnInterstitialDisplayed);
  ads.OnClicked.Add(this, &AdMediationManager::OnInterstitialClicked);
  ads.OnRevenuePaid.Add(this, &AdMediationManager::OnInterstitialRevenuePaid);
  StartRoutine(LoadInterstitialAdDelay(this, 1));
}

void AdMediationManager::LoadInterstitialAd() {
  Sdk().interstitial().Load(ad_id_interstitial);
}

bool AdMediationManager::IsInterstitialLoaded() {
  return Sdk().interstitial().IsReady(ad_id_interstitial);
}

void AdMediationManager::OnInterstitialLoaded(const std::string&, const AdInfo&) {
  // A successful load ends the failure streak, so the next failure starts again from 2 seconds
  // before the bounds are applied.
  interstitialRetryAttempt = 0;
  engine::Log::Warning("Interstitial ad loaded.");
}

void AdMediationManager::OnInterstitialLoadFailed(const std::string&, const AdError&) {
  // Counted before the delay is worked out, so the first failure gives 2 s and the third 8 s. The
  // configured bounds then apply: with a minimum of 5 and a maximum of 60, the first would wait 5
  // s and a sixth, at 64, would wait 60 s.
  interstitialRetryAttempt += 1;
  float delay =
      AdLoadRetryDelay(interstitialRetryAttempt, RemoteConfigController::interstitialAd_MinReloadFailedDelay,
                       RemoteConfigController::interstitialAd_MaxReloadFailedDelay);
  StartRoutine(LoadInterstitialAdDelay(this, delay));
}

void AdMediationManager::OnInterstitialRevenuePaid(const std::string&, const std::optional<AdInfo>& info) {
  ImpressionSuccessEvent(info, "interstitial", AdsPosition::positionInterstitial);
  blockAppOpenAd += 1;
  AdsEventManager::NotifyEventInterstitialAdRecordImpression();
}

void AdMediationManager::OnInterstitialHidden(const std::string&, const AdInfo&) {
  // The caller's action runs first, while the gate is still closed from the moment the ad was
  // shown.
  RunAndClear(InterstitialAd_CloseAction);
  LoadInterstitialAd();
  // The interval is measured from the closing of the ad, so a long ad does not use up the pause
  // that follows it.
  CloseIntervalGate(RemoteConfigController::interstitialAd_Interval);
  UnlockAppOpenAds();
  // The placement becomes part of the event name: "level_end" is logged as "inter_level_end".
  AnalyticsController::Instance()->LogEvent("inter_" + AdsPosition::positionInterstitial.value_or(""));
}

// The caller still gets its close action, so its flow goes on without the ad. Restarting the
// interval matters here: ShowInterstitialAd has already closed the gate, and without the timer
// started here nothing tied to this ad would open it again.
void AdMediationManager::OnInterstitialDisplayFailed(const std::string&, const AdError&, const AdInfo&) {
  RunAndClear(InterstitialAd_CloseAction);
  CloseIntervalGate(RemoteConfigController::interstitialAd_Interval);
  LoadInterstitialAd();
}

// Checks run in a fixed order: ads removed, interval, then availability. The position parameter is
// unnamed because reports read the placement from AdsPosition, which has to be set before the
// call.
void AdMediationManager::ShowInterstitialAd(const std::string&, Action ClosedEvent) {
  if (removedAds) {
    if (ClosedEvent) ClosedEvent();
    return;
  }
  if (!doneAdsInterval) {
    if (ClosedEvent) ClosedEvent();
    // Logged only if an ad was ready, so the event counts showings lost to the interval alone and
    // not those that had no ad anyway.
    if (IsInterstitialLoaded()) AnalyticsController::Instance()->LogEvent("ad_failed_interval");
    return;
  }
  if (IsInterstitialLoaded()) {
    // Stored before Show, so the action is in place however soon the hidden or failed handler
    // runs.
    InterstitialAd_CloseAction = std::move(ClosedEvent);
    // Closed without a timer: the gate reopens an interval after the hidden or display-failed
    // handler, not while the ad is on screen.
    doneAdsInterval = false;
    Sdk().interstitial().Show(ad_id_interstitial);
    return;
  }
  if (ClosedEvent) ClosedEvent();
}

// --- Rewarded ads

void AdMediationManager::InitializeRewardedAds() {
  engine::sdk::RewardedAds& ads = Sdk().rewarded();
  ads.OnLoaded.Add(this, &AdMediationManager::OnRewardedLoaded);
  ads.OnLoadFailed.Add(this, &AdMediationManager::OnRewardedLoadFailed);
  ads.OnDisplayFailed.Add(this, &AdMediationManager::OnRewardedDisplayFailed);
  ads.OnDisplayed.Add(this, &AdMediationManager::OnRewardedDisplayed);
  ads.OnClicked.Add(this, &AdMediationManager::OnRewardedClicked);
  ads.OnHidden.Add(this, &AdMediationManager::OnRewardedHidden);
  ads.OnRewardReceived.Add(this, &AdMediationManager::OnRewardedReceivedReward);
  ads.OnRevenuePaid.Add(this, &AdMediationManager::OnRewardedRevenuePaid);
  LoadRewardedAd();
}

void AdMediationManager::LoadRewardedAd() {
  Sdk().rewarded().Load(ad_id_rewarded);
  // Marks a load as under way, which keeps ShowRewardedAd from asking for a second one.
  rewardedAdsRequestState = RewardedAdsRequestState::Requested;
}

bool AdMediationManager::IsRewardedReady() {
  return Sdk().rewarded().IsReady(ad_id_rewarded);
}

void AdMediationManager::OnRewardedLoaded(const std::string&, const AdInfo&) {
  engine::Log::Warning("Rewarded ad loaded.");
  rewardedAdsRequestState = RewardedAdsRequestState::Succeeded;
  rewardedRetryAttempt = 0;
  // Tells listeners that a rewarded ad can be offered; ShowRewardedAd sends the opposite once it
  // has used the ad up.
  AdsEventManager::NotifyEventRewardedAdStateChanged(true);
}

void AdMediationManager::OnRewardedLoadFailed(const std::string&, const AdError&) {
  rewardedAdsRequestState = RewardedAdsRequestState::Failed;
  rewardedRetryAttempt += 1;
  float delay =
      AdLoadRetryDelay(rewardedRetryAttempt, RemoteConfigController::rewardedAd_MinReloadFailedDelay,
                       RemoteConfigController::rewardedAd_MaxReloadFailedDelay);
  // The handle is kept, unlike for the other formats, so that a player's request can cut the wait
  // short.
  loadRewardedAdsDelayRoutine = StartRoutine(LoadRewardedAdDelay(this, delay));
}

void AdMediationManager::OnRewardedDisplayFailed(const std::string&, const AdError&, const AdInfo&) {
  // None lasts only until the next line, where LoadRewardedAd moves the state to Requested. The
  // interval gate needs no repair here, because showing a rewarded ad never closes it.
  rewardedAdsRequestState = RewardedAdsRequestState::None;
  LoadRewardedAd();
}

void AdMediationManager::OnRewardedHidden(const std::string&, const AdInfo&) {
  rewardedAdsRequestState = RewardedAdsRequestState::None;
  LoadRewardedAd();
  // A rewarded ad also holds back interstitials, with its own interval length, so that one does
  // not follow directly on the other.
  CloseIntervalGate(RemoteConfigController::interstitialAdRewarded_Interval);
  UnlockAppOpenAds();
}

void AdMediationManager::OnRewardedReceivedReward(const std::string&, const Reward&, const AdInfo&) {
  // The success action hangs on the reward notification, not on the ad closing, so an ad closed
  // without a reward does not trigger it.
  StartRoutine(InvokeRewardedAdsSucceeded_Delayed(this));
  AnalyticsController::Instance()->LogEvent("reward_" + AdsPosition::positionRewarded.value_or(""));
}

void AdMediationManager::OnRewardedRevenuePaid(const std::string&, const std::optional<AdInfo>& info) {
  ImpressionSuccessEvent(info, "rewarded", AdsPosition::positionRewarded);
  blockAppOpenAd += 1;
  AdsEventManager::NotifyEventRewardedAdRecordImpression();
}

// Three outcomes: a ready ad is shown, an offline device is reported, and otherwise a load is made
// sure of and listeners hear that it is loading. In the last two the success action is discarded,
// not kept for the ad that loads later.
void AdMediationManager::ShowRewardedAd(const std::string&, Action succeededEvent) {
  if (IsRewardedReady()) {
    RewardedAd_SucceededAction = std::move(succeededEvent);
    Sdk().rewarded().Show(ad_id_rewarded);
    AdsEventManager::NotifyEventRewardedAdStateChanged(false);
    return;
  }
  // Returns before touching the pending retry, so a scheduled reload still goes ahead.
  if (!Sdk().runtime().Online()) {
    AdsEventManager::NotifyEventRewardedAdsNotReadyCauseInternetNotReachable();
    return;
  }
  // The player wants an ad now, so the rest of the back-off is skipped. The waiting routine must
  // be stopped, or it would issue a second load when its delay ran out.
  if (!loadRewardedAdsDelayRoutine.IsNone()) {
    StopRoutine(loadRewardedAdsDelayRoutine);
    loadRewardedAdsDelayRoutine.Reset();
  }
  // After a failed load the state is Failed and a load goes out at once; with one already in
  // flight nothing more is requested.
  if (rewardedAdsRequestState != RewardedAdsRequestState::Requested) LoadRewardedAd();
  AdsEventManager::NotifyEventRewardedAdsNotReadyCauseLoading();
}

// --- Banner

void AdMediationManager::InitializeBannerAds() {
  Sdk().banner().OnRevenuePaid.Add(this, &AdMediationManager::OnBannerRevenuePaid);
  // With ads removed no banner is scheduled and no height is measured, so bannerHeight is left as
  // it was.
  if (removedAds) return;
  StartRoutine(CreateBannerAdDelayed(this, 0.5f));
  // Announced ahead of the banner's creation so that layouts can reserve the space; CreateBannerAd
  // measures and announces it again.
  bannerHeight = Dp2Px(Sdk().banner().AdaptiveHeight(-1));
  AdsEventManager::NotifyEventBannerResized(bannerHeight);
}

void AdMediationManager::CreateBannerAd() {
  engine::sdk::Banners& banner = Sdk().banner();
  banner.Create(ad_id_banner, BannerPosition::BottomCenter);
  banner.SetExtraParameter(ad_id_banner, "adaptive_banner", "true");
  banner.UpdatePosition(ad_id_banner, BannerPosition::BottomCenter);
  // Applied after creation because the wishes may have changed during the half-second wait: a
  // banner hidden or removed meanwhile does not stay on screen.
  UpdateBannerAdVisibility();
  banner.SetBackgroundColour(ad_id_banner, 0, 0, 0, 1);
  bannerHeight = Dp2Px(banner.AdaptiveHeight(-1));
  AdsEventManager::NotifyEventBannerResized(bannerHeight);
  engine::Log::Info("Banner created, " + std::to_string(bannerHeight) + " pixels high.");
}

// The one place that shows or hides the banner. It is visible only when it is wanted, ads are not
// removed and no app-open ad is up, so code changing one of these flags must call this afterwards.
void AdMediationManager::UpdateBannerAdVisibility() {
  engine::sdk::Banners& banner = Sdk().banner();
  if (!isShowingBanner || removedAds || isShowingAppOpenAds) {
    banner.Hide(ad_id_banner);
  } else {
    banner.Show(ad_id_banner);
  }
}

void AdMediationManager::SetBannerAdVisibility(bool flag) {
  // Remembers the wish even while something else hides the banner, so it can return when an
  // app-open ad closes.
  isShowingBanner = flag;
  UpdateBannerAdVisibility();
}

float AdMediationManager::GetBannerHeightInPixels(bool& ready) const {
  // A height of zero means that it has not been measured yet, and callers should then ignore the
  // returned value.
  ready = bannerHeight > 0;
  return bannerHeight;
}

float AdMediationManager::Dp2Px(float dp) {
  // A dp is one pixel at 160 dpi, so 50 dp become 100 pixels at a density of 320 and 150 at 480.
  return dp * Sdk().runtime().ScreenDensity() / 160.0f;
}

void AdMediationManager::OnBannerRevenuePaid(const std::string&, const std::optional<AdInfo>& info) {
  ImpressionSuccessEvent(info, "banner", AdsPosition::positionBanner);
}

// --- App-open ads

void AdMediationManager::InitializeAppOpenAds() {
  engine::sdk::FullscreenAds& ads = Sdk().appOpen();
  ads.OnRevenuePaid.Add(this, &AdMediationManager::OnAppOpenRevenuePaid);
  ads.OnDisplayed.Add(this, &AdMediationManager::OnAppOpenDisplayed);
  ads.OnDisplayFailed.Add(this, &AdMediationManager::OnAppOpenDisplayFailed);
  ads.OnHidden.Add(this, &AdMediationManager::OnAppOpenHidden);
  ads.OnLoaded.Add(this, &AdMediationManager::OnAppOpenLoaded);
  ads.OnLoadFailed.Add(this, &AdMediationManager::OnAppOpenLoadFailed);
  LoadAppOpenAd();
}

void AdMediationManager::LoadAppOpenAd() {
  Sdk().appOpen().Load(ad_id_appopen);
}

bool AdMediationManager::IsAppOpenAdAvailable() {
  return Sdk().appOpen().IsReady(ad_id_appopen);
}

// An ad loaded 1 h 59 min ago still counts as fresh; at exactly two hours it no longer does.
bool AdMediationManager::AppOpenAdIsFresh() const {
  if (!appOpenAdLoadTime) return false;
  return Sdk().runtime().UtcNow() - *appOpenAdLoadTime < std::chrono::hours(2);
}

bool AdMediationManager::IsAppOpenReady() {
  // The block count must be exactly zero. The plain flags come first, so the SDK is asked only
  // when they all allow an ad.
  return !removedAds && blockAppOpenAd == 0 && !isShowingAppOpenAds && IsAppOpenAdAvailable() &&
         AppOpenAdIsFresh();
}

// True means that the SDK was asked to show the ad, not that it appeared; a failure arrives later
// in OnAppOpenDisplayFailed.
bool AdMediationManager::ShowAppOpenAd() {
  if (!IsAppOpenReady()) return false;
  Sdk().appOpen().Show(ad_id_appopen);
  AdsEventManager::NotifyEventAppOpenAdReadyToShow();
  return true;
}

void AdMediationManager::OnAppOpenLoaded(const std::string&, const AdInfo&) {
  // Starts the freshness period that AppOpenAdIsFresh measures, counted from loading and not from
  // the request.
  appOpenAdLoadTime = Sdk().runtime().UtcNow();
  engine::Log::Warning("App-open ad loaded.");
}

void AdMediationManager::OnAppOpenLoadFailed(const std::string&, const AdError&) {
  // Uses the same doubling as the other formats, but shares the interstitial delay bounds.
  appOpenRetryAttemp += 1;
  float delay =
      AdLoadRetryDelay(appOpenRetryAttemp, RemoteConfigController::interstitialAd_MinReloadFailedDelay,
                       RemoteConfigController::interstitialAd_MaxReloadFailedDelay);
  StartRoutine(LoadAppOpenAdDelay(this, delay));
}

void AdMediationManager::OnAppOpenDisplayed(const std::string&, const AdInfo&) {
  isShowingAppOpenAds = true;
  // Must follow the flag change, since the visibility check reads it to hide the banner under the
  // ad.
  UpdateBannerAdVisibility();
}

void AdMediationManager::OnAppOpenDisplayFailed(const std::string&, const AdError&, const AdInfo&) {
  LoadAppOpenAd();
  // Listeners were told that the ad was ready to show, so they also get a closed notification when
  // it never appeared.
  AdsEventManager::NotifyEventAppOpenAdClosed();
}

void AdMediationManager::OnAppOpenHidden(const std::string&, const AdInfo&) {
  // Adds a block and releases it five game seconds later, so that returning to the app right after
  // this ad does not open another.
  blockAppOpenAd += 1;
  UnlockAppOpenAds();
  isShowingAppOpenAds = false;
  LoadAppOpenAd();
  // Needs the flag cleared above; run earlier, it would keep the banner hidden.
  UpdateBannerAdVisibility();
  AdsEventManager::NotifyEventAppOpenAdClosed();
}

void AdMediationManager::OnAppOpenRevenuePaid(const std::string&, const std::optional<AdInfo>& info) {
  ImpressionSuccessEvent(info, "app_open", AdsPosition::positionAppOpen);
}
