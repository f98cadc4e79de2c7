/*
 * Checks the reading of the ad settings file: which forms of key and unit id are accepted, how a
 * bad or missing value falls back to its default with a warning, and that neither key nor ids
 * reach the log. The tests write the file into the data folder, call Load and inspect the returned
 * settings and the captured log together. The last test passes the loaded values on to the ad SDK,
 * so the SDK's own messages are searched as well.
 */
#include "engine/sdk/ad_settings.h"

#include <gtest/gtest.h>

#include "engine/core/storage.h"
#include "engine/sdk/ad_sdk.h"
#include "sdk_test_support.h"
#include "test_world.h"

using namespace engine::sdk;
using engine::LogLevel;

namespace {

class AdSettingsTest : public testing_support::WorldTest {
 protected:
  std::string File() const { return engine::DataFolder::File(AdSettings::kFileName); }
  sdk_test::ScratchDataFolder folder;
};

const std::string kKey(86, 'K');

TEST_F(AdSettingsTest, DefaultsHaveTheFormsOfTheRealValues) {
  AdSettings d = AdSettings::Defaults();
  EXPECT_TRUE(AdSettings::IsValidSdkKey(d.sdkKey));
  for (const std::string* id : {&d.bannerUnitId, &d.interstitialUnitId, &d.rewardedUnitId, &d.appOpenUnitId})
    EXPECT_TRUE(AdSettings::IsValidUnitId(*id)) << *id;

  // A key needs 86 characters, so 85 are too few, and 85 plus "-" has the right length but a
  // character that isn't allowed. A unit id is 16 lowercase hex digits: the three below fail on a
  // capital letter, on having 15 digits and on a "g".
  EXPECT_FALSE(AdSettings::IsValidSdkKey(std::string(85, 'a')));
  EXPECT_FALSE(AdSettings::IsValidSdkKey(std::string(85, 'a') + "-"));
  EXPECT_FALSE(AdSettings::IsValidUnitId("0123456789abcdeF"));
  EXPECT_FALSE(AdSettings::IsValidUnitId("0123456789abcde"));
  EXPECT_FALSE(AdSettings::IsValidUnitId("0123456789abcdeg"));
}

TEST_F(AdSettingsTest, FileValuesOfTheRightFormReplaceTheDefaultsOthersWarn) {
  AdSettings missing = AdSettings::Load();
  EXPECT_EQ(missing.sdkKey, AdSettings::Defaults().sdkKey);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not found"));

  log.Clear();
  ASSERT_TRUE(engine::WriteFileAtomic(File(), "{ not json"));
  EXPECT_EQ(AdSettings::Load().interstitialUnitId, AdSettings::Defaults().interstitialUnitId);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a JSON object"));

  log.Clear();
  // Each entry is judged alone: the good key and banner id are taken although the other entries
  // are malformed text, a number and missing.
  ASSERT_TRUE(engine::WriteFileAtomic(File(), R"({"sdk_key": ")" + kKey +
                                                  R"(", "banner": "00000000000000aa", "interstitial": "XYZ",
                                                  "rewarded": 12})"));
  AdSettings s = AdSettings::Load();
  EXPECT_EQ(s.sdkKey, kKey);
  EXPECT_EQ(s.bannerUnitId, "00000000000000aa");
  EXPECT_EQ(s.interstitialUnitId, AdSettings::Defaults().interstitialUnitId);
  EXPECT_EQ(s.rewardedUnitId, AdSettings::Defaults().rewardedUnitId);
  EXPECT_EQ(s.appOpenUnitId, AdSettings::Defaults().appOpenUnitId);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"interstitial\" is not"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"rewarded\" is not"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"app_open\" is missing"));
  // A warning names the entry, not the value found there.
  EXPECT_FALSE(log.Contains(LogLevel::Info, "XYZ") || log.Contains(LogLevel::Warning, "XYZ"));
}

// The key and the ids go through a whole session, including its warnings and errors, and never
// reach a log line.
TEST_F(AdSettingsTest, NoLogLineEverHoldsTheKeyOrAnId) {
  ExpectErrors();
  const std::string ids[] = {"a1a1a1a1a1a1a1a1", "b2b2b2b2b2b2b2b2", "c3c3c3c3c3c3c3c3", "d4d4d4d4d4d4d4d4"};
  ASSERT_TRUE(engine::WriteFileAtomic(File(), R"({"sdk_key": ")" + kKey + R"(", "banner": ")" + ids[0] +
                                                  R"(", "interstitial": ")" + ids[1] + R"(", "rewarded": ")" +
                                                  ids[2] + R"(", "app_open": ")" + ids[3] + R"("})"));
  AdSettings s = AdSettings::Load();
  ASSERT_EQ(s.appOpenUnitId, ids[3]);

  AdSdk& sdk = world().GetSystem<AdSdk>();
  sdk.banner().Create(s.bannerUnitId, BannerPosition::BottomCenter);  // a warning: too early
  sdk.interstitial().Load(s.interstitialUnitId);
  sdk.SetSdkKey(s.sdkKey);
  sdk.Start();
  StepSeconds(2);
  sdk.banner().Create(s.bannerUnitId, BannerPosition::BottomCenter);
  sdk.banner().Show(s.bannerUnitId);
  // The failure goes to the loop's first interstitial load. Passing each id to each format gives
  // the log more chances to show one.
  sdk.interstitial().script.nextLoads = {LoadOutcome::Fail()};
  for (const std::string* unit : {&s.interstitialUnitId, &s.rewardedUnitId, &s.appOpenUnitId}) {
    sdk.interstitial().Load(*unit);
    sdk.rewarded().Load(*unit);
    sdk.appOpen().Load(*unit);
  }
  StepSeconds(1);
  sdk.rewarded().Show(s.rewardedUnitId);
  sdk.appOpen().Show(s.appOpenUnitId);
  StepSeconds(10);
  // A bad file on top.
  ASSERT_TRUE(
      engine::WriteFileAtomic(File(), R"({"sdk_key": ")" + kKey + R"(-", "banner": ")" + ids[0] + R"(X"})"));
  // The key is now 87 characters long and the banner id 17, so both are refused while still
  // containing the searched text in full.
  AdSettings::Load();
  // Cut off inside the second name, so parsing itself fails with the key already in the input.
  ASSERT_TRUE(engine::WriteFileAtomic(File(), R"({"sdk_key": ")" + kKey + R"(", "banner)"));
  AdSettings::Load();

  // Without this, an empty log would pass the loop below.
  EXPECT_FALSE(log.Lines().empty());
  for (const engine::LogLine& line : log.Lines()) {
    // Searching for the first 20 characters also catches a key that was logged shortened.
    EXPECT_EQ(line.text.find(kKey.substr(0, 20)), std::string::npos) << line.text;
    for (const std::string& id : ids) EXPECT_EQ(line.text.find(id), std::string::npos) << line.text;
  }
}

}  // namespace
