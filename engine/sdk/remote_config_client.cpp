/*
 * Keeps three sets of text values: defaults, active remote values and a fetched set waiting for
 * activation. Fetch either answers from the cache or schedules FinishFetch, which decides the
 * outcome, fills the waiting set on success and updates the fetch information. Activate then swaps
 * that set in, and GetValue looks in the active values before the defaults. A fetch alone
 * therefore changes nothing that GetValue returns.
 */
#include "engine/sdk/remote_config_client.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/storage.h"

namespace engine::sdk {

std::string_view FetchRequestStateName(FetchRequestState s) {
  switch (s) {
    case FetchRequestState::Completed:
      return "Completed";
    case FetchRequestState::Faulted:
      return "Faulted";
    case FetchRequestState::Cancelled:
      return "Cancelled";
  }
  return "Faulted";
}

std::string_view LastFetchStatusName(LastFetchStatus s) {
  switch (s) {
    case LastFetchStatus::Success:
      return "Success";
    case LastFetchStatus::Failure:
      return "Failure";
    case LastFetchStatus::Pending:
      return "Pending";
  }
  return "Other";
}

std::string_view FetchFailureReasonName(FetchFailureReason r) {
  switch (r) {
    case FetchFailureReason::None:
      return "None";
    case FetchFailureReason::Throttled:
      return "Throttled";
    case FetchFailureReason::Error:
      return "Error";
    case FetchFailureReason::Invalid:
      return "Invalid";
  }
  return "Other";
}

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: std::tolower is undefined for negative values other than EOF, which a plain
  // char above 127 may become.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string NumberText(double d) {
  char buf[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same double,
  // whatever the locale: 45.0 becomes "45". That form fits easily in 64 characters.
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

}  // namespace

Converted<double> ConfigValue::DoubleValue() const {
  std::string_view t = format::TrimSpace(text);
  // std::from_chars does not accept a leading plus, so "+5" is read as "5".
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return {};
  double d = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), d);
  // Each test catches a different text: the error code "abc" or "1e999", the end pointer "45.5s",
  // where parsing stops at the "s", and isfinite "inf" or "nan", which from_chars accepts.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(d)) return {};
  return {d, true};
}

Converted<bool> ConfigValue::BoolValue() const {
  // Only whole words match, so "2" gives {false, false} while "off" gives {false, true}; the ok
  // flag tells them apart.
  const std::string t = Lower(format::TrimSpace(text));
  if (t == "true" || t == "1" || t == "yes" || t == "on") return {true, true};
  if (t == "false" || t == "0" || t == "no" || t == "off") return {false, true};
  return {};
}

RemoteConfigClient::RemoteConfigClient(World& world) : runtime_(world.GetSystem<SdkRuntime>()) {}

void RemoteConfigClient::SetDefaults(const std::map<std::string, DefaultValue>& defaults,
                                     std::function<void()> completion) {
  // Merges into the existing defaults: a key given again is overwritten, one not mentioned keeps
  // its earlier default.
  for (const auto& [key, value] : defaults) {
    if (const auto* s = std::get_if<std::string>(&value))
      defaults_[key] = *s;
    else if (const auto* d = std::get_if<double>(&value))
      defaults_[key] = NumberText(*d);
    else
      defaults_[key] = std::get<bool>(value) ? "true" : "false";
  }
  runtime_.Deliver(0, [completion = std::move(completion)] {
    if (completion) completion();
  });
}

void RemoteConfigClient::Fetch(double cacheExpirationSeconds, FetchCompletion completion) {
  ++fetches_;
  // With a success at 100 s and an expiration of 60, a call at 150 s is cached and one at 160 s
  // fetches again. Zero or less always fetches.
  if (lastSuccessAt_ && cacheExpirationSeconds > 0 &&
      runtime_.Now() - *lastSuccessAt_ < cacheExpirationSeconds) {
    // Served from the cache: the earlier success (and its fetch time) stands.
    runtime_.Deliver(0, [this, completion = std::move(completion)] {
      info_.lastFetchStatus = LastFetchStatus::Success;
      info_.lastFetchFailureReason = FetchFailureReason::None;
      if (completion) completion(FetchRequest{});
    });
    return;
  }
  // Connection, throttling and scripted outcome are judged on delivery, not at the call. The
  // callback holds a plain this pointer, so the client must still exist by then.
  runtime_.Deliver(script.fetchLatency, [this, completion = std::move(completion)]() mutable {
    FinishFetch(std::move(completion));
  });
}

