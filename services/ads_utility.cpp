/*
 * Forwards the game's ad requests to the manager, adding a global switch and the placement names.
 * With adsEnabled off, show requests never reach the manager, and callbacks are answered on the
 * spot so that game flow continues. Consent calls bypass the manager and go straight to the SDK.
 */
#include "services/ads_utility.h"

#include <optional>
#include <utility>

#include "engine/core/world.h"
#include "engine/sdk/ad_sdk.h"
#include "services/ad_mediation_manager.h"
#include "services/ads_position.h"

namespace {
// Dereferences the instance without a check, so the manager must exist before any function that
// uses it is called.
AdMediationManager& Manager() {
  return *AdMediationManager::Instance();
}
engine::sdk::AdSdk& Sdk() {
  return engine::World::Current().GetSystem<engine::sdk::AdSdk>();
}
}  // namespace

void AdsUtility::Initiate(bool removeAds) {
  Manager().Initialize();
  // Applied on every call, even when Initialize returns early because the SDK was already started.
  SetRemovedAds(removeAds);
}

void AdsUtility::ShowInterstitialAds(const std::string& position, Action ClosedAction) {
  if (!adsEnabled) {
    if (ClosedAction) ClosedAction();
    return;
  }
  // Written before the call because the manager's reports read the placement from here; it changes
  // even if no ad ends up being shown.
  AdsPosition::positionInterstitial = position;
  Manager().ShowInterstitialAd(position, std::move(ClosedAction));
}

void AdsUtility::ShowRewardedAds(const std::string& position, Action SucceededAction) {
  if (!adsEnabled) {
    // With ads switched off the reward is granted immediately, without an ad.
    if (SucceededAction) SucceededAction();
    return;
  }
  AdsPosition::positionRewarded = position;
  Manager().ShowRewardedAd(position, std::move(SucceededAction));
}

bool AdsUtility::ShowAppOpenAds() {
  return adsEnabled && Manager().ShowAppOpenAd();
}

void AdsUtility::SetBannerVisibility(bool flag) {
  // While ads are switched off, a request to show the banner is passed on as a request to hide it.
  Manager().SetBannerAdVisibility(flag && adsEnabled);
}

void AdsUtility::SetRemovedAds(bool flag) {
  Manager().SetRemovedAds(flag);
}

bool AdsUtility::IsRewardedAdsReady() {
  return Manager().IsRewardedReady();
}

bool AdsUtility::IsAppOpenAdsReady() {
  return Manager().IsAppOpenReady();
}

void AdsUtility::LockAppOpenAds() {
  Manager().BlockAppOpenAds();
}

void AdsUtility::UnlockAppOpenAds() {
  Manager().UnlockAppOpenAds();
}

float AdsUtility::GetBannerHeightInPixels(bool& bannerSizeReady) {
  return Manager().GetBannerHeightInPixels(bannerSizeReady);
}

bool AdsUtility::IsGDPRRegion() {
  return Sdk().Configuration().consentFlowUserGeography == engine::sdk::ConsentGeography::Gdpr;
}

void AdsUtility::LoadAndShowCMPFlow(CmpCompleted OnCompleted) {
  Sdk().consent().ShowConsentFlowForExistingUser(
      [OnCompleted = std::move(OnCompleted)](const std::optional<engine::sdk::ConsentError>& error) {
        if (!OnCompleted) return;
        if (error) {
          OnCompleted(true, std::string(error->CodeName()));
        } else {
          OnCompleted(false, "The CMP alert was shown successfully.");
        }
      });
}
