#pragma once
// Components: the behaviours on scene objects. The engine calls the hooks below; override them in
// the public section (the engine detects at compile time which per-frame hooks a class overrides,
// and only those classes sit on that hook's list).
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/core/record_pool.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;
struct Contact;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  const ComponentType& Type() const { return *type_; }
  const std::string& TypeName() const { return type_->name; }

  // The component's own switch; hooks other than wake need it on and the object active.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool HasWoken() const { return woken_; }

  // Lifecycle hooks.
  virtual void OnWake() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnPhysicsStep() {}
  virtual void OnContactEnter(const Contact&) {}
  virtual void OnContactExit(const Contact&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnQuit() {}

  // Timed routines owned by this component. Starting one runs it up to its first wait; on an
  // inactive object it does nothing but warn. All die when the object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Named delayed calls of this component's bindable operations, in game seconds.
  void Invoke(std::string_view operation, float delaySeconds);
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;

  // "<TypeName> on '<object name>'", for log lines.
  std::string Where() const;

 private:
  friend class World;
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool woken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool onEnableCalled_ = false;  // between OnEnable and OnDisable
  bool destroyed_ = false;
  std::uint64_t sequence_ = 0;  // creation order, for stable hook ordering
  int routineCount_ = 0;        // live routines it owns: deactivating a component without any is free
  int hookSlots_[3] = {-1, -1, -1};
};

namespace detail {
template <class T>
concept OverridesUpdate = !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
template <class T>
concept OverridesLateUpdate = !std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>;
template <class T>
concept OverridesPhysicsStep = !std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>;
}  // namespace detail

template <class T>
const ComponentType& ComponentTypeOf() {
  static_assert(std::is_base_of_v<Component, T>);
  static const ComponentType type = [] {
    ComponentType t;
    t.name = detail::TypeNameOf<T>();
    if constexpr (requires { T::kExecutionOrder; }) t.executionOrder = T::kExecutionOrder;
    t.hasUpdate = detail::OverridesUpdate<T>;
    t.hasLateUpdate = detail::OverridesLateUpdate<T>;
    t.hasPhysicsStep = detail::OverridesPhysicsStep<T>;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      t.create = []() -> Component* { return new T(); };
    }
    t.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    if constexpr (requires(World& w) { T::PrepareWorld(w); })
      t.prepareWorld = [](World& w) { T::PrepareWorld(w); };
    ComponentTypeBuilder<T> b(t);
    if constexpr (requires { T::Describe(b); }) T::Describe(b);
    return t;
  }();
  return type;
}

namespace detail {
using TypePair = std::pair<const std::type_info*, const std::type_info*>;
struct TypePairHash {
  std::size_t operator()(const TypePair& p) const noexcept {
    return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
  }
};
using KnownTypes = std::unordered_map<TypePair, bool, TypePairHash, std::equal_to<TypePair>,
                                      RecordAllocator<std::pair<const TypePair, bool>>>;
KnownTypes MakeKnownTypes();
// One table for every IsA<T>, per thread, made with room and records for every pair a game meets
// (the world makes it at its start): a type asked about for the first time in battle costs no
// allocation.
inline KnownTypes& KnownTypeAnswers() {
  thread_local KnownTypes known = MakeKnownTypes();
  return known;
}
}  // namespace detail

// Whether `c` is a T, with the answer kept per concrete type: a walk over every component of the
// world asks the runtime once per type it meets rather than once per component.
template <class T>
bool IsA(const Component& c) {
  detail::KnownTypes& known = detail::KnownTypeAnswers();
  const detail::TypePair key{&typeid(T), &typeid(c)};
  auto it = known.find(key);
  if (it == known.end()) it = known.emplace(key, dynamic_cast<const T*>(&c) != nullptr).first;
  return it->second;
}

}  // namespace engine
