#pragma once
// Stand-in for the remote-configuration client. Remote values come from the data folder's
// "remote_config.json" (an object of key -> text, number or bool), read when a fetch reaches the
// "server", or from a test script. Fetched values take effect on activation.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/sdk/sdk_runtime.h"

namespace engine::sdk {

enum class FetchRequestState { Completed, Faulted, Cancelled };
std::string_view FetchRequestStateName(FetchRequestState s);

struct FetchRequest {
  FetchRequestState state = FetchRequestState::Completed;
  std::string error;  // why it faulted; empty otherwise
  bool IsCancelled() const { return state == FetchRequestState::Cancelled; }
  bool IsFaulted() const { return state == FetchRequestState::Faulted; }
  bool IsCompleted() const { return state == FetchRequestState::Completed; }
};

// Pending also stands for "no fetch has finished yet".
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error, Invalid };
std::string_view LastFetchStatusName(LastFetchStatus s);
std::string_view FetchFailureReasonName(FetchFailureReason r);

struct FetchInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
  UtcTime fetchTime{};         // of the last successful fetch; the epoch before one
  UtcTime throttledEndTime{};  // until when fetches are refused; the epoch when never throttled
};

enum class ValueSource { Static, Default, Remote };

template <class T>
struct Converted {
  T value{};
  bool ok = false;
};

// A value as the client holds it: text. The typed views never throw: a text that is not a number
// gives {0, false}, one that is not a bool gives {false, false}. Callers validate before use.
struct ConfigValue {
  std::string text;
  ValueSource source = ValueSource::Static;

  const std::string& StringValue() const { return text; }
  // Finite decimal numbers only, surrounding blanks allowed: "45.5", " 1e3 ". Not "nan", "inf", "".
  Converted<double> DoubleValue() const;
  // "true"/"false", "1"/"0", "yes"/"no", "on"/"off", in any case, surrounding blanks allowed.
  Converted<bool> BoolValue() const;
};

using DefaultValue = std::variant<std::string, double, bool>;

struct FetchOutcome {
  enum class Kind { Success, Throttled, Error, Invalid, Pending, Cancelled } kind = Kind::Success;
  double throttleSeconds = 3600;  // Throttled only
  static FetchOutcome Success() { return {}; }
  static FetchOutcome Throttled(double seconds) { return {Kind::Throttled, seconds}; }
  static FetchOutcome Of(Kind k) { return {k, 3600}; }
};

struct RemoteConfigScript {
  double fetchLatency = 0.5;
  double activateLatency = 0;
  std::deque<FetchOutcome> nextFetches;  // consumed first, one per fetch that reaches the server
  // When set, the remote values instead of the file.
  std::optional<std::map<std::string, std::string>> remoteValues;
};

class RemoteConfigClient final : public System {
 public:
  static constexpr const char* kFileName = "remote_config.json";
  using FetchCompletion = std::function<void(const FetchRequest&)>;

  explicit RemoteConfigClient(World& world);

  // Takes effect at once; the completion (may be empty) comes on a later frame. Numbers are held
  // in their shortest text, bools as "true"/"false".
  void SetDefaults(const std::map<std::string, DefaultValue>& defaults,
                   std::function<void()> completion = {});
  // A successful fetch younger than cacheExpirationSeconds is served from the cache. The fetch
  // information is updated before the completion runs.
  void Fetch(double cacheExpirationSeconds, FetchCompletion completion);
  // Fetched values replace the active remote values at once; the completion gets whether anything
  // new was activated.
  void Activate(std::function<void(bool)> completion = {});
  const FetchInfo& Info() const { return info_; }
  // Remote value when active, else the default, else an empty static value.
  ConfigValue GetValue(const std::string& key) const;

  int FetchRequests() const { return fetches_; }
  RemoteConfigScript script;

 private:
  void FinishFetch(FetchCompletion completion);

  SdkRuntime& runtime_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> active_;
  std::optional<std::map<std::string, std::string>> fetched_;  // waiting for activation
  FetchInfo info_;
  std::optional<double> lastSuccessAt_;  // on the real clock, for the cache
  int fetches_ = 0;
};

}  // namespace engine::sdk
