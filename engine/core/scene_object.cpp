/*
 * Holds a scene object's place in the tree and the changes that reach beyond it. Activation, scene
 * membership and waking components are handed to the world, while this code updates the object's
 * own fields around those calls. Re-parenting depends on order: the world pose is read under the
 * old parent, then the object is moved, then the pose is written back under the new one.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/core/world.h"

namespace engine {

namespace {
// One count for all objects in the process. It guards no other data, so relaxed order is enough.
std::atomic<std::uint64_t> layerEdits{0};
}  // namespace

SceneObject::SceneObject(World& world, SharedText name) : world_(world), name_(std::move(name)) {}

const SharedText& SceneObject::Untagged() {
  // New objects share this one text, so the default tag is not allocated for each.
  static const SharedText untagged("Untagged");
  return untagged;
}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("Layer " + std::to_string(layer) + " of '" + Name() + "' is outside 0-31; kept " +
               std::to_string(layer_) + ".");
    return;
  }
  // Setting the same layer again is not counted, so readers need not rebuild for it.
  if (layer != layer_) layerEdits.fetch_add(1, std::memory_order_relaxed);
  layer_ = layer;
}
std::uint64_t SceneObject::LayerEdits() {
  return layerEdits.load(std::memory_order_relaxed);
}

bool SceneObject::IsKeptAcrossLoads() const {
  // Only roots carry a scene, so the answer comes from the top of the tree.
  return Root().scene_ == &world_.keptScene_;
}

const SceneObject& SceneObject::Root() const {
  const SceneObject* r = this;
  while (r->parent_) r = r->parent_;
  return *r;
}
SceneObject& SceneObject::Root() {
  return const_cast<SceneObject&>(std::as_const(*this).Root());
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || tornDown_) return;
  activeSelf_ = active;
  world_.SyncActive(*this);
}

// Takes one name per turn: "Body/Head" finds "Body" here, then "Head" under it. The first of
// several children with the same name wins, with no return to try the others. An empty path gives
// this object itself.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const SceneObject* next = nullptr;
    for (SceneObject* c : cur->children_) {
      if (c->Name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<SceneObject*>(cur);
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  // The last test prevents a cycle, in which Root() would never end.
  if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this))) return;
  if (parent && parent->isTemplate_ != isTemplate_) {
    Log::Error("Cannot parent '" + Name() + "' across a template boundary.");
    return;
  }
  Vec3 pos = transform_.Position();
  Quat rot = transform_.Rotation();
  Vec3 scale = transform_.LossyScale();
  // Read before detaching, so an object that becomes a root stays in the scene it was in.
  Scene* scene = parent ? nullptr : Root().scene_;
  transform_.BeforeDetach();
  world_.DetachFromParentOrScene(*this);
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
  } else {
    world_.AttachRoot(*this, scene ? *scene : *world_.activeScene_);
  }
  transform_.AfterAttach();
  transform_.NotifyReparented();
  if (keepWorld) {
    Vec3 parentScale = parent ? parent->transform_.LossyScale() : Vec3(1);
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    // Local scale is world scale over parent scale: 6 under a parent of 3 gives 2. An axis where
    // the parent's scale is 0 takes the world value, avoiding a division by zero.
    transform_.SetLocalScale(Vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                  parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                  parentScale.z != 0 ? scale.z / parentScale.z : scale.z));
  }
  // Comes last because the new ancestors may change whether the object is active.
  world_.SyncActive(*this);
}

Component* SceneObject::AddComponent(const ComponentType& type, Component* component) {
  component->owner_ = this;
  component->type_ = &type;
  component->sequence_ = world_.nextSequence_++;
  components_.emplace_back(component);
  // The component is already listed with its owner and type set, so its wake code can look it up.
  // Nothing is woken here on an inactive object or while the world is building.
  if (activeInHierarchy_ && !world_.building_) world_.WakeAndEnable(*component);
  return component;
}

}  // namespace engine
