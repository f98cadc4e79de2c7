/*
 * Checks how remote values get from a fetch to the game: a fetch reads the file or the scripted
 * values, and what it got stays pending until activation puts it over the defaults. The fixture's
 * helper steps time until the completion and keeps the fetch information as it stood inside it, so
 * tests can check both that and the returned request. The UTC clock starts from a fixed origin and
 * moves with the steps, so fetch and throttle times can be compared within a small margin. Two
 * tests without the fixture cover value conversion and UTC text.
 */
#include "engine/sdk/remote_config_client.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/storage.h"
#include "sdk_test_support.h"
#include "test_world.h"

using namespace engine::sdk;
using namespace std::chrono_literals;

namespace {

class RemoteConfigTest : public testing_support::WorldTest {
 protected:
  void SetUp() override { runtime.SetUtcOrigin(origin); }
  void WriteRemote(const std::string& text) {
    ASSERT_TRUE(engine::WriteFileAtomic(engine::DataFolder::File(RemoteConfigClient::kFileName), text));
  }
  // Fetches with no cache and steps until it completes; the fetch information is captured inside
  // the completion, as the game reads it there.
  FetchRequest FetchNow(double cache = 0) {
    std::optional<FetchRequest> got;
    client.Fetch(cache, [&](const FetchRequest& r) {
      got = r;
      infoAtCompletion = client.Info();
    });
    EXPECT_FALSE(got) << "completed inside the call";
    // Steps past the latency, so the fetch has finished before this returns and its completion no
    // longer needs the local result.
    StepSeconds(client.script.fetchLatency + 0.05);
    EXPECT_TRUE(got);
    return got.value_or(FetchRequest{FetchRequestState::Faulted, "never completed"});
  }

