/*
 * Drives the ad SDK through scripted sessions and compares the notifications it sends, recorded as
 * text lines in a journal, with an exact expected order. A test sets outcomes in a script, makes a
 * call, steps time past the latency and then takes the journal. Taking empties it, so an
 * expectation covers just the time since the last one. The banner and consent tests fill their own
 * lists of strings from callbacks instead. Loads, banner creation and the consent flow need
 * initialisation first, and some tests call them early on purpose to check the refusal.
 */
#include "engine/sdk/ad_sdk.h"

#include <gtest/gtest.h>

#include "engine/sdk/ad_settings.h"
#include "sdk_test_support.h"
#include "test_world.h"

using namespace engine::sdk;
using sdk_test::Journal;
using Lines = std::vector<std::string>;

namespace {

const std::string kInter = "1111111111111111";
const std::string kRewarded = "2222222222222222";
const std::string kAppOpen = "3333333333333333";
const std::string kBanner = "4444444444444444";

class AdSdkTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    journal.Watch(sdk.interstitial(), "inter");
    journal.Watch(sdk.rewarded(), "rewarded");
    journal.Watch(sdk.appOpen(), "appopen");
    sdk.OnInitialized.Add(&journal, [this](const SdkConfiguration& c) {
      journal.Add("initialised:" + std::string(ConsentGeographyName(c.consentFlowUserGeography)));
    });
  }
  void StartAndInitialise() {
    sdk.SetSdkKey(AdSettings::Defaults().sdkKey);
    sdk.Start();
    // The latency is read from the script, so a test may change it first; the extra 0.05 seconds
    // makes sure it has passed when stepping stops.
    StepSeconds(sdk.script.initLatency + 0.05);
    ASSERT_TRUE(sdk.IsInitialized());
    journal.Take();
  }
  // Loads one ad of the format and steps until it is ready.
  void LoadReady(FullscreenAds& ads, const std::string& unit) {
    ads.Load(unit);
    StepSeconds(ads.script.loadLatency + 0.05);
    ASSERT_TRUE(ads.IsReady(unit));
    // Drops the "loaded" line and anything else recorded so far, so take lines that still matter
    // before calling this.
    journal.Take();
  }

  AdSdk& sdk = world().GetSystem<AdSdk>();
  Journal journal;
};

