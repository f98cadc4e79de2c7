/*
 * Builds the set of SDK key and ad-unit ids, starting from built-in values and replacing one only
 * when the JSON file holds a well-formed string for it. LoadFrom reads, parses, then walks a table
 * that ties each JSON name to its member and its check. A failure at any of these steps leaves
 * built-in values in place and shows only as a log warning.
 */
#include "engine/sdk/ad_settings.h"

#include "engine/core/log.h"
#include "engine/core/storage.h"

namespace engine::sdk {

AdSettings AdSettings::Defaults() {
  AdSettings s;
  s.sdkKey = "OutpostStandInSdkKey_NotForRelease_ahovCJQX4bipwDKRY5cjqxELSZ6dkryFMT07elszGNU18fmtAHO";
  s.bannerUnitId = "0b0a0e0000000001";
  s.interstitialUnitId = "0b0a0e0000000002";
  s.rewardedUnitId = "0b0a0e0000000003";
  s.appOpenUnitId = "0b0a0e0000000004";
  return s;
}

bool AdSettings::IsValidSdkKey(std::string_view key) {
  if (key.size() != 86) return false;
  for (char c : key) {
    // Explicit ranges rather than std::isalnum keep the answer independent of the locale.
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool AdSettings::IsValidUnitId(std::string_view id) {
  if (id.size() != 16) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

AdSettings AdSettings::Load() {
  return LoadFrom(DataFolder::File(kFileName));
}

AdSettings AdSettings::LoadFrom(const std::string& path) {
  AdSettings s = Defaults();
  const std::string where = std::string("Ad settings ('") + kFileName + "')";
  auto text = ReadWholeFile(path);
  if (!text) {
    Log::Warning(where + " not found: using the placeholder SDK key and ad-unit ids.");
    return s;
  }
  auto json = ParseJson(*text);
  if (!json || !json->is_object()) {
    // The parser's message may quote the file, and so a key: leave it out.
    Log::Warning(where + " is not a JSON object: using the placeholder SDK key and ad-unit ids.");
    return s;
  }
  // One row per setting, so a new one needs a member, a default and a row here.
  struct Field {
    const char* name;
    std::string AdSettings::* member;
    bool (*valid)(std::string_view);
    const char* form;
  };
  const Field fields[] = {
      {"sdk_key", &AdSettings::sdkKey, &IsValidSdkKey, "86 letters, digits or underscores"},
      {"banner", &AdSettings::bannerUnitId, &IsValidUnitId, "16 lower-case hexadecimal digits"},
      {"interstitial", &AdSettings::interstitialUnitId, &IsValidUnitId, "16 lower-case hexadecimal digits"},
      {"rewarded", &AdSettings::rewardedUnitId, &IsValidUnitId, "16 lower-case hexadecimal digits"},
      {"app_open", &AdSettings::appOpenUnitId, &IsValidUnitId, "16 lower-case hexadecimal digits"},
  };
  // Fields stand alone: with a good "banner" and a numeric "rewarded", the banner is taken and the
  // rewarded id keeps its default.
  for (const Field& f : fields) {
    auto it = json->find(f.name);
    if (it == json->end()) {
      Log::Warning(where + ": \"" + f.name + "\" is missing; its placeholder is used.");
      continue;
    }
    // The type test must come first, since get_ref throws when the JSON value is not a string.
    if (!it->is_string() || !f.valid(it->get_ref<const std::string&>())) {
      Log::Warning(where + ": \"" + f.name + "\" is not " + f.form + "; its placeholder is used.");
      continue;
    }
    s.*f.member = it->get<std::string>();
  }
  return s;
}

}  // namespace engine::sdk
