/*
 * Turns event failures into log lines, naming the subscriber when its id still finds a named
 * object.
 */
#include "engine/core/event.h"

#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine::detail {

void ReportHandlerError(ObjectId subscriber, const char* message) {
  Object* o = Object::Find(subscriber);
  // Find returns null for the none id and dynamic_cast keeps it null, so a plain function's
  // failure reaches the log line below.
  if (auto* c = dynamic_cast<Component*>(o); c && World::HasCurrent()) {
    World::Current().ReportError(c, "an event handler", message);
    return;
  }
  std::string where = "a plain function";
  if (auto* so = dynamic_cast<SceneObject*>(o)) where = "'" + so->Name() + "'";
  Log::Error(std::string(message) + " (in an event handler of " + where + ")");
}

void ReportNullSubscriber(const char* what) {
  Log::Error(std::string("Tried to ") + what + " an event for a missing subscriber; ignored.");
}

}  // namespace engine::detail
