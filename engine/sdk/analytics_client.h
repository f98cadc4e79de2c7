#pragma once
// Stand-in for the analytics service client. It sends nothing anywhere: every event is kept in
// memory and appended as one JSON line to the data folder's "analytics_events.jsonl", so a player
// can read exactly what the game reported.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/sdk/sdk_runtime.h"

namespace engine::sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus s);

// One event parameter: a name and a text (which may be unset) or a double.
struct EventParameter {
  std::string name;
  std::variant<std::optional<std::string>, double> value;

  static EventParameter Text(std::string name, std::optional<std::string> text) {
    return {std::move(name), std::move(text)};
  }
  static EventParameter Number(std::string name, double number) { return {std::move(name), number}; }
  bool IsNumber() const { return std::holds_alternative<double>(value); }
  const std::optional<std::string>* TextValue() const {
    return std::get_if<std::optional<std::string>>(&value);
  }
  const double* NumberValue() const { return std::get_if<double>(&value); }
};

struct LoggedEvent {
  std::string name;
  std::vector<EventParameter> parameters;  // in the order given
  UtcTime time;
};

struct AnalyticsScript {
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  double checkLatency = 0.2;
  bool writeEventFile = true;
};

class AnalyticsClient final : public System {
 public:
  static constexpr const char* kEventFileName = "analytics_events.jsonl";

  explicit AnalyticsClient(World& world);

  // Asynchronous; the completion runs on the main loop of a later frame with script's status.
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> completion);
  void SetUserId(std::string userId) { userId_ = std::move(userId); }
  void SetUserProperty(const std::string& key, std::string value) { userProperties_[key] = std::move(value); }
  void LogEvent(const std::string& name) { LogEvent(name, {}); }
  void LogEvent(const std::string& name, std::vector<EventParameter> parameters);

  // Test views.
  const std::vector<LoggedEvent>& Events() const { return events_; }
  const std::optional<std::string>& UserId() const { return userId_; }
  const std::map<std::string, std::string>& UserProperties() const { return userProperties_; }
  int DependencyChecks() const { return checks_; }
  // The JSON line written for an event (also what tests compare against the file).
  static std::string EventLine(const LoggedEvent& event);

  AnalyticsScript script;

 private:
  SdkRuntime& runtime_;
  std::vector<LoggedEvent> events_;
  std::optional<std::string> userId_;
  std::map<std::string, std::string> userProperties_;
  int checks_ = 0;
};

}  // namespace engine::sdk