// One scripted session: start, loads that fail twice then succeed, an interstitial closed by the
// player, a rewarded ad closed before its reward, then one whose reward comes twice after hidden.
TEST_F(AdSdkTest, ScriptedSessionDeliversEveryNotificationOnLaterFramesInOrder) {
  sdk.script.geography = ConsentGeography::Gdpr;
  sdk.script.initLatency = 2;
  sdk.SetSdkKey(AdSettings::Defaults().sdkKey);
  sdk.Start();
  Step();
  EXPECT_FALSE(sdk.IsInitialized());
  // One frame and 1.8 seconds stay below the latency of 2; the 0.3 after that brings the total
  // above 2.1.
  StepSeconds(1.8);
  EXPECT_TRUE(journal.Take().empty()) << "initialised before its latency";
  StepSeconds(0.3);
  EXPECT_EQ(journal.Take(), Lines{"initialised:Gdpr"});
  EXPECT_EQ(sdk.Configuration().consentFlowUserGeography, ConsentGeography::Gdpr);
  sdk.Start();  // a second start is ignored
  StepSeconds(3);
  EXPECT_TRUE(journal.Take().empty());

  auto& inter = sdk.interstitial();
  inter.script.loadLatency = 1;
  inter.script.nextLoads = {LoadOutcome::Fail(AdErrorCode::NoFill), LoadOutcome::Fail(AdErrorCode::Timeout),
                            LoadOutcome::Succeed()};
  inter.Load(kInter);
  EXPECT_TRUE(journal.Take().empty()) << "a notification inside the call";
  StepSeconds(1.05);
  EXPECT_EQ(journal.Take(), Lines{"inter:load failed:NoFill"});
  inter.Load(kInter);
  StepSeconds(1.05);
  EXPECT_EQ(journal.Take(), Lines{"inter:load failed:Timeout"});
  EXPECT_FALSE(inter.IsReady(kInter));
  inter.Load(kInter);
  inter.Load(kInter);  // one load per unit at a time: the second is ignored
  StepSeconds(1.05);
  EXPECT_EQ(journal.Take(), Lines{"inter:loaded"});
  EXPECT_TRUE(inter.IsReady(kInter));

  // Closed after 4 seconds: at 0.2 + 3.5 = 3.7 the ad is still on screen, and another 0.5 makes
  // 4.2, past the close.
  inter.script.nextShows = {ShowOutcome::ClosedByPlayer(4)};
  inter.Show(kInter);
  // Both states change inside the call, before any notification has gone out.
  EXPECT_FALSE(inter.IsReady(kInter)) << "a shown ad still counts as ready";
  EXPECT_TRUE(sdk.FullscreenAdOnScreen());
  EXPECT_TRUE(journal.Take().empty());
  StepSeconds(0.2);
  EXPECT_EQ(journal.Take(), (Lines{"inter:displayed", "inter:revenue"}));
  StepSeconds(3.5);
  EXPECT_TRUE(journal.Take().empty()) << "hidden before the ad's length";
  StepSeconds(0.5);
  EXPECT_EQ(journal.Take(), Lines{"inter:hidden"});
  EXPECT_FALSE(sdk.FullscreenAdOnScreen());

  auto& rewarded = sdk.rewarded();
  LoadReady(rewarded, kRewarded);
  rewarded.script.nextShows = {ShowOutcome::ClosedBeforeReward(2)};
  rewarded.Show(kRewarded);
  StepSeconds(3);
  EXPECT_EQ(journal.Take(), (Lines{"rewarded:displayed", "rewarded:revenue", "rewarded:hidden"}));

  LoadReady(rewarded, kRewarded);
  ShowOutcome twice = ShowOutcome::ClosedByPlayer(1);
  // The journal then shows the click between revenue and hidden, and both rewards after hidden. A
  // listener therefore can't take hidden as a sign that no reward will follow, nor count on
  // getting a single reward.
  twice.reward = RewardTiming::AfterClose;
  twice.rewardCount = 2;
  twice.revenueInfoMissing = true;
  twice.clicked = true;
  rewarded.script.nextShows = {twice};
  rewarded.Show(kRewarded);
  StepSeconds(2);
  EXPECT_EQ(journal.Take(), (Lines{"rewarded:displayed", "rewarded:revenue without info", "rewarded:clicked",
                                   "rewarded:hidden", "rewarded:reward:1", "rewarded:reward:1"}));

  LoadReady(rewarded, kRewarded);
  rewarded.Show(kRewarded);  // the default: watched to the end, reward before hidden
  StepSeconds(6);
  EXPECT_EQ(journal.Take(),
            (Lines{"rewarded:displayed", "rewarded:revenue", "rewarded:reward:1", "rewarded:hidden"}));
}

TEST_F(AdSdkTest, EveryShowEndsInExactlyOneOfHiddenOrDisplayFailed) {
  StartAndInitialise();
  auto& inter = sdk.interstitial();
  auto& appOpen = sdk.appOpen();

  // Not ready: display failed, nothing displayed.
  inter.Show(kInter);
  StepSeconds(0.2);
  EXPECT_EQ(journal.Take(), Lines{"inter:display failed:NotReady"});

  // Scripted display failure: never "displayed" first, no revenue, the ad is used up.
  LoadReady(inter, kInter);
  inter.script.nextShows = {ShowOutcome::FailsToDisplay()};
  inter.Show(kInter);
  // Longer than an unscripted show, which is over within 5.2 seconds, so a stray hidden line after
  // the failure would be caught.
  StepSeconds(6);
  EXPECT_EQ(journal.Take(), Lines{"inter:display failed:DisplayFailed"});
  EXPECT_FALSE(inter.IsReady(kInter));
  EXPECT_FALSE(sdk.FullscreenAdOnScreen());

  // A second full-screen ad while one is on screen fails and stays ready for later.
  LoadReady(inter, kInter);
  LoadReady(appOpen, kAppOpen);
  inter.Show(kInter);
  // Called in the same frame, before the first ad's displayed line is out. The screen counts as
  // taken from the Show call on, and across formats, not just within one.
  appOpen.Show(kAppOpen);
  StepSeconds(0.2);
  EXPECT_EQ(journal.Take(),
            (Lines{"inter:displayed", "inter:revenue", "appopen:display failed:AlreadyShowing"}));
  EXPECT_TRUE(appOpen.IsReady(kAppOpen));
  StepSeconds(5);
  EXPECT_EQ(journal.Take(), Lines{"inter:hidden"});
  appOpen.Show(kAppOpen);
  StepSeconds(5.2);
  EXPECT_EQ(journal.Take(), (Lines{"appopen:displayed", "appopen:revenue", "appopen:hidden"}));
}

