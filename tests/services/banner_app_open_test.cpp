// The banner, app-open ads, the app-open lock and the consent flow.
#include <chrono>
#include <string>

#include "services_fixture.h"

using namespace std::chrono_literals;
using engine::sdk::ShowOutcome;

TEST_F(ServicesTest, BannerIsCreatedOnceBottomCentreAndShownOnlyWhenWanted) {
  StartServices();
  AdsUtility::SetBannerVisibility(false);  // the start-up overlay is up
  // The wish to hide came before the banner existed. Creation has to respect it, so the banner
  // appears in the SDK's list but is not visible.
  StepSeconds(0.6);
  const engine::sdk::Banners::State* banner = sdk().banner().Find(AdMediationManager::ad_id_banner);
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->visible);
  EXPECT_EQ(banner->position, engine::sdk::BannerPosition::BottomCenter);
  EXPECT_EQ(banner->extraParameters.at("adaptive_banner"), "true");
  bool ready = false;
  // 50 * 420 = 21000, and divided by 160 that is 131.25; the float divisor keeps the fraction that
  // integer division would cut off. The flag starts as false, so the call itself must set it.
  EXPECT_EQ(AdsUtility::GetBannerHeightInPixels(ready), 50 * 420 / 160.0f);
  EXPECT_TRUE(ready);

  AdsUtility::SetBannerVisibility(true);
  EXPECT_TRUE(banner->visible);
  AdsUtility::adsEnabled = false;
  // With ads disabled, a request to show works as a request to hide: the banner that was visible a
  // moment ago disappears.
  AdsUtility::SetBannerVisibility(true);
  EXPECT_FALSE(banner->visible);
  AdsUtility::adsEnabled = true;

  AdsUtility::SetBannerVisibility(true);
  ASSERT_TRUE(AdsUtility::ShowAppOpenAds());
  StepSeconds(0.2);
  EXPECT_FALSE(banner->visible);  // hidden under the app-open ad
  // Long enough for the ad to close. The banner then returns by itself, without another
  // SetBannerVisibility call.
  StepSeconds(6);
  EXPECT_TRUE(banner->visible);
}

TEST_F(ServicesTest, RemovedAdsNeverCreateTheBannerButRewardedAdsStillShow) {
  StartServices(true);
  StepSeconds(2);
  EXPECT_EQ(sdk().banner().Find(AdMediationManager::ad_id_banner), nullptr);
  EXPECT_FALSE(AdsUtility::ShowAppOpenAds());
  int succeeded = 0;
  AdsUtility::ShowRewardedAds("Shop", [&] { ++succeeded; });
  StepSeconds(8);
  EXPECT_EQ(succeeded, 1);
}

TEST_F(ServicesTest, AppOpenAdIsFreshForUnderTwoHours) {
  const auto tenOClock = std::chrono::sys_days{2024y / 5 / 1} + 10h;
  sdk().runtime().SetUtcOrigin(tenOClock);
  StartServices();
  StepSeconds(0.6);  // loaded
  ASSERT_TRUE(manager().appOpenAdLoadTime.has_value());
  const auto loadedAt = *manager().appOpenAdLoadTime;
  const double now = Now();
  // Moves the UTC origin instead of stepping two hours of frames. The current UTC time is the
  // origin plus the clock's seconds, so subtracting those seconds makes it exactly loadedAt +
  // sinceLoad. No frame may be stepped between reading now and the checks.
  const auto at = [&](std::chrono::minutes sinceLoad) {
    sdk().runtime().SetUtcOrigin(
        loadedAt + sinceLoad -
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(now)));
  };
  at(119min);
  EXPECT_TRUE(manager().IsAppOpenReady());
  // The limit is exclusive: 119 minutes is fresh, exactly 120 is not.
  at(120min);
  EXPECT_FALSE(manager().IsAppOpenReady());
  EXPECT_FALSE(AdsUtility::ShowAppOpenAds());
}

TEST_F(ServicesTest, NeverLoadedAppOpenAdIsNotFresh) {
  // With a fill rate of 0 no load succeeds, so no load time is recorded, and a missing time must
  // count as not ready.
  sdk().appOpen().script.fillRate = 0;
  StartServices();
  StepSeconds(1);
  EXPECT_FALSE(manager().appOpenAdLoadTime.has_value());
  EXPECT_FALSE(manager().IsAppOpenReady());
}

TEST_F(ServicesTest, AppOpenLockCountsRevenueAndReleasesInGameTime) {
  StartServices();
  StepUntilSinceStart(11);
  // An interstitial with its revenue report: the resume right after it shows no app-open ad.
  AdsUtility::ShowInterstitialAds("Home", nullptr);
  StepUntil([&] { return !sdk().interstitial().IsShowing(); });
  world().SendPause(true);
  world().SendPause(false);
  // The position shows that the resume did try an app-open ad; the zero below shows that the lock
  // stopped it before it reached the SDK.
  EXPECT_EQ(AdsPosition::positionAppOpen, "app_paused");
  EXPECT_EQ(sdk().appOpen().ShowRequests(), 0);
  // The release comes about five seconds after the close. The revenue report adds one and the
  // release takes one away: 0 + 1 - 1 = 0.
  StepSeconds(5.1);
  EXPECT_EQ(manager().blockAppOpenAd, 0);

  // One closed without a revenue report leaves the lock at -1, which blocks too; time scale 0
  // holds the release back.
  ShowOutcome noRevenue;
  noRevenue.revenue = false;
  sdk().rewarded().script.nextShows.push_back(noRevenue);
  AdsUtility::ShowRewardedAds("Revive", nullptr);
  StepUntil([&] { return !sdk().rewarded().IsShowing(); });
  engine::Time::SetTimeScale(0);
  StepSeconds(6);
  // Six seconds of stepping would have been enough for the release, but at time scale 0 game time
  // stands still. Once the scale is 1 again the release runs, and without a revenue report the
  // count goes 0 - 1 = -1.
  EXPECT_EQ(manager().blockAppOpenAd, 0);
  engine::Time::SetTimeScale(1);
  StepSeconds(5.1);
  EXPECT_EQ(manager().blockAppOpenAd, -1);
  EXPECT_FALSE(AdsUtility::ShowAppOpenAds());
}

TEST_F(ServicesTest, ConsentFlowReportsItsOutcome) {
  StartServices();
  std::vector<std::pair<bool, std::string>> results;
  AdsUtility::LoadAndShowCMPFlow(
      [&](bool error, const std::string& text) { results.emplace_back(error, text); });
  // Queued after the first call and before the second, so the first flow succeeds and the second
  // fails. Moving this line up would give the error to the first.
  sdk().consent().script.nextResults.push_back(engine::sdk::ConsentErrorCode::FlowUnavailable);
  AdsUtility::LoadAndShowCMPFlow(
      [&](bool error, const std::string& text) { results.emplace_back(error, text); });
  // A null callback is accepted; the flow adds no third result.
  AdsUtility::LoadAndShowCMPFlow(nullptr);
  StepSeconds(1);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0], std::make_pair(false, std::string("The CMP alert was shown successfully.")));
  EXPECT_EQ(results[1], std::make_pair(true, std::string("FlowUnavailable")));
  EXPECT_FALSE(AdsUtility::IsGDPRRegion());
}
