#include "engine/core/component.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

detail::KnownTypes detail::MakeKnownTypes() {
  KnownTypes k;
  k.reserve(1024);
  // Its nodes come from the record storage: made and freed once here, as many as it may hold, they
  // wait there for the real entries. (The stand-in keys are only hashed and compared.)
  static const char standIns[512] = {};
  for (const char& s : standIns)
    k.emplace(TypePair{reinterpret_cast<const std::type_info*>(&s), nullptr}, false);
  k.clear();
  return k;
}

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}
World& Component::world() const {
  return owner_->world();
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // While a scene is being built nothing wakes yet: the load wakes and enables at its end.
  if (!owner_ || !owner_->ActiveInHierarchy() || destroyed_ || world().building_) return;
  if (enabled) {
    if (!woken_) {
      world().WakeAndEnable(*this);
    } else {
      world().EnableComponent(*this);
    }
  } else {
    world().DisableComponent(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return world().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  world().StopRoutine(handle);
  handle.Reset();
}

void Component::StopAllRoutines() {
  world().StopRoutinesOf(*this);
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
  world().ScheduleInvoke(*this, std::string(operation), delaySeconds);
}
void Component::CancelInvoke(std::string_view operation) {
  world().CancelInvokes(*this, operation);
}
void Component::CancelInvoke() {
  world().CancelInvokes(*this, {});
}
bool Component::IsInvoking(std::string_view operation) const {
  return world().HasInvoke(*this, operation);
}

std::string Component::Where() const {
  return TypeName() + " on '" + (owner_ ? owner_->Name() : std::string("?")) + "'";
}

}  // namespace engine
