#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform, components and children.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/record_pool.h"
#include "engine/core/shared_text.h"
#include "engine/core/transform.h"

namespace engine {

class World;
class Scene;

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  const std::string& Name() const { return name_.Text(); }
  void SetName(std::string name) { name_ = SharedText(std::move(name)); }
  const std::string& Tag() const { return tag_.Text(); }
  void SetTag(std::string tag) { tag_ = SharedText(std::move(tag)); }
  bool CompareTag(std::string_view tag) const { return tag_.Text() == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  // Grows whenever any object's layer changes: what filters by layer can tell whether its last
  // reading still holds without looking at every object again.
  static std::uint64_t LayerEdits();

  // The own flag, and whether this object and all its ancestors are active. Activation runs wake
  // and enable inside this call, parent before children; deactivation runs disable at once and
  // ends the subtree's timed routines.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return world_; }
  // True for objects that belong to a template (never active, never found by look-ups).
  bool IsTemplate() const { return isTemplate_; }
  bool IsDestroyRequested() const { return destroyRequested_; }
  bool IsKeptAcrossLoads() const;

  // Hierarchy.
  SceneObject* Parent() const { return parent_; }
  SceneObject& Root();
  const SceneObject& Root() const;
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
  }
  // From the size-class storage: a pooled effect parented to a muzzle in battle grows its list
  // from room other lists gave back.
  using ChildList = std::vector<SceneObject*, SizedAllocator<SceneObject*>>;
  const ChildList& Children() const { return children_; }
  // Finds a descendant by a path of names ("Body/Head").
  SceneObject* FindChild(std::string_view path) const;
  // Re-parents; with keepWorld the world position, rotation and scale stay as they were.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  bool IsDescendantOf(const SceneObject* ancestor) const;

  // Components.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(ComponentTypeOf<T>(), new T()));
  }
  // Takes ownership of `component`, created by `type.create`.
  Component* AddComponent(const ComponentType& type, Component* component);
  // Its memory comes from the sized storage, like the object's own (see Object).
  using ComponentList = std::vector<std::unique_ptr<Component>, SizedAllocator<std::unique_ptr<Component>>>;
  const ComponentList& Components() const { return components_; }

  // First component of type T (subclasses count) on this object, whatever its enabled state.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  // GetComponent that raises the engine's NullReferenceError ("'<object>' has no <Type>") when
  // there is none, for code that relies on the component being there.
  template <class T>
  T& RequireComponent() const {
    if (T* t = GetComponent<T>()) return *t;
    throw NullReferenceError("'" + Name() + "' has no " + detail::TypeNameOf<T>());
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
  }
  // This object or its nearest ancestor that has a T.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // Depth-first from this object; inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* c : children_) {
      if (!includeInactive && !c->activeSelf_) continue;
      if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
    GetComponents(out);
    for (SceneObject* c : children_) {
      if (!includeInactive && !c->activeSelf_) continue;
      c->GetComponentsInChildren(out, includeInactive);
    }
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }

 private:
  friend class World;
  friend class Component;
  static const SharedText& Untagged();
  SceneObject(World& world, SharedText name);

  World& world_;
  // Copies share their original's texts.
  SharedText name_;
  SharedText tag_ = Untagged();
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool destroyRequested_ = false;
  bool tornDown_ = false;
  Scene* scene_ = nullptr;  // for roots: the scene that lists it
  SceneObject* parent_ = nullptr;
  ChildList children_;
  ComponentList components_;
  Transform transform_{*this};
};

}  // namespace engine
