// The ads facade's callback contract, driven through the scripted ad SDK stand-in.
#include <functional>
#include <string>
#include <vector>

#include "services/ad_load_retry.h"
#include "services_fixture.h"

using engine::sdk::AdErrorCode;
using engine::sdk::LoadOutcome;
using engine::sdk::ShowOutcome;

namespace {

// One situation at the moment an interstitial is asked for, with what must follow from it. The
// same test body runs for all of them.
struct InterstitialCase {
  const char* name;
  bool removeAds;
  std::function<void(ServicesTest&)> arrange;  // after the start, before the request
  // True where no ad comes up, so the closed action must run inside the request itself; false
  // where it has to wait for the ad to end or fail.
  bool runsAtOnce;
  int adsShown;
  std::vector<std::string> eventsAfterRequest;
};

}  // namespace

class InterstitialContract : public ServicesTest, public ::testing::WithParamInterface<InterstitialCase> {};

// Whatever becomes of the ad, the caller's action must run exactly once. A game that waits on it
// to restart a level would hang if it were lost and restart twice if it were repeated.
TEST_P(InterstitialContract, ClosedActionRunsExactlyOnce) {
  const InterstitialCase& c = GetParam();
  StartServices(c.removeAds);
  c.arrange(*this);
  // Both baselines are taken after `arrange`, so ads shown there to close the interval gate are
  // left out of the counts.
  const std::size_t eventsBefore = analytics().Events().size();
  const int showsBefore = sdk().interstitial().ShowRequests();

  int closed = 0;
  AdsUtility::ShowInterstitialAds("Restart Level", [&] { ++closed; });
  // Checked before a single frame has run, which tells an immediate call from one that arrives
  // with the ad's end.
  EXPECT_EQ(closed, c.runsAtOnce ? 1 : 0);
  // Eight seconds outlast the ad; the second check then catches an action that ran late, twice or
  // not at all.
  StepSeconds(8);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(sdk().interstitial().ShowRequests() - showsBefore, c.adsShown);
  // The placement is recorded for the request even when no ad is shown for it.
  EXPECT_EQ(AdsPosition::positionInterstitial, "Restart Level");

  std::vector<std::string> after;
  for (std::size_t i = eventsBefore; i < analytics().Events().size(); ++i)
    after.push_back(analytics().Events()[i].name);
  EXPECT_EQ(after, c.eventsAfterRequest);
}

