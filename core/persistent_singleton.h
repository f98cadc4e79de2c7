#pragma once
// Base of the service components: found or created on first access, kept across scene loads by
// default; a later copy destroys its own scene object when it wakes.
#include <string>

#include "core/singleton.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

template <class T>
class PersistentSingleton : public engine::Component {
 public:
  // Whether the registered instance's object survives scene loads (designer data).
  bool keepAcrossSceneLoads = true;

  // Never none: a missing service is created on a new object named after the type.
  static T* Instance() {
    if (T* live = Live()) return live;
    engine::World& world = engine::World::Current();
    T* found = FindFirstLive<T>(world);
    instance = found;
    if (!found) {
      const std::string name = engine::detail::TypeNameOf<T>();
      engine::SceneObject* object = world.CreateObject(name);
      found = object->AddComponent<T>();
      instance = found;
      engine::Log::Warning("Create new instance of " + name);
    }
    if (found->keepAcrossSceneLoads) world.KeepAcrossLoads(&found->gameObject());
    return found;
  }
  static bool IsInstanceExisting() { return instanceExisting; }

  // Subclasses that override call the base first.
  void OnWake() override {
    instanceExisting = true;
    T* self = static_cast<T*>(this);
    T* live = Live();
    if (!live) {
      instance = self;
      if (keepAcrossSceneLoads) world().KeepAcrossLoads(&gameObject());
    } else if (live != self) {
      world().Destroy(&gameObject());
    }
  }
  void OnDestroy() override { instanceExisting = false; }

  template <class B>
  static void Describe(B& b) {
    b.Field("keepAcrossSceneLoads", &PersistentSingleton::keepAcrossSceneLoads);
  }

 protected:
  static T* Live() { return IfLive(instance.Get()); }
  static inline engine::Ref<T> instance;

 private:
  static inline bool instanceExisting = false;
};
