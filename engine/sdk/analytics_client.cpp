/*
 * Records analytics events and answers dependency checks from a script instead of a service.
 * LogEvent works at once: it stamps the event, keeps it in memory and, if the script allows,
 * appends its JSON line to a file. Dependency checks go through SdkRuntime, so their completion
 * arrives later.
 */
#include "engine/sdk/analytics_client.h"

#include "engine/core/storage.h"

namespace engine::sdk {

std::string_view DependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

AnalyticsClient::AnalyticsClient(World& world) : runtime_(world.GetSystem<SdkRuntime>()) {}

void AnalyticsClient::CheckAndFixDependencies(std::function<void(DependencyStatus)> completion) {
  ++checks_;
  // Copied now: changing the script while the check is pending does not alter the answer already
  // on its way.
  const DependencyStatus status = script.dependencyStatus;
  runtime_.Deliver(script.checkLatency, [completion = std::move(completion), status] {
    if (completion) completion(status);
  });
}

std::string AnalyticsClient::EventLine(const LoggedEvent& event) {
  OrderedJson line;
  line["time"] = FormatUtc(event.time);
  line["name"] = event.name;
  // An array, not an object: the order is part of what was sent and names may repeat.
  OrderedJson params = OrderedJson::array();
  for (const EventParameter& p : event.parameters) {
    OrderedJson entry;
    entry["name"] = p.name;
    if (const double* d = p.NumberValue()) {
      entry["value"] = *d;  // a non-finite number is written as null
    } else if (const auto* t = p.TextValue(); t && t->has_value()) {
      entry["value"] = **t;
    } else {
      // An unset text is written as null, which keeps it apart from an empty text, written as "".
      entry["value"] = nullptr;
    }
    params.push_back(std::move(entry));
  }
  // The dump below uses indent -1, which adds no line breaks, and breaks inside texts are escaped,
  // so one event stays one line of the file.
  line["parameters"] = std::move(params);
  // Game text may hold any bytes; broken UTF-8 is replaced rather than throwing.
  return line.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

void AnalyticsClient::LogEvent(const std::string& name, std::vector<EventParameter> parameters) {
  events_.push_back(LoggedEvent{name, std::move(parameters), runtime_.UtcNow()});
  // The line is built from the stored event because the parameters argument has already been moved
  // from.
  if (script.writeEventFile) AppendLine(DataFolder::File(kEventFileName), EventLine(events_.back()));
}

}  // namespace engine::sdk