  sdk_test::ScratchDataFolder folder;
  SdkRuntime& runtime = world().GetSystem<SdkRuntime>();
  RemoteConfigClient& client = world().GetSystem<RemoteConfigClient>();
  engine::UtcTime origin = engine::UtcTime{} + 1'700'000'000s;
  FetchInfo infoAtCompletion;
};

// Number and flag are read from the same text with separate results, and "1" and "0" are good as
// both. "TRUE" shows that case doesn't matter, " 60 " that outer spaces are skipped, "12abc" that
// trailing text isn't. "1e999" is too large for a double and is refused, not turned into infinity.
// A failed conversion gives 0 or false.
TEST(ConfigValueTest, TypedViewsNeverThrowAndFlagBadConversions) {
  struct Case {
    const char* text;
    double number;
    bool numberOk;
    bool flag;
    bool flagOk;
  };
  const Case cases[] = {
      {"45.5", 45.5, true, false, false}, {" 60 ", 60, true, false, false},
      {"+2", 2, true, false, false},      {"-1e3", -1000, true, false, false},
      {"1", 1, true, true, true},         {"0", 0, true, false, true},
      {"TRUE", 0, false, true, true},     {"off", 0, false, false, true},
      {"", 0, false, false, false},       {"2|6|9|12", 0, false, false, false},
      {"nan", 0, false, false, false},    {"inf", 0, false, false, false},
      {"1e999", 0, false, false, false},  {"12abc", 0, false, false, false},
  };
  for (const Case& c : cases) {
    ConfigValue v{c.text, ValueSource::Remote};
    EXPECT_EQ(v.StringValue(), c.text);
    auto d = v.DoubleValue();
    auto b = v.BoolValue();
    EXPECT_EQ(d.ok, c.numberOk) << '"' << c.text << '"';
    EXPECT_EQ(d.value, c.number) << '"' << c.text << '"';
    EXPECT_EQ(b.ok, c.flagOk) << '"' << c.text << '"';
    EXPECT_EQ(b.value, c.flag) << '"' << c.text << '"';
  }
}

TEST_F(RemoteConfigTest, FileValuesArriveOnlyAfterFetchAndActivationOverDefaults) {
  client.SetDefaults({{"showRateLevelData", std::string("2|6|9|12")},
                      {"interstitialAd_Interval", 60.0},
                      {"showRewardedAdsOnPointerDown", true}});
  EXPECT_EQ(client.GetValue("interstitialAd_Interval").DoubleValue().value, 60);
  EXPECT_EQ(client.GetValue("showRewardedAdsOnPointerDown").source, ValueSource::Default);
  EXPECT_TRUE(client.GetValue("showRewardedAdsOnPointerDown").BoolValue().value);
  // An unknown name isn't an error: it gives a value with the source Static, whose number
  // conversion fails.
  EXPECT_EQ(client.GetValue("unknown").source, ValueSource::Static);
  EXPECT_FALSE(client.GetValue("unknown").DoubleValue().ok);

  // No file: a successful fetch with nothing remote; the defaults hold.
  EXPECT_EQ(client.Info().lastFetchStatus, LastFetchStatus::Pending);
  StepSeconds(1);
  FetchRequest r = FetchNow();
  EXPECT_TRUE(r.IsCompleted());
  EXPECT_EQ(infoAtCompletion.lastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(infoAtCompletion.lastFetchFailureReason, FetchFailureReason::None);
  // The helper stops about 0.05 seconds after the completion, inside the 100 ms. A time taken when
  // the request began would lie further back by the whole latency.
  EXPECT_LT(std::chrono::abs(runtime.UtcNow() - infoAtCompletion.fetchTime), 100ms)
      << "fetch time is the completion's";
  client.Activate();
  EXPECT_EQ(client.GetValue("showRateLevelData").StringValue(), "2|6|9|12");

  // Number, flag and text are accepted as entries; the array is passed over with a warning and
  // doesn't fail the fetch.
  WriteRemote(R"({"interstitialAd_Interval": 45.5, "showRewardedAdsOnPointerDown": false,
                  "showRateLevelData": "3|7", "ignored": [1]})");
  EXPECT_TRUE(FetchNow().IsCompleted());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"ignored\""));
  EXPECT_EQ(client.GetValue("interstitialAd_Interval").DoubleValue().value, 60) << "used before activation";
  std::optional<bool> activated;
  // The values switch inside the call, but the callback waits for the next frame.
  client.Activate([&](bool a) { activated = a; });
  EXPECT_FALSE(activated);
  EXPECT_EQ(client.GetValue("interstitialAd_Interval").DoubleValue().value, 45.5);
  EXPECT_EQ(client.GetValue("interstitialAd_Interval").source, ValueSource::Remote);
  EXPECT_FALSE(client.GetValue("showRewardedAdsOnPointerDown").BoolValue().value);
  EXPECT_EQ(client.GetValue("showRateLevelData").StringValue(), "3|7");
  Step();
  EXPECT_EQ(activated, true);

  // A younger success than the cache expiration is served without reading the file again.
  const engine::UtcTime fetched = client.Info().fetchTime;
  // The new 30 shows which path ran: with an expiration of 3600 seconds the earlier success is
  // still young, so 45.5 and its fetch time stay; with 0 the file is read again.
  WriteRemote(R"({"interstitialAd_Interval": 30})");
  StepSeconds(2);
  EXPECT_TRUE(FetchNow(3600).IsCompleted());
  EXPECT_EQ(infoAtCompletion.fetchTime, fetched);
  client.Activate();
  EXPECT_EQ(client.GetValue("interstitialAd_Interval").DoubleValue().value, 45.5);
  EXPECT_TRUE(FetchNow(0).IsCompleted());
  client.Activate();
  EXPECT_EQ(client.GetValue("interstitialAd_Interval").DoubleValue().value, 30);
  EXPECT_GT(client.Info().fetchTime, fetched);
}

