#pragma once
// The ad-mediation SDK key and the four ad-unit ids. They are settings, not code: the defaults are
// placeholders of the right form, a release build supplies its own in the data folder's
// "ads_settings.json". None of these values may ever reach the log.
#include <string>
#include <string_view>

namespace engine::sdk {

struct AdSettings {
  std::string sdkKey;
  std::string bannerUnitId;
  std::string interstitialUnitId;
  std::string rewardedUnitId;
  std::string appOpenUnitId;

  static constexpr const char* kFileName = "ads_settings.json";

  // Placeholders of the SDK's forms; the stand-in accepts them, a real SDK would not.
  static AdSettings Defaults();
  // Reads DataFolder::File(kFileName). A missing or unreadable file gives the defaults; a field that
  // is missing or not of its form keeps its default. Each case logs a warning naming the field,
  // never its value.
  static AdSettings Load();
  static AdSettings LoadFrom(const std::string& path);

  // 86 characters of letters, digits and underscores.
  static bool IsValidSdkKey(std::string_view key);
  // 16 lower-case hexadecimal digits.
  static bool IsValidUnitId(std::string_view id);
};

}  // namespace engine::sdk
