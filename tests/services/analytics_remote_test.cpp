// The analytics controller and the remote-configuration controller against their scripted clients.
#include <cfloat>
#include <map>
#include <string>
#include <vector>

#include "services_fixture.h"

using engine::sdk::DependencyStatus;
using engine::sdk::FetchOutcome;

// Events logged before the dependency check ends are dropped, not queued: LogEvent returns false,
// the revenue call leaves no trace, and the list is still empty once the ready handler has run.
TEST_F(ServicesTest, AnalyticsDropsEverythingUntilReadyThenSendsParametersInOrder) {
  AnalyticsController* a = AnalyticsController::Instance();
  int ready = 0, late = 0;
  int token = 0;
  a->OnAnalyticsReady.Add(&token, [&] { ++ready; });
  EXPECT_FALSE(a->LogEvent("early"));
  a->LogEventAdsRevenue(std::nullopt, "unit", "net", "banner", 0.5, "usd");
  StepSeconds(0.5);
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(analytics().Events().empty());
  // Readiness is announced once and not replayed: this handler is added after the fact, and one
  // second later it still has not run. Code that may subscribe late has to look at IsReady() as
  // well.
  a->OnAnalyticsReady.Add(&late, [&] { ++late; });

  EXPECT_TRUE(a->LogEvent("inter_Restart Level"));
  a->LogEventAdsRevenue(std::nullopt, "unit", "net", "banner", 0.5, "usd");
  a->LogEventLevelComplete(12, 3.5f, true);
  StepSeconds(1);
  EXPECT_EQ(late, 0);
  ASSERT_EQ(EventNames(), (std::vector<std::string>{"inter_Restart Level", "ad_paid", "level_completed"}));

  // Index 1 is the ad_paid event. Its parameters do not follow the argument order: the call passes
  // unit, net, banner, while the format comes third and the network fourth in the event. Checking
  // "banner" at index 2 and "net" at index 3 catches a swap of the two.
  const auto& paid = analytics().Events()[1].parameters;
  std::vector<std::string> names;
  for (const auto& p : paid) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"position", "ad_unit", "ad_format", "ad_network", "currency",
                                             "value"}));
  EXPECT_FALSE(paid[0].TextValue()->has_value());  // an unset placement stays unset
  EXPECT_EQ(**paid[2].TextValue(), "banner");
  EXPECT_EQ(**paid[3].TextValue(), "net");
  EXPECT_EQ(*paid[5].NumberValue(), 0.5);
  // The level number travels as the text "12", so NumberValue() is not the way to read it.
  EXPECT_EQ(**analytics().Events()[2].parameters[0].TextValue(), "12");
}

TEST_F(ServicesTest, AnalyticsUnavailableStaysNotReadyWithOneError) {
  ExpectErrors();
  analytics().script.dependencyStatus = DependencyStatus::UnavailableMissing;
  AnalyticsController* a = AnalyticsController::Instance();
  StepSeconds(1);
  EXPECT_FALSE(a->IsReady());
  // A whole second of frames passes after the failed check, so a count of 1 also shows that the
  // error is not repeated per frame.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UnavailableMissing"));
}

TEST_F(ServicesTest, RemoteLevelListKeepsEveryPieceThatIsAnInteger) {
  // In the last text, spaces and a plus sign around 7 are accepted and -3 is kept, 4x is dropped
  // whole instead of being read as 4, and 99999999999 is dropped because it exceeds a 32-bit int.
  // Empty pieces, as in 2||a|5, are skipped without ending the list.
  const std::map<std::string, std::vector<int>> cases = {
      {"2|6|9|12", {2, 6, 9, 12}}, {"", {}}, {"2||a|5", {2, 5}}, {" +7 |-3|4x|99999999999", {7, -3}}};
  // The map yields its keys in sorted order, and the parsed list is static. Each pass therefore
  // also proves that the list is replaced and not appended to: {7, -3} is followed by exactly {2,
  // 6, 9, 12}.
  for (const auto& [text, levels] : cases) {
    RemoteConfigController::showRateLevelData = text;
    RemoteConfigController::Instance()->GetShowRateLevels();
    EXPECT_EQ(RemoteConfigController::showRateLevels, levels) << '"' << text << '"';
  }
}

struct FetchCase {
  const char* name;
  FetchOutcome outcome;
  std::vector<std::string> lines;  // information lines from the request's own on, frame numbers cut
  // Three states: true or false is what the completion handler received, and an unset value would
  // mean that it did not run.
  std::optional<bool> notified;
};

class FetchTest : public ServicesTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(FetchTest, EveryOutcomeIsLoggedAndReported) {
  const FetchCase& c = GetParam();
  remote().script.nextFetches.push_back(c.outcome);
  // The remote values are valid in every case, so a failed fetch that applied them anyway would
  // show up as an interval of 45.5 instead of 60.
  remote().script.remoteValues = std::map<std::string, std::string>{{"interstitialAd_Interval", "45.5"},
                                                                    {"showRewardedAdsOnPointerDown", "false"},
                                                                    {"showRateLevelData", "3|5"}};
  RemoteConfigController* rc = RemoteConfigController::Instance();
  std::optional<bool> notified;
  rc->OnFetchCompleted = [&](bool ok) { notified = ok; };
  rc->Initialize();
  EXPECT_TRUE(RemoteConfigController::showRewardedAdsOnPointerDown);  // nothing stored yet reads as 1
  // Drops what Initialize has logged so far, so that the comparison below starts with the outcome
  // of the fetch.
  log.Clear();
  StepSeconds(2);