TEST_F(AdSdkTest, LoadsFailWhenNotInitialisedOfflineOrWithoutFill) {
  auto& inter = sdk.interstitial();
  // A load before initialisation isn't dropped in silence: it reports its failure later like any
  // other, and the unit can be loaded again afterwards.
  inter.Load(kInter);
  StepSeconds(0.6);
  EXPECT_EQ(journal.Take(), Lines{"inter:load failed:NotInitialized"});
  EXPECT_FALSE(inter.IsReady(kInter));

  StartAndInitialise();
  sdk.runtime().SetReachability(Reachability::NotReachable);
  inter.Load(kInter);
  StepSeconds(0.6);
  EXPECT_EQ(journal.Take(), Lines{"inter:load failed:NetworkUnreachable"});

  sdk.runtime().SetReachability(Reachability::ViaCarrier);
  // With no scripted outcome waiting, the fill rate decides; at 0 the load fails.
  inter.script.fillRate = 0;
  inter.Load(kInter);
  StepSeconds(0.6);
  EXPECT_EQ(journal.Take(), Lines{"inter:load failed:NoFill"});

  // A half fill rate gives some of each; the draws are seeded, so the run repeats.
  inter.script.fillRate = 0.5;
  int filled = 0;
  for (int i = 0; i < 40; ++i) {
    inter.Load(kInter);
    StepSeconds(0.6);
    if (inter.IsReady(kInter)) {
      ++filled;
      // Showing uses the ad up. Left in place, it would still be ready on the next turn and be
      // counted again without a new fill.
      inter.Show(kInter);
      StepSeconds(5.2);
    }
  }
  // About 20 of 40 are expected; the wide bounds of 6 to 34 check that both outcomes occur without
  // fixing the exact sequence of draws.
  EXPECT_GT(filled, 5);
  EXPECT_LT(filled, 35);
}

TEST_F(AdSdkTest, StartWithoutKeyOrNeverInitialisingLeavesTheSdkUninitialised) {
  ExpectErrors();
  sdk.Start();
  StepSeconds(5);
  EXPECT_FALSE(sdk.IsInitialized());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "without an SDK key"));

  // This start has a key, but the script withholds the answer: after 60 seconds there is no
  // notification, and the runtime holds no delivery that could still come.
  sdk.script.neverInitializes = true;
  sdk.SetSdkKey(AdSettings::Defaults().sdkKey);
  sdk.Start();
  StepSeconds(60);
  EXPECT_FALSE(sdk.IsInitialized());
  EXPECT_TRUE(journal.Take().empty());
  EXPECT_FALSE(sdk.interstitial().IsReady(kInter));
  EXPECT_EQ(sdk.runtime().PendingDeliveries(), 0u);
}

