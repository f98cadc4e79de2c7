/*
 * Checks two sides of the analytics client: the dependency check answers through a callback after
 * a scripted delay, and logged events are kept in memory and written to a file as one JSON object
 * per line. The event test logs four events, reads them back from the client and then compares the
 * file line by line with the same events. It reads the file while the client is still alive, so
 * the lines must be there without any closing call.
 */
#include "engine/sdk/analytics_client.h"

#include <gtest/gtest.h>

#include "engine/core/storage.h"
#include "sdk_test_support.h"
#include "test_world.h"

using namespace engine::sdk;

namespace {

class AnalyticsClientTest : public testing_support::WorldTest {
 protected:
  sdk_test::ScratchDataFolder folder;
  AnalyticsClient& client = world().GetSystem<AnalyticsClient>();
};

TEST_F(AnalyticsClientTest, DependencyCheckAnswersLaterWithTheScriptedNamedStatus) {
  const std::pair<DependencyStatus, const char*> cases[] = {
      {DependencyStatus::Available, "Available"},
      {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
      {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
      {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
      {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
      {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
      {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
      {DependencyStatus::UnavailableOther, "UnavailableOther"},
  };
  for (const auto& [status, name] : cases) {
    EXPECT_EQ(DependencyStatusName(status), name);
    client.script.dependencyStatus = status;
    // With 0.5 seconds set, 0.4 is too early and 0.6 is late enough.
    client.script.checkLatency = 0.5;
    std::optional<DependencyStatus> got;
    client.CheckAndFixDependencies([&](DependencyStatus s) { got = s; });
    EXPECT_FALSE(got) << "answered inside the call";
    StepSeconds(0.4);
    EXPECT_FALSE(got) << "answered before its latency";
    StepSeconds(0.2);
    EXPECT_EQ(got, status) << name;
  }
}

TEST_F(AnalyticsClientTest, EventsKeepParameterOrderUnsetTextsAndReachTheEventFile) {
  client.SetUserId("device-1");
  client.SetUserProperty("tier", "free");
  client.LogEvent("inter_Restart Level");
  // A text with no value is kept as a parameter and written as null, not dropped.
  client.LogEvent("ad_paid",
                  {EventParameter::Text("position", std::nullopt), EventParameter::Text("ad_unit", "u1"),
                   EventParameter::Text("ad_format", "banner"), EventParameter::Number("value", 0.25)});
  // The name appears twice with different types; the later number must not replace the text.
  client.LogEvent("level_completed",
                  {EventParameter::Text("level", "12"), EventParameter::Number("level", 3)});
  // The byte ff can't occur in UTF-8, and c3 alone is a lead byte with nothing after it. The event
  // must still be logged and give a line that parses.
  client.LogEvent("bad \xff text", {EventParameter::Text("p", std::string("\xc3"))});  // broken UTF-8

  ASSERT_EQ(client.Events().size(), 4u);
  EXPECT_EQ(client.UserId(), "device-1");
  EXPECT_EQ(client.UserProperties().at("tier"), "free");
  const LoggedEvent& paid = client.Events()[1];
  ASSERT_EQ(paid.parameters.size(), 4u);
  EXPECT_EQ(paid.parameters[0].name, "position");
  // The outer value says whether the parameter is text at all, the inner one whether that text was
  // set.
  EXPECT_FALSE(paid.parameters[0].TextValue()->has_value());
  EXPECT_EQ(*paid.parameters[3].NumberValue(), 0.25);
  EXPECT_FALSE(client.Events()[2].parameters[0].IsNumber()) << "the level number stays text";

  auto text = engine::ReadWholeFile(engine::DataFolder::File(AnalyticsClient::kEventFileName));
  ASSERT_TRUE(text);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Takes just lines that end in a newline; an unfinished last one would leave three and fail the
  // count below.
  for (std::size_t nl; (nl = text->find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text->substr(start, nl - start));
  ASSERT_EQ(lines.size(), 4u);
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], AnalyticsClient::EventLine(client.Events()[i]));
  auto json = engine::ParseOrderedJson(lines[1]);
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["name"], "ad_paid");
  EXPECT_EQ((*json)["parameters"].dump(),
            R"([{"name":"position","value":null},{"name":"ad_unit","value":"u1"},)"
            R"({"name":"ad_format","value":"banner"},{"name":"value","value":0.25}])");
  EXPECT_TRUE(engine::ParseOrderedJson(lines[3])) << "a broken text still gives a JSON line";
}

}  // namespace