  std::vector<std::string> lines;
  // Trailing digits are cut because they change with timing. The cast matters: std::isdigit is
  // undefined for a negative char, which a byte above 127 can be.
  for (std::string line : log.Texts(engine::LogLevel::Info)) {
    while (!line.empty() && std::isdigit(static_cast<unsigned char>(line.back()))) line.pop_back();
    // These two messages continue with text that varies from run to run, so they are reduced to
    // their fixed beginning.
    if (line.rfind("Remote data loaded", 0) == 0) line = "Remote data loaded";
    if (line.rfind("Fetch throttled until", 0) == 0) line = "Fetch throttled until";
    lines.push_back(line);
  }
  EXPECT_EQ(lines, c.lines);
  EXPECT_EQ(notified, c.notified);
  // An unset notification counts as not applied. Without a successful fetch the interval keeps its
  // code default of 60 and no key is stored, so a failed fetch leaves nothing behind for the next
  // start.
  const bool applied = c.notified.value_or(false);
  EXPECT_EQ(RemoteConfigController::interstitialAd_Interval, applied ? 45.5f : 60.0f);
  EXPECT_EQ(engine::Settings::HasKey("interstitialAd_Interval"), applied);
  if (applied) {
    EXPECT_EQ(engine::Settings::GetFloat("interstitialAd_Interval"), 45.5f);
    // The flag is stored as an int. The fallback 7 is neither 0 nor 1, so a missing key cannot
    // pass for a stored false.
    EXPECT_EQ(engine::Settings::GetInt("showRewardedAdsOnPointerDown", 7), 0);
    EXPECT_EQ(RemoteConfigController::showRateLevels, (std::vector<int>{3, 5}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Services, FetchTest,
    ::testing::Values(FetchCase{"Success",
                                FetchOutcome::Success(),
                                {"Fetch completed successfully!", "Remote data loaded"},
                                true},
                      FetchCase{"Throttled",
                                FetchOutcome::Throttled(60),
                                {"Fetch encountered an error.", "Fetch throttled until"},
                                false},
                      FetchCase{"Error",
                                FetchOutcome::Of(FetchOutcome::Kind::Error),
                                {"Fetch encountered an error.", "Fetch failed for unknown reason"},
                                false},
                      FetchCase{"Invalid",
                                FetchOutcome::Of(FetchOutcome::Kind::Invalid),
                                {"Fetch encountered an error."},
                                false},
                      FetchCase{"Pending",
                                FetchOutcome::Of(FetchOutcome::Kind::Pending),
                                {"Fetch completed successfully!", "Latest Fetch call still pending."},
                                false},
                      // The client records a cancelled fetch as failed with an error.
                      FetchCase{"Cancelled",
                                FetchOutcome::Of(FetchOutcome::Kind::Cancelled),
                                {"Fetch canceled.", "Fetch failed for unknown reason"},
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each value is judged on its own: the stored -5 and the remote 1e300, which is beyond the range
// of a float, leave the interval at 60, and "maybe" leaves the flag true, while the level text "1"
// from the same fetch is taken over.
TEST_F(ServicesTest, UnusableRemoteAndStoredValuesKeepTheCurrentOnesWithAWarning) {
  engine::Settings::SetFloat("interstitialAd_Interval", -5);
  remote().script.remoteValues = std::map<std::string, std::string>{{"interstitialAd_Interval", "1e300"},
                                                                    {"showRewardedAdsOnPointerDown", "maybe"},
                                                                    {"showRateLevelData", "1"}};
  RemoteConfigController* rc = RemoteConfigController::Instance();
  rc->Initialize();
  // Checked before any frame is stepped, so this covers the stored value alone; the check after
  // the two seconds covers the remote one.
  EXPECT_EQ(RemoteConfigController::interstitialAd_Interval, 60.0f);
  StepSeconds(2);
  EXPECT_EQ(RemoteConfigController::interstitialAd_Interval, 60.0f);
  EXPECT_TRUE(RemoteConfigController::showRewardedAdsOnPointerDown);
  EXPECT_EQ(RemoteConfigController::showRateLevelData, "1");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Stored \"interstitialAd_Interval\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Remote \"interstitialAd_Interval\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Remote \"showRewardedAdsOnPointerDown\""));
}

TEST_F(ServicesTest, RemoteTextIsBoundedAndReachesTheLogEscaped) {
  engine::Settings::SetString("showRateLevelData", std::string(300, '7'));
  remote().script.remoteValues =
      std::map<std::string, std::string>{{"showRateLevelData", "3|4\n[error] forged\x1b[2J"}};
  RemoteConfigController::Instance()->Initialize();
  EXPECT_EQ(RemoteConfigController::showRateLevelData, "2|6|9|12")
      << "a stored text that long is no level list";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Stored \"showRateLevelData\" is 300 characters long"));
  StepSeconds(2);
  // The text splits at the bar into "3" and "4" followed by a line break and more. The second
  // piece is not an integer as a whole, so 3 alone remains.
  EXPECT_EQ(RemoteConfigController::showRateLevels, (std::vector<int>{3}));
  // No log line may hold a raw line break or escape character; otherwise a remote value could
  // start what looks like a log line of its own.
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.text.find_first_of("\n\x1b"), std::string::npos) << line.text;
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "3|4\\n[error] forged\\x1b[2J"));

  remote().script.remoteValues =
      std::map<std::string, std::string>{{"showRateLevelData", std::string(5000, '1')}};
  RemoteConfigController::Instance()->FetchDataAsync();
  StepSeconds(2);
  // The overlong text is refused and the earlier one stays, still in its raw form: escaping
  // applies to the log output, not to the stored field.
  EXPECT_EQ(RemoteConfigController::showRateLevelData, "3|4\n[error] forged\x1b[2J");
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning, "Remote \"showRateLevelData\" is 5000 characters long"));
}