TEST_F(RemoteConfigTest, EveryFailureIsInTheFetchInformationBeforeTheCompletion) {
  // A remote value that differs from the default makes a wrong activation visible: after each of
  // the four outcomes below, Activate must change nothing.
  client.script.remoteValues = std::map<std::string, std::string>{{"k", "remote"}};
  client.SetDefaults({{"k", std::string("default")}});

  // One outcome per fetch, in the order of the table below. Pending is the odd one: the request
  // completes, yet the status stays Pending and no values arrive.
  client.script.nextFetches = {
      FetchOutcome::Of(FetchOutcome::Kind::Error), FetchOutcome::Of(FetchOutcome::Kind::Invalid),
      FetchOutcome::Of(FetchOutcome::Kind::Pending), FetchOutcome::Of(FetchOutcome::Kind::Cancelled)};
  struct Expect {
    FetchRequestState state;
    LastFetchStatus status;
    FetchFailureReason reason;
  };
  const Expect expects[] = {
      {FetchRequestState::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error},
      {FetchRequestState::Faulted, LastFetchStatus::Failure, FetchFailureReason::Invalid},
      {FetchRequestState::Completed, LastFetchStatus::Pending, FetchFailureReason::None},
      {FetchRequestState::Cancelled, LastFetchStatus::Failure, FetchFailureReason::Error},
  };
  for (const Expect& e : expects) {
    FetchRequest r = FetchNow();
    EXPECT_EQ(r.state, e.state) << FetchRequestStateName(e.state);
    EXPECT_EQ(infoAtCompletion.lastFetchStatus, e.status) << LastFetchStatusName(e.status);
    EXPECT_EQ(infoAtCompletion.lastFetchFailureReason, e.reason) << FetchFailureReasonName(e.reason);
    client.Activate();
    EXPECT_EQ(client.GetValue("k").StringValue(), "default");
  }

  // Throttled: refused until its end, then served again.
  client.script.nextFetches = {FetchOutcome::Throttled(30)};
  // The 30 seconds count from the completion, so the 500 ms are added to the present time.
  const engine::UtcTime throttledAt = runtime.UtcNow() + 500ms;  // the completion comes after the latency
  EXPECT_TRUE(FetchNow().IsFaulted());
  EXPECT_EQ(infoAtCompletion.lastFetchFailureReason, FetchFailureReason::Throttled);
  auto end = infoAtCompletion.throttledEndTime - throttledAt;
  EXPECT_LT(std::chrono::abs(end - 30s), 100ms);
  // The next fetch is refused about 20 seconds into the block, and the refusal doesn't lengthen
  // it: 0.05 + 20 + 0.55 + 10 = 30.6 seconds after the throttling began, the one after that
  // succeeds.
  StepSeconds(20);
  EXPECT_TRUE(FetchNow().IsFaulted());
  EXPECT_EQ(infoAtCompletion.lastFetchFailureReason, FetchFailureReason::Throttled);
  StepSeconds(10);
  EXPECT_TRUE(FetchNow().IsCompleted());
  EXPECT_EQ(infoAtCompletion.lastFetchStatus, LastFetchStatus::Success);

  // Offline: faulted with the reason error; the fetched-but-unactivated values stay pending.
  runtime.SetReachability(Reachability::NotReachable);
  EXPECT_TRUE(FetchNow().IsFaulted());
  EXPECT_EQ(infoAtCompletion.lastFetchFailureReason, FetchFailureReason::Error);
  // The success before going offline had not been activated, so this call still has its values to
  // apply.
  client.Activate();
  EXPECT_EQ(client.GetValue("k").StringValue(), "remote");
}

TEST_F(RemoteConfigTest, AnUnreadableFileFaultsTheFetchLogsAndKeepsTheValues) {
  ExpectErrors();
  WriteRemote(R"({"k": "first"})");
  ASSERT_TRUE(FetchNow().IsCompleted());
  client.Activate();
  // The first text is cut off; the second is valid JSON but an array, and the top level must be an
  // object.
  for (const char* bad : {"{ \"k\": ", "[1, 2]"}) {
    log.Clear();
    WriteRemote(bad);
    EXPECT_TRUE(FetchNow().IsFaulted()) << bad;
    EXPECT_EQ(infoAtCompletion.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(infoAtCompletion.lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "remote_config.json")) << bad;
    client.Activate();
    EXPECT_EQ(client.GetValue("k").StringValue(), "first");
  }
}

TEST(SdkRuntimeTest, UtcTextIsIso8601) {
  // The 999 ms are cut off, not rounded up, so the text ends in 20 seconds and not 21.
  EXPECT_EQ(engine::FormatUtc(engine::UtcTime{} + 1'700'000'000s + 999ms), "2023-11-14T22:13:20Z");
}

}  // namespace
