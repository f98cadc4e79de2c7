/*
 * Layers the ad tunables: code defaults first, then stored settings, then fetched values.
 * Initialize loads the stored values, registers the result as the client's defaults and starts a
 * fetch; FetchComplete activates a successful one, has RefrectProperties copy it into the statics
 * and save it, and then tells the handler. Each outside number or list is checked before it
 * replaces a static, so a refused one leaves the earlier layer's value standing. showRateLevels is
 * derived from showRateLevelData and must be rebuilt whenever that text changes.
 */
#include "services/remote_config_controller.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/storage.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

OUTPOST_REGISTER_COMPONENT(RemoteConfigController);

using engine::sdk::FetchFailureReason;
using engine::sdk::LastFetchStatus;
using engine::sdk::RemoteConfigClient;

namespace {

// Each key names both the stored setting and the remote value. Renaming one loses what earlier
// runs stored and stops matching the key set up on the service.
constexpr const char* kShowRateLevelData = "showRateLevelData";
constexpr const char* kInterstitialInterval = "interstitialAd_Interval";
constexpr const char* kShowRewardedOnPointerDown = "showRewardedAdsOnPointerDown";

RemoteConfigClient& Client() {
  return engine::World::Current().GetSystem<RemoteConfigClient>();
}

std::string FrameNumber() {
  return std::to_string(engine::Time::FrameCount());
}

// The level list is a handful of numbers; a longer text is damage or abuse, not a list.
constexpr std::size_t kMaxLevelListLength = 256;

// A stored or remote level list, or nothing (with a warning) when it is too long to be one.
bool IsUsableLevelList(const std::string& text, const char* from) {
  // The limit is inclusive: 256 characters pass, 257 do not. Callers move the text into the static
  // only on true, so the warning can still quote the list being kept.
  if (text.size() <= kMaxLevelListLength) return true;
  engine::Log::Warning(std::string(from) + " \"showRateLevelData\" is " + std::to_string(text.size()) +
                       " characters long, more than " + std::to_string(kMaxLevelListLength) + "; keeping \"" +
                       RemoteConfigController::showRateLevelData + "\".");
  return false;
}

// Remote and stored values are outside input: an interval must be a finite, non-negative float.
bool IsUsableInterval(double seconds) {
  // Takes a double so that the range is tested before the value is narrowed: 1e300 is finite as a
  // double but does not fit a float. NaN and infinities fail isfinite, while zero is accepted.
  return std::isfinite(seconds) && seconds >= 0 && seconds <= FLT_MAX;
}

// A signed 32-bit integer with optional surrounding white space and one sign, nothing else.
bool ParseLevel(const std::string& rawPiece, int& out) {
  const std::string_view piece = engine::format::TrimSpace(rawPiece);
  const std::size_t end = piece.size();
  std::size_t i = 0;
  bool negative = false;
  if (i < end && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
  // Nothing left after the sign means an empty piece or a lone "+" or "-", which is no number.
  if (i == end) return false;
  long long value = 0;
  for (; i < end; ++i) {
    char c = piece[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // Testing after each digit keeps value far from overflowing, however many digits follow. The
    // bound is one above the largest int because the sign is not applied yet: "-2147483648" must
    // get through, while "2147483648" passes here and is refused by the range test below.
    if (value > 2147483648LL) return false;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

// The statics outlive any one controller, so a new instance would otherwise start with the
// previous one's values. These numbers repeat the initializers in the class and must change with
// them. showRateLevels stays empty until GetShowRateLevels runs again.
void RemoteConfigController::ResetToCodeDefaults() {
  interstitialAd_Interval = 60;
  interstitialAdRewarded_Interval = 20;
  interstitialAd_PopupCloseDelayed = 5;
  interstitialAd_MinReloadFailedDelay = 2;
  interstitialAd_MaxReloadFailedDelay = 128;
  rewardedAd_MinReloadFailedDelay = 2;
  rewardedAd_MaxReloadFailedDelay = 128;
  showRewardedAdsOnPointerDown = false;
  showRateLevelData = "2|6|9|12";
  showRateLevels.clear();
}

void RemoteConfigController::Initialize() {
  // Loading comes first so that the defaults registered below carry the values saved by an earlier
  // run, not just the code defaults.
  LoadData();
  std::map<std::string, engine::sdk::DefaultValue> defaults;
  defaults.emplace(kShowRateLevelData, showRateLevelData);
  defaults.emplace(kInterstitialInterval, static_cast<double>(interstitialAd_Interval));
  defaults.emplace(kShowRewardedOnPointerDown, showRewardedAdsOnPointerDown);
  Client().SetDefaults(defaults);
  engine::Log::Info("RemoteConfig configured and ready!");
  FetchDataAsync();
}

void RemoteConfigController::LoadData() {
  // The current list is the fallback, so a missing key changes nothing.
  if (std::string stored = engine::Settings::GetString(kShowRateLevelData, showRateLevelData);
      IsUsableLevelList(stored, "Stored"))
    showRateLevelData = std::move(stored);
  if (engine::Settings::HasKey(kInterstitialInterval)) {
    float stored = engine::Settings::GetFloat(kInterstitialInterval, interstitialAd_Interval);
    if (IsUsableInterval(stored)) {
      interstitialAd_Interval = stored;
    } else {
      engine::Log::Warning("Stored \"interstitialAd_Interval\" is not a usable interval; keeping " +
                           std::to_string(interstitialAd_Interval) + " s.");
    }
  }
  showRewardedAdsOnPointerDown = engine::Settings::GetInt(kShowRewardedOnPointerDown, 1) == 1;
  // Runs even when the stored list was refused, since showRateLevels must be filled from the text
  // that was kept.
  GetShowRateLevels();
}

// Writes the statics as they stand, including any value kept because its remote counterpart was
// refused. The flag is stored as 1 or 0 to match the comparison in LoadData.
void RemoteConfigController::SaveData() {
  engine::Settings::SetString(kShowRateLevelData, showRateLevelData);
  engine::Settings::SetFloat(kInterstitialInterval, interstitialAd_Interval);
  engine::Settings::SetInt(kShowRewardedOnPointerDown, showRewardedAdsOnPointerDown ? 1 : 0);
}

void RemoteConfigController::FetchDataAsync() {
  engine::Log::Info("Fetching data...");
  // A Ref instead of a bare pointer: if the answer comes after the controller is gone, Get gives
  // null and the answer is dropped.
  engine::Ref<RemoteConfigController> self = this;
  Client().Fetch(0, [self](const engine::sdk::FetchRequest& request) {
    if (RemoteConfigController* controller = self.Get()) controller->FetchComplete(request);
  });
}

void RemoteConfigController::FetchComplete(const engine::sdk::FetchRequest& request) {
  if (request.IsCancelled()) {
    engine::Log::Info("Fetch canceled.");
  } else if (request.IsFaulted()) {
    engine::Log::Info("Fetch encountered an error.");
  } else if (request.IsCompleted()) {
    engine::Log::Info("Fetch completed successfully!");
  }

  // The request's own state was only logged above; the client's last fetch status decides what
  // happens next.
  RemoteConfigClient& client = Client();
  const engine::sdk::FetchInfo& info = client.Info();
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Success:
      // The order matters: activate the fetched values, copy them into the statics, then notify,
      // so that the handler already sees the new tunables.
      client.Activate();
      engine::Log::Info("Remote data loaded and ready (last fetch time " + engine::FormatUtc(info.fetchTime) +
                        ")." + FrameNumber());
      RefrectProperties();
      NotifyFetchCompleted(true);
      return;
    case LastFetchStatus::Failure:
      switch (info.lastFetchFailureReason) {
        case FetchFailureReason::Throttled:
          engine::Log::Info("Fetch throttled until " + engine::FormatUtc(info.throttledEndTime) +
                            FrameNumber());
          break;
        case FetchFailureReason::Error:
          engine::Log::Info("Fetch failed for unknown reason" + FrameNumber());
          break;
        default:
          break;
      }
      NotifyFetchCompleted(false);
      return;
    case LastFetchStatus::Pending:
      engine::Log::Info("Latest Fetch call still pending." + FrameNumber());
      NotifyFetchCompleted(false);
      return;
  }
}

void RemoteConfigController::NotifyFetchCompleted(bool applied) {
  if (OnFetchCompleted) {
    // A copy: the handler may assign another one.
    std::function<void(bool)> handler = OnFetchCompleted;
    handler(applied);
  }
}

// The three values are judged separately, so one bad value does not hold back the others.
void RemoteConfigController::RefrectProperties() {
  RemoteConfigClient& client = Client();
  if (std::string remote = client.GetValue(kShowRateLevelData).StringValue();
      IsUsableLevelList(remote, "Remote"))
    showRateLevelData = std::move(remote);

  engine::sdk::Converted<double> interval = client.GetValue(kInterstitialInterval).DoubleValue();
  if (interval.ok && IsUsableInterval(interval.value)) {
    interstitialAd_Interval = static_cast<float>(interval.value);
  } else {
    engine::Log::Warning("Remote \"interstitialAd_Interval\" is not a usable interval; keeping " +
                         std::to_string(interstitialAd_Interval) + " s.");
  }

  engine::sdk::Converted<bool> onPointerDown = client.GetValue(kShowRewardedOnPointerDown).BoolValue();
  if (onPointerDown.ok) {
    showRewardedAdsOnPointerDown = onPointerDown.value;
  } else {
    engine::Log::Warning("Remote \"showRewardedAdsOnPointerDown\" is not a bool; keeping " +
                         std::string(showRewardedAdsOnPointerDown ? "true" : "false") + ".");
  }

  // The text may just have changed, so the parsed list is rebuilt before anything reads it.
  GetShowRateLevels();
  engine::Log::Warning(showRateLevelData);
  SaveData();
  // Set last, once the values are in the statics and have been passed to storage.
  isDataFetched = true;
}

// Splits at each bar, keeping order and duplicates and skipping pieces that ParseLevel refuses:
// "2|6|9|12" gives 2, 6, 9, 12, and "2||x|9" gives 2, 9.
void RemoteConfigController::GetShowRateLevels() {
  showRateLevels.clear();
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = showRateLevelData.find('|', start);
    std::string piece =
        showRateLevelData.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    int level = 0;
    if (ParseLevel(piece, level)) showRateLevels.push_back(level);
    // Tested after the piece is parsed, because the last one has no bar behind it; leaving earlier
    // would lose the 12.
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
}
