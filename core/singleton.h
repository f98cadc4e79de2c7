#pragma once
// Static access point for the game's one-of-a-kind scene components.
//
// The look-up is lazy: it finds the first active T in the loaded scenes, never creates one, never
// keeps one across loads and never destroys a second one. Classes that declare their own wake or
// quit handler replace the base handler (they override without calling it), so they are
// registered by look-up only.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

// `t`, unless it is none or already on its way out. A copy that destroyed its own object in its
// wake stays findable until the end of the frame; handing it out would give the caller a record or
// pool that is gone a moment later.
template <class T>
T* IfLive(T* t) {
  return t && !t->gameObject().IsDestroyRequested() ? t : nullptr;
}

// The first active T in the loaded scenes that is live.
template <class T>
T* FindFirstLive(const engine::World& world) {
  T* found = nullptr;
  world.VisitActive([&](engine::Component* c) {
    found = IfLive(dynamic_cast<T*>(c));
    return found != nullptr;
  });
  return found;
}

// For objects kept for the whole run, one copy per run: the first copy to wake keeps its scene
// object across loads and returns true; a later copy destroys its own object and returns false.
inline bool KeepFirstCopy(engine::Component& self, bool& isCreated) {
  if (isCreated) {
    self.world().Destroy(&self.gameObject());
    return false;
  }
  isCreated = true;
  self.world().KeepAcrossLoads(&self.gameObject());
  return true;
}

template <class T>
class Singleton : public engine::Component {
 public:
  // The registered instance; registers and initialises the first active T when none is live.
  static T* instance() {
    if (T* live = Live()) return live;
    T* found = engine::World::HasCurrent() ? FindFirstLive<T>(engine::World::Current()) : nullptr;
    m_Instance = found;
    if (found) found->Init();
    return found;
  }
  static bool Exists() { return Live() != nullptr; }
  // instance() for code that relies on there being one: raises the engine's NullReferenceError
  // ("no active <T> in the scene") when there is none, which the engine logs; the frame goes on.
  static T& Required() {
    if (T* t = instance()) return *t;
    throw engine::NullReferenceError("no active " + engine::detail::TypeNameOf<T>() + " in the scene");
  }

  // Runs once each time an object becomes the registered instance.
  virtual void Init() {}

  void OnWake() override {
    if (Live()) return;  // a second object stays alive and unregistered
    T* self = static_cast<T*>(this);
    m_Instance = self;
    self->Init();
  }
  void OnQuit() override { m_Instance.Reset(); }

 private:
  // A registered object that is destroyed (or being destroyed) counts as none.
  static T* Live() { return IfLive(m_Instance.Get()); }
  static inline engine::Ref<T> m_Instance;
};