// Checks run in order: offline, still throttled, then the scripted outcome. A fetch refused by the
// first two takes nothing from nextFetches.
void RemoteConfigClient::FinishFetch(FetchCompletion completion) {
  FetchRequest request;
  auto fail = [&](FetchFailureReason reason, FetchRequestState state, std::string why) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
    request.state = state;
    request.error = std::move(why);
  };
  const UtcTime now = runtime_.UtcNow();
  if (!runtime_.Online()) {
    fail(FetchFailureReason::Error, FetchRequestState::Faulted, "the internet is not reachable");
  } else if (now < info_.throttledEndTime) {
    fail(FetchFailureReason::Throttled, FetchRequestState::Faulted, "throttled");
  } else {
    FetchOutcome outcome;
    // With the queue empty, the default outcome, Success, applies.
    if (!script.nextFetches.empty()) {
      outcome = script.nextFetches.front();
      script.nextFetches.pop_front();
    }
    using Kind = FetchOutcome::Kind;
    switch (outcome.kind) {
      case Kind::Throttled: {
        // Negative or NaN seconds become 0, so the end time equals now and the strict comparison
        // above lets the next fetch through.
        double secs = outcome.throttleSeconds > 0 ? outcome.throttleSeconds : 0;
        info_.throttledEndTime = now + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                           std::chrono::duration<double>(secs));
        fail(FetchFailureReason::Throttled, FetchRequestState::Faulted, "throttled");
        break;
      }
      case Kind::Error:
        fail(FetchFailureReason::Error, FetchRequestState::Faulted, "server error");
        break;
      case Kind::Invalid:
        fail(FetchFailureReason::Invalid, FetchRequestState::Faulted, "invalid request");
        break;
      case Kind::Cancelled:
        // The fetch information has no cancelled state, so it records a failure with reason Error;
        // only the request tells a cancellation apart.
        fail(FetchFailureReason::Error, FetchRequestState::Cancelled, "cancelled");
        break;
      case Kind::Pending:
        // The request keeps its initial Completed state here, so only the fetch information shows
        // that the result is pending.
        info_.lastFetchStatus = LastFetchStatus::Pending;
        info_.lastFetchFailureReason = FetchFailureReason::None;
        break;
      case Kind::Success: {
        std::map<std::string, std::string> values;
        bool readable = true;
        if (script.remoteValues) {
          values = *script.remoteValues;
        } else if (auto text = ReadWholeFile(DataFolder::File(kFileName))) {
          std::string why;
          auto json = ParseJson(*text, &why);
          if (!json || !json->is_object()) {
            // Set only when parsing worked; otherwise why holds what the parser reported.
            if (json) why = "the top level is not an object";
            Log::Error(std::string("Remote config file '") + kFileName + "' cannot be read (" + why +
                       "); the fetch failed and the current values stay.");
            readable = false;
          } else {
            for (const auto& [key, v] : json->items()) {
              if (v.is_string())
                values[key] = v.get<std::string>();
              else if (v.is_boolean())
                values[key] = v.get<bool>() ? "true" : "false";
              else if (v.is_number())
                values[key] = v.dump();
              else
                Log::Warning("Remote config file: \"" + key + "\" is not a text, number or bool; skipped.");
            }
          }
        }  // no file: the server has nothing for us, the defaults hold
        // Leaving before the assignments below keeps any earlier waiting set and the cache time
        // untouched.
        if (!readable) {
          fail(FetchFailureReason::Error, FetchRequestState::Faulted, "unreadable remote values");
          break;
        }
        // Replaces the whole waiting set, even one never activated. A key absent from this fetch
        // falls back to its default after activation.
        fetched_ = std::move(values);
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.lastFetchFailureReason = FetchFailureReason::None;
        info_.fetchTime = now;
        // The cache measures age on the runtime's Now(), separate from the UTC time reported in
        // fetchTime.
        lastSuccessAt_ = runtime_.Now();
        break;
      }
    }
  }
  // Runs last, so a completion can already read the new Info() or call Activate().
  if (completion) completion(request);
}

void RemoteConfigClient::Activate(std::function<void(bool)> completion) {
  bool activated = false;
  if (fetched_) {
    // Compared before the move, which would empty the fetched set. Fetching identical values again
    // thus reports false, as does having nothing waiting.
    activated = *fetched_ != active_;
    active_ = std::move(*fetched_);
    fetched_.reset();
  }
  runtime_.Deliver(script.activateLatency, [completion = std::move(completion), activated] {
    if (completion) completion(activated);
  });
}

ConfigValue RemoteConfigClient::GetValue(const std::string& key) const {
  // Presence of the key decides, not its content: an empty remote text still hides the default.
  if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::Default};
  return {};
}

}  // namespace engine::sdk