TEST_F(AdSdkTest, BannerKeepsItsStateAndHeightFollowsTheDensity) {
  auto& banner = sdk.banner();
  banner.Show(kBanner);  // before it exists: harmless
  banner.Hide(kBanner);
  banner.Create(kBanner, BannerPosition::BottomCenter);  // before initialisation: ignored
  EXPECT_EQ(banner.Find(kBanner), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "before the SDK was initialised"));

  StartAndInitialise();
  banner.Create(kBanner, BannerPosition::BottomCenter);
  banner.SetExtraParameter(kBanner, "adaptive_banner", "true");
  banner.UpdatePosition(kBanner, BannerPosition::BottomCenter);
  banner.SetBackgroundColour(kBanner, 0, 0, 0, 1);
  // The pointer refers to the live state: the checks below see each Show and Hide through it
  // without another Find.
  const Banners::State* s = banner.Find(kBanner);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->visible);
  banner.Show(kBanner);
  EXPECT_TRUE(s->visible);
  banner.Hide(kBanner);
  EXPECT_FALSE(s->visible);
  EXPECT_EQ(s->extraParameters.at("adaptive_banner"), "true");
  EXPECT_EQ(s->background, (std::array<float, 4>{0, 0, 0, 1}));

  struct Case {
    float dpi;
    int widthPx;
    float widthDp;
    float height;
  };
  // A width of -1 takes the screen's width in points, pixels * 160 / dpi: 1080 * 160 / 420 is
  // about 411. The height switches from 50 to 90 at exactly 728 points. A density of 0 gives 0
  // even with an explicit width, and so does a width of 0.
  const Case cases[] = {
      {420, 1080, -1, 50},  // a phone: 411 points wide
      {160, 1536, -1, 90},  // a tablet: 1536 points wide
      {160, 1080, 727, 50}, {160, 1080, 728, 90}, {0, 1080, -1, 0}, {0, 1080, 320, 0}, {420, 1080, 0, 0},
  };
  for (const Case& c : cases) {
    sdk.runtime().SetScreenDensity(c.dpi);
    sdk.runtime().SetScreenWidthPixels(c.widthPx);
    EXPECT_EQ(banner.AdaptiveHeight(c.widthDp), c.height) << c.dpi << " dpi, width " << c.widthDp;
  }

  Lines revenue;
  banner.OnRevenuePaid.Add(&revenue, [&](const std::string& unit, const std::optional<AdInfo>& info) {
    revenue.push_back(unit + (info ? ":" + std::string(AdFormatName(info->format)) : ":missing"));
  });
  banner.SimulateRevenue(kBanner);
  banner.SimulateRevenue(kBanner, true);
  // Both calls just queue their notification; the next frame delivers them in call order. The
  // second one has no ad info, which listeners must accept.
  EXPECT_TRUE(revenue.empty());
  Step();
  EXPECT_EQ(revenue, (Lines{kBanner + ":banner", kBanner + ":missing"}));
}

TEST_F(AdSdkTest, ConsentFlowCompletesOnALaterFrameWithANamedError) {
  Lines results;
  auto record = [&](const std::optional<ConsentError>& e) {
    results.push_back(e ? std::string(e->CodeName()) : "shown");
  };
  auto& consent = sdk.consent();
  consent.ShowConsentFlowForExistingUser(record);
  StepSeconds(0.6);
  StartAndInitialise();
  consent.ShowConsentFlowForExistingUser(record);
  EXPECT_EQ(results, Lines{"NotInitialized"}) << "a completion inside the call";
  StepSeconds(0.6);
  // The one scripted result goes to the first of the two calls below; the call with no completion
  // gets the default and is shown.
  consent.script.nextResults = {ConsentErrorCode::FlowUnavailable};
  consent.ShowConsentFlowForExistingUser(record);
  consent.ShowConsentFlowForExistingUser(nullptr);  // no completion: the flow still shows
  StepSeconds(0.6);
  sdk.runtime().SetReachability(Reachability::NotReachable);
  consent.ShowConsentFlowForExistingUser(record);
  StepSeconds(0.6);
  EXPECT_EQ(results, (Lines{"NotInitialized", "shown", "FlowUnavailable", "Offline"}));
  // Counts flows that were really shown: the first call after initialisation and the one without a
  // completion. The three that ended in an error are left out.
  EXPECT_EQ(consent.FlowsShown(), 2);
}

}  // namespace