// The times sit on either side of the gates. The first load goes out 1 s after the start and the
// start gate opens at 10 s, so 1.2 finds no ad yet, 3 finds an ad behind a closed gate and 11
// finds both ready. Only a loaded ad held back by the gate logs "ad_failed_interval".
INSTANTIATE_TEST_SUITE_P(
    Services, InterstitialContract,
    ::testing::Values(
        InterstitialCase{"StartGateBeforeAnyLoad", false, [](auto& t) { t.Until(1.2); }, true, 0, {}},
        InterstitialCase{
            "StartGateWithLoadedAd", false, [](auto& t) { t.Until(3); }, true, 0, {"ad_failed_interval"}},
        InterstitialCase{"NothingLoaded",
                         false,
                         [](auto& t) {
                           // With a fill rate of 0 no load succeeds, so the gate is open at 11 s
                           // but there is nothing to show.
                           t.sdk().interstitial().script.fillRate = 0;
                           t.Until(11);
                         },
                         true,
                         0,
                         {}},
        InterstitialCase{"AdsRemoved", true, [](auto& t) { t.Until(11); }, true, 0, {}},
        InterstitialCase{
            "Shown", false, [](auto& t) { t.Until(11); }, false, 1, {"ad_paid", "inter_Restart Level"}},
        InterstitialCase{"DisplayFails",
                         false,
                         [](auto& t) {
                           // Queued before the wait, so the next show takes this outcome. The
                           // request still counts as a show, but a failed display logs no event.
                           t.sdk().interstitial().script.nextShows.push_back(ShowOutcome::FailsToDisplay());
                           t.Until(11);
                         },
                         false,
                         1,
                         {}},
        InterstitialCase{"ThirtySecondsAfterShownAd",
                         false,
                         [](auto& t) {
                           // The first ad at 11 s closes the gate for 60 s, so a request 30 s
                           // after it is refused although the start gate has long been open.
                           t.Until(11);
                           t.ShowAndFinish("Home");
                           t.StepPublic(30);
                         },
                         true,
                         0,
                         {"ad_failed_interval"}},
        InterstitialCase{"SixtyOneSecondsAfterShownAd",
                         false,
                         [](auto& t) {
                           // One second past the 60 s interval, so the gate has opened again and
                           // the ad is shown.
                           t.Until(11);
                           t.ShowAndFinish("Home");
                           t.StepPublic(61);
                         },
                         false,
                         1,
                         {"ad_paid", "inter_Restart Level"}},
        InterstitialCase{"FifteenSecondsAfterRewardedAd",
                         false,
                         [](auto& t) {
                           // A rewarded ad closes the same gate for a shorter time: it is still
                           // shut after 15 s, and the next case finds it open after 21 s.
                           t.Until(11);
                           t.ShowRewardedAndFinish();
                           t.StepPublic(15);
                         },
                         true,
                         0,
                         {"ad_failed_interval"}},
        InterstitialCase{"TwentyOneSecondsAfterRewardedAd",
                         false,
                         [](auto& t) {
                           t.Until(11);
                           t.ShowRewardedAndFinish();
                           t.StepPublic(21);
                         },
                         false,
                         1,
                         {"ad_paid", "inter_Restart Level"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two ads leave two timers running. The interstitial ends at 0 and its timer is due at 60; the
// rewarded ad ends near 50 and its own would be due after 65. The gate must open at 60, which
// shows that the second timer neither cancelled nor replaced the first.
TEST_F(ServicesTest, EveryIntervalTimerOpensTheGateAndNoneIsCancelled) {
  StartServices();
  StepUntilSinceStart(11);
  // A request may come without an action; null is passed where the test only needs the ad.
  AdsUtility::ShowInterstitialAds("A", nullptr);
  StepUntil([&] { return !sdk().interstitial().IsShowing(); });
  const double interstitialEnded = Now();
  StepSeconds(50 - 5.1);  // the rewarded ad below ends about 50 s after the interstitial
  AdsUtility::ShowRewardedAds("B", nullptr);
  StepUntil([&] { return !sdk().rewarded().IsShowing(); });
  ASSERT_NEAR(Now() - interstitialEnded, 50, 0.5);

  StepUntil([&] { return manager().doneAdsInterval; });
  EXPECT_NEAR(Now() - interstitialEnded, 60, 0.1);
}

TEST_F(ServicesTest, AStoredActionThatAsksForAnotherAdKeepsItsNewAction) {
  sdk().rewarded().script.loadLatency = 0.1;  // the next ad is ready before the 0.25 s delay ends
  StartServices();
  StepSeconds(1);
  std::vector<std::string> calls;
  // The second request is made from inside the first one's action. If the facade cleared its
  // stored action after running it, rather than before, it would wipe out "second" and the list
  // would end at "first".
  AdsUtility::ShowRewardedAds("First", [&] {
    calls.push_back("first");
    AdsUtility::ShowRewardedAds("Second", [&] { calls.push_back("second"); });
  });
  // Long enough for both ads in a row, each with the delay after its reward.
  StepSeconds(14);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

// --- Rewarded ads

struct RewardedCase {
  const char* name;
  std::function<void(ServicesTest&)> arrange;
  // How often the success action runs in all: 1 when a reward came, however many times it was
  // reported, and otherwise 0.
  int successes;
  std::vector<std::string> events;  // after the request
};

class RewardedContract : public ServicesTest, public ::testing::WithParamInterface<RewardedCase> {};

// Unlike the closed action of an interstitial, this one may stay uncalled: it runs only for a
// reward, and then once.
TEST_P(RewardedContract, SuccessActionRunsAtMostOnceAfterTheReward) {
  const RewardedCase& c = GetParam();
  StartServices();
  // Gives the first rewarded ad time to load, so that the request below finds one ready.
  StepSeconds(1);
  c.arrange(*this);
  const std::size_t eventsBefore = analytics().Events().size();
  int succeeded = 0;
  AdsUtility::ShowRewardedAds("Revive", [&] { ++succeeded; });
  // Even with an ad ready the action must not run within the request, as nothing has been watched
  // yet.
  EXPECT_EQ(succeeded, 0);
  StepSeconds(10);
  EXPECT_EQ(succeeded, c.successes);
  std::vector<std::string> after;
  for (std::size_t i = eventsBefore; i < analytics().Events().size(); ++i)
    after.push_back(analytics().Events()[i].name);
  EXPECT_EQ(after, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Services, RewardedContract,
    ::testing::Values(RewardedCase{"Rewarded", [](auto&) {}, 1, {"ad_paid", "reward_Revive"}},
                      RewardedCase{"RewardReportedTwice",
                                   [](auto& t) {
                                     // The reward is reported twice for one ad. Both reports are
                                     // logged, hence two "reward_Revive" events, but the player is
                                     // paid only once.
                                     ShowOutcome o;
                                     o.rewardCount = 2;
                                     t.sdk().rewarded().script.nextShows.push_back(o);
                                   },
                                   1,
                                   {"ad_paid", "reward_Revive", "reward_Revive"}},
                      RewardedCase{"RewardAfterClose",
                                   [](auto& t) {
                                     ShowOutcome o;
                                     // The reward comes after the ad has closed, so the close
                                     // alone must not be taken to mean that there is none.
                                     o.reward = engine::sdk::RewardTiming::AfterClose;
                                     t.sdk().rewarded().script.nextShows.push_back(o);
                                   },
                                   1,
                                   {"ad_paid", "reward_Revive"}},
                      RewardedCase{"ClosedBeforeReward",
                                   [](auto& t) {
                                     // The ad was shown and earns its "ad_paid", but the player
                                     // left before the reward, so there is no reward event and no
                                     // success.
                                     t.sdk().rewarded().script.nextShows.push_back(
                                         ShowOutcome::ClosedBeforeReward(3));
                                   },
                                   0,
                                   {"ad_paid"}},
                      RewardedCase{"DisplayFails",
                                   [](auto& t) {
                                     t.sdk().rewarded().script.nextShows.push_back(
                                         ShowOutcome::FailsToDisplay());
                                   },
                                   0,
                                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesTest, RewardedRequestWithoutReadyAdIsDroppedAndNamesTheCause) {
  // The first failure leaves a retry pending; the second is for the load that the "Online" request
  // sends, so that one brings no ad either.
  sdk().rewarded().script.nextLoads = {LoadOutcome::Fail(), LoadOutcome::Fail()};
  StartServices();
  StepSeconds(1);  // first load failed, a retry waits 2 s
  int noInternet = 0, loading = 0, succeeded = 0;
  // Only the address is used, as the key under which the listeners are added and later removed.
  int token = 0;
  AdsEventManager::OnRewardedAdsNotReadyCauseNoInternet.Add(&token, [&] { ++noInternet; });
  AdsEventManager::OnRewardedAdsNotReadyCauseLoading.Add(&token, [&] { ++loading; });

  sdk().runtime().SetReachability(engine::sdk::Reachability::NotReachable);
  AdsUtility::ShowRewardedAds("Offline", [&] { ++succeeded; });
  EXPECT_EQ(noInternet, 1);
  // Without a network the request ends as failed and is not kept for later.
  EXPECT_EQ(manager().rewardedAdsRequestState, AdMediationManager::RewardedAdsRequestState::Failed);

  sdk().runtime().SetReachability(engine::sdk::Reachability::ViaLocalArea);
  // Counted just before the request, so the two checks below see exactly one extra load: from
  // "Online", and none from "Again".
  const int loadsBefore = sdk().rewarded().LoadRequests();
  AdsUtility::ShowRewardedAds("Online", [&] { ++succeeded; });
  EXPECT_EQ(loading, 1);
  EXPECT_EQ(sdk().rewarded().LoadRequests(), loadsBefore + 1);  // the pending retry gave way to a load now
  EXPECT_TRUE(manager().loadRewardedAdsDelayRoutine.IsNone());
  AdsUtility::ShowRewardedAds("Again", [&] { ++succeeded; });
  EXPECT_EQ(sdk().rewarded().LoadRequests(), loadsBefore + 1);  // already requested: no second load
  // The placement follows the latest request, even one that was dropped.
  EXPECT_EQ(AdsPosition::positionRewarded, "Again");

  // Twenty seconds leave time for later loads to succeed. The three dropped requests must not come
  // back to life when an ad is finally ready.
  StepSeconds(20);
  EXPECT_EQ(succeeded, 0);
  // The events are shared beyond this test and the listeners hold references to its local
  // counters, so they have to be removed before those go out of scope.
  AdsEventManager::OnRewardedAdsNotReadyCauseNoInternet.Remove(&token);
  AdsEventManager::OnRewardedAdsNotReadyCauseLoading.Remove(&token);
}

// --- Load retries

TEST_F(ServicesTest, FailedInterstitialLoadsWaitTwoToTheNAndASuccessStartsAgain) {
  for (int i = 0; i < 5; ++i) sdk().interstitial().script.nextLoads.push_back(LoadOutcome::Fail());
  // With no load latency the gaps between requests consist of the retry waits alone.
  sdk().interstitial().script.loadLatency = 0;
  StartServices();
  StepSeconds(1.05);  // the first load, 1 s after the start, fails
  // The wait after failure n is 2 to the n: the five queued failures give 2, 4, 8, 16 and 32
  // seconds, and the load after the last one succeeds.
  EXPECT_EQ(LoadGaps(sdk().interstitial(), 5), (std::vector<double>{2, 4, 8, 16, 32}));
  StepSeconds(0.1);
  EXPECT_EQ(manager().interstitialRetryAttempt, 0);
  ASSERT_TRUE(manager().IsInterstitialLoaded());

  // Queued after the success has set the counter back to 0, so this failure counts as the first
  // again and waits 2 s, not 64.
  sdk().interstitial().script.nextLoads.push_back(LoadOutcome::Fail());
  AdsUtility::ShowInterstitialAds("x", nullptr);  // its end reloads, and that load fails
  StepUntil([&] { return manager().interstitialRetryAttempt == 1; });
  EXPECT_EQ(LoadGaps(sdk().interstitial(), 1), (std::vector<double>{2}));
}

TEST_F(ServicesTest, AppOpenRetryCounterIsNeverSetBack) {
  for (int i = 0; i < 8; ++i) sdk().appOpen().script.nextLoads.push_back(LoadOutcome::Fail());
  sdk().appOpen().script.loadLatency = 0;
  StartServices();  // the first app-open load goes out with the set-up
  // The eighth wait would be 256 s by doubling and is held at 128.
  EXPECT_EQ(LoadGaps(sdk().appOpen(), 8), (std::vector<double>{2, 4, 8, 16, 32, 64, 128, 128}));
  StepSeconds(0.1);
  ASSERT_TRUE(manager().ShowAppOpenAd());
  sdk().appOpen().script.nextLoads.push_back(LoadOutcome::Fail());
  // The counter stood at 8 when a load succeeded and an ad was shown, and the next failure makes
  // it 9. Interstitials begin again at 2 s here; app-open ads stay at the longest wait.
  StepUntil([&] { return manager().appOpenRetryAttemp == 9; });
  EXPECT_EQ(LoadGaps(sdk().appOpen(), 1), (std::vector<double>{128}));
}

// The arguments are the attempt, the shortest and the longest wait. Attempt 5 gives 32, attempt 7
// reaches the limit of 128 exactly, and attempt 0 would give 1 and is raised to the minimum of 2.
TEST(AdLoadRetryDelay, DoublesFromTwoAndSaturatesAtTheBounds) {
  EXPECT_EQ(AdLoadRetryDelay(1, 2, 128), 2);
  EXPECT_EQ(AdLoadRetryDelay(5, 2, 128), 32);
  EXPECT_EQ(AdLoadRetryDelay(7, 2, 128), 128);
  EXPECT_EQ(AdLoadRetryDelay(1 << 20, 2, 128), 128);  // hours of failures never overflow
  EXPECT_EQ(AdLoadRetryDelay(0, 2, 128), 2);
}

TEST_F(ServicesTest, TheStartGateStaysClosedForTenSecondsOfRealTime) {
  StartServices();
  StepUntilSinceStart(9.9);
  // Makes sure that an ad is ready, so the gate is the only thing that can hold it back.
  ASSERT_TRUE(manager().IsInterstitialLoaded());
  int closed = 0;
  AdsUtility::ShowInterstitialAds("Home", [&] { ++closed; });
  EXPECT_EQ(closed, 1) << "still closed at 9.9 s";
  EXPECT_EQ(sdk().interstitial().ShowRequests(), 0);
  // Game time stands still for the last 0.15 s. A gate that counted scaled time would stay at 9.9
  // and refuse the ad.
  engine::Time::SetTimeScale(0);  // the gate counts real time
  StepUntilSinceStart(10.05);
  AdsUtility::ShowInterstitialAds("Home", [&] { ++closed; });
  // The scale is global, so it is put back before the checks and does not carry over into what
  // runs next.
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(sdk().interstitial().ShowRequests(), 1) << "open at 10 s";
  // Still 1 from the refused request: the second action waits for the ad that is now on the
  // screen.
  EXPECT_EQ(closed, 1);
}

// The lock that keeps app-open ads away must be taken when revenue is reported, even if the report
// carries no details of the ad. Both formats have to take it and give it back.
TEST_F(ServicesTest, RevenueWithoutAdInfoStillTakesTheAppOpenLock) {
  StartServices();
  StepUntilSinceStart(11);
  const std::pair<const char*, std::function<void()>> formats[] = {
      {"interstitial",
       [&] {
         ShowOutcome o;
         o.revenueInfoMissing = true;
         sdk().interstitial().script.nextShows.push_back(o);
         AdsUtility::ShowInterstitialAds("Home", nullptr);
       }},
      {"rewarded", [&] {
         ShowOutcome o;
         o.revenueInfoMissing = true;
         sdk().rewarded().script.nextShows.push_back(o);
         AdsUtility::ShowRewardedAds("Revive", nullptr);
       }}};
  for (const auto& [format, show] : formats) {
    SCOPED_TRACE(format);
    // The lock must be free at the start of a round; otherwise the wait below would pass on a lock
    // left over from the format before.
    ASSERT_EQ(manager().blockAppOpenAd, 0);
    show();
    StepUntil([&] { return manager().blockAppOpenAd == 1; }, 10);
    EXPECT_EQ(manager().blockAppOpenAd, 1);
    EXPECT_EQ(EventCount("ad_paid"), 0) << "no revenue report without the ad's info";
    // An app-open ad is refused while the other ad holds the lock, so the two cannot cover the
    // screen together.
    EXPECT_FALSE(AdsUtility::ShowAppOpenAds());
    StepUntil([&] { return manager().blockAppOpenAd == 0; }, 30);
    EXPECT_EQ(manager().blockAppOpenAd, 0) << "released after the ad closed";
    StepSeconds(25);  // past the interval gate the rewarded ad closes
  }
}
