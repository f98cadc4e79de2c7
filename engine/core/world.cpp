#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/event.h"

namespace engine {
namespace {
World* gCurrent = nullptr;
constexpr int kAsyncLoadFrames = 3;  // frames an asynchronous load takes to reach 0.9
}  // namespace

std::size_t detail::NewSystemSlot() {
  static std::size_t next = 0;
  return next++;
}

World::World(const Clock* clock) : clock_(clock), activeScene_(std::make_unique<Scene>()) {
  if (!clock_) {
    ownClock_ = std::make_unique<VirtualClock>();
    clock_ = ownClock_.get();
  }
  keptScene_.name_ = "KeptAcrossLoads";
  templateScene_.name_ = "Templates";
  // The frame's queues and scratch lists with room for a busy battle up front: the first mission a
  // program plays grows none of them in its frames.
  for (auto* list : {&routineScratch_, &endOfFrameWaits_, &killedRoutines_, &killedScratch_})
    list->reserve(256);
  for (auto* list : {&pendingStarts_, &startScratch_}) list->reserve(512);
  for (auto* list : {&destroyQueue_, &destroySpare_}) list->reserve(256);
  for (auto* list : {&componentDestroyQueue_, &componentDestroySpare_}) list->reserve(256);
  for (auto* list : {&deadSpare_, &retireOrderSpare_, &retireStackSpare_, &retireParentsSpare_})
    list->reserve(256);
  retireScenesSpare_.reserve(16);
  invokes_.reserve(256);
  invokeScratch_.reserve(256);
  visitStack_.reserve(256);
  for (HookList& list : hooks_) list.entries.reserve(1024);
  detail::KnownTypeAnswers();
  SizedStorage::Prepare();
  Event<>::PrepareHandlers(512);
  // Routine records and their map nodes, taken once and given back, so no battle frame meets a new
  // peak: a busy level runs about 220 routines at once, but records of the same size (hit-flash
  // material values, handlers) share the storage, and the busiest level holds about 1,600 of those.
  constexpr std::size_t kBattleRoutines = 2048;
  RecordStorage<sizeof(RoutineRecord), alignof(RoutineRecord)>::Prepare(kBattleRoutines);
  thread_local bool routineNodesPrepared = false;
  if (!std::exchange(routineNodesPrepared, true)) {
    RoutineMap nodes;
    for (std::uint64_t i = 0; i < kBattleRoutines; ++i) nodes.emplace_hint(nodes.end(), i, nullptr);
  }
  previousCurrent_ = gCurrent;
  gCurrent = this;
}

World::~World() {
  for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Shutdown();
  // Tear down without running hooks again when Quit already ran them.
  for (auto& [_, r] : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  building_ = true;
  for (auto& o : objects_) {
    o->tornDown_ = true;
    for (auto& c : o->components_) c->destroyed_ = true;
  }
  objects_.clear();
  systemSlots_.clear();
  systems_.clear();
  if (gCurrent == this) gCurrent = previousCurrent_;
}

World& World::Current() {
  if (!gCurrent) throw NullReferenceError("no world is running");
  return *gCurrent;
}
bool World::HasCurrent() {
  return gCurrent != nullptr;
}

// ---------------------------------------------------------------- objects

SceneObject* World::NewObject(SharedText name) {
  auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject* o = obj.get();
  objectIndex_[o->Id().Key()] = objects_.size();
  objects_.push_back(std::move(obj));
  return o;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  SceneObject* o = NewObject(SharedText(std::move(name)));
  if (parent) {
    o->isTemplate_ = parent->isTemplate_;
    o->parent_ = parent;
    parent->children_.push_back(o);
    o->activeInHierarchy_ = !o->isTemplate_ && parent->activeInHierarchy_;
  } else {
    AttachRoot(*o, *activeScene_);
    o->activeInHierarchy_ = true;
  }
  return o;
}

SceneObject* World::CreateTemplate(std::string name) {
  SceneObject* o = NewObject(SharedText(std::move(name)));
  o->isTemplate_ = true;
  AttachRoot(*o, templateScene_);
  return o;
}

void World::AttachRoot(SceneObject& object, Scene& scene) {
  object.parent_ = nullptr;
  object.scene_ = &scene;
  scene.roots_.push_back(&object);
}

void World::DetachFromParentOrScene(SceneObject& object) {
  if (object.parent_) {
    auto& siblings = object.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
    object.parent_ = nullptr;
  } else if (object.scene_) {
    auto& roots = object.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
    object.scene_ = nullptr;
  }
}

SceneObject* World::Clone(const SceneObject& original, SceneObject* parent, CloneMap& map, bool asTemplate) {
  SceneObject* o = NewObject(original.name_);
  o->isTemplate_ = asTemplate;
  map[original.Id().Key()] = o;
  o->tag_ = original.tag_;
  o->layer_ = original.layer_;
  o->activeSelf_ = original.activeSelf_;
  o->transform_.SetLocalPosition(original.transform_.LocalPosition());
  o->transform_.SetLocalRotation(original.transform_.LocalRotation());
  o->transform_.SetLocalScale(original.transform_.LocalScale());
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  }
  o->components_.reserve(original.components_.size());
  o->children_.reserve(original.children_.size());
  for (const auto& c : original.components_) {
    if (c->destroyed_ || !c->type_->create) continue;
    Component* copy = c->type_->create();
    copy->owner_ = o;
    copy->type_ = c->type_;
    copy->enabled_ = c->enabled_;
    copy->sequence_ = nextSequence_++;
    CopyFields(c->type_->fields, static_cast<Component*>(copy), static_cast<const Component*>(c.get()));
    o->components_.emplace_back(copy);
    map[c->Id().Key()] = copy;
  }
  for (SceneObject* child : original.children_) Clone(*child, o, map, asTemplate);
  return o;
}

SceneObject* World::CloneRemapped(const SceneObject& original, bool asTemplate) {
  // The outermost copy reuses the world's table and stack; a copy made from inside one (none is
  // known) would get its own.
  CloneMap ownMap;
  std::vector<SceneObject*> ownStack;
  const bool outer = !cloning_;
  CloneMap& map = outer ? cloneMap_ : ownMap;
  std::vector<SceneObject*>& stack = outer ? cloneStack_ : ownStack;
  struct Leave {
    World& w;
    bool outer;
    CloneMap& map;
    ~Leave() {
      if (!outer) return;
      w.cloning_ = false;
      // A scene-sized copy leaves a big table behind, which is let go. Otherwise the entries are
      // erased one by one: clear() would wipe every bucket of the kept table, which costs more
      // than a small copy's entries.
      if (map.bucket_count() > 1024)
        CloneMap().swap(map);
      else
        for (auto it = map.begin(); it != map.end();) it = map.erase(it);
    }
  } leave{*this, outer, map};
  cloning_ = true;
  bool wasBuilding = building_;
  building_ = true;
  SceneObject* copy = Clone(original, nullptr, map, asTemplate);
  building_ = wasBuilding;
  // References into the original now point into the copy; others are kept.
  auto remap = [&](ObjectId id) -> Object* {
    auto it = map.find(id.Key());
    return it == map.end() ? nullptr : it->second;
  };
  stack.clear();
  stack.push_back(copy);
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) RemapRefs(c->type_->fields, static_cast<Component*>(c.get()), remap);
    for (SceneObject* ch : o->children_) stack.push_back(ch);
  }
  return copy;
}

SceneObject* World::InstantiateTemplate(const SceneObject& original, std::string name) {
  SceneObject* copy = CloneRemapped(original, true);
  copy->name_ = SharedText(std::move(name));
  AttachRoot(*copy, templateScene_);
  return copy;
}

SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
  SceneObject* copy = CloneRemapped(original, parent && parent->isTemplate_);
  AttachCopy(*copy, parent);
  SyncActive(*copy);
  return copy;
}

SceneObject* World::Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
  SceneObject* copy = CloneRemapped(original, parent && parent->isTemplate_);
  AttachCopy(*copy, parent);
  // Placed before it wakes, so wake code sees its real position.
  copy->transform_.SetPosition(position);
  copy->transform_.SetRotation(rotation);
  SyncActive(*copy);
  return copy;
}

void World::AttachCopy(SceneObject& copy, SceneObject* parent) {
  if (parent) {
    copy.parent_ = parent;
    parent->children_.push_back(&copy);
  } else {
    AttachRoot(copy, *activeScene_);
  }
  copy.transform_.AfterAttach();
}

void World::KeepAcrossLoads(SceneObject* object) {
  if (!object || object->isTemplate_) return;
  SceneObject& root = object->Root();
  if (root.scene_ == &keptScene_) return;
  DetachFromParentOrScene(root);
  AttachRoot(root, keptScene_);
}

void World::Destroy(SceneObject* object) {
  if (!object || object->destroyRequested_ || object->tornDown_) return;
  object->destroyRequested_ = true;
  destroyQueue_.emplace_back(object, object->Id());
  if (!inFrame_ && !building_ && callDepth_ == 0) ProcessDestroys();
}

void World::Destroy(const std::vector<SceneObject*>& objects) {
  ++callDepth_;
  for (SceneObject* o : objects) Destroy(o);
  --callDepth_;
  if (!inFrame_ && !building_ && callDepth_ == 0) ProcessDestroys();
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  componentDestroyQueue_.emplace_back(component, component->Id());
  if (!inFrame_ && !building_ && callDepth_ == 0) ProcessDestroys();
}

namespace {
// The queue's entries in a list of their own, the queue left with the spare list's room (a queue
// moved from would keep none, and its next entry would allocate). A nested pass finds no spare
// and takes the heap as before.
// An empty list with the spare's room (none when a nested pass has it), the spare left empty.
template <class List>
List TakeSpare(List& spare) {
  List taken;
  taken.swap(spare);
  taken.clear();
  return taken;
}
template <class List>
List TakeQueued(List& queue, List& spare) {
  List taken = TakeSpare(spare);
  taken.swap(queue);
  return taken;
}
template <class List>
void KeepSpare(List& used, List& spare) {
  used.clear();
  if (used.capacity() > spare.capacity()) spare.swap(used);
}
}  // namespace

void World::ProcessDestroys() {
  while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
    auto comps = TakeQueued(componentDestroyQueue_, componentDestroySpare_);
    for (auto [c, id] : comps) {
      // The component may have gone with its object already.
      if (Object::Find(id) != c || c->destroyed_) continue;
      DisableComponent(*c);
      StopRoutinesOf(*c);
      CancelInvokes(*c, {});
      c->destroyed_ = true;
      Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
      RemoveFromHooks(*c);
      auto& list = c->owner_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }),
                 list.end());
    }
    KeepSpare(comps, componentDestroySpare_);
    auto objs = TakeQueued(destroyQueue_, destroySpare_);
    std::vector<SceneObject*> dead = TakeSpare(deadSpare_);
    for (auto [o, id] : objs) {
      if (Object::Find(id) != o || o->tornDown_) continue;
      RetireTree(*o, dead);
    }
    FreeRetired(dead);
    KeepSpare(objs, destroySpare_);
    KeepSpare(dead, deadSpare_);
  }
}

void World::TearDown(SceneObject& root) {
  std::vector<SceneObject*> dead;
  RetireTree(root, dead);
  FreeRetired(dead);
}

void World::RetireTree(SceneObject& root, std::vector<SceneObject*>& dead) {
  if (root.tornDown_) return;
  // Disable and destroy hooks for the whole subtree, then retire it.
  if (root.activeInHierarchy_) Deactivate(root);
  // The lists of the outermost pass reuse kept room (a nested pass, for children made by the
  // hooks, takes the heap).
  std::vector<SceneObject*> order = TakeSpare(retireOrderSpare_);
  std::vector<SceneObject*> stack = TakeSpare(retireStackSpare_);
  stack.push_back(&root);
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->tornDown_) continue;  // taken down earlier in the same batch
    order.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  for (SceneObject* o : order) {
    o->tornDown_ = true;
    for (auto& c : o->components_) {
      StopRoutinesOf(*c);
      CancelInvokes(*c, {});
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->woken_) Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
      RemoveFromHooks(*c);
    }
  }
  // Children that those hooks created under the dying subtree go with it.
  for (SceneObject* o : order)
    for (std::size_t i = o->children_.size(); i-- > 0;)
      if (i < o->children_.size() && !o->children_[i]->tornDown_) RetireTree(*o->children_[i], dead);
  for (SceneObject* o : order) {
    o->Retire();
    for (auto& c : o->components_) c->Retire();
    dead.push_back(o);
  }
  KeepSpare(order, retireOrderSpare_);
  KeepSpare(stack, retireStackSpare_);
}

void World::FreeRetired(std::vector<SceneObject*>& dead) {
  if (dead.empty()) return;
  // Every torn-down object still listed by a live parent or a scene belongs to this batch.
  std::vector<SceneObject*> parents = TakeSpare(retireParentsSpare_);
  std::vector<Scene*> scenes = TakeSpare(retireScenesSpare_);
  for (SceneObject* o : dead) {
    if (o->parent_) {
      if (!o->parent_->tornDown_) parents.push_back(o->parent_);
    } else if (o->scene_) {
      scenes.push_back(o->scene_);
    }
  }
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  std::sort(scenes.begin(), scenes.end());
  scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
  auto gone = [](const SceneObject* o) { return o->tornDown_; };
  for (SceneObject* p : parents) std::erase_if(p->children_, gone);
  for (Scene* s : scenes) std::erase_if(s->roots_, gone);
  // Children before their parents, each in constant time.
  for (auto it = dead.rbegin(); it != dead.rend(); ++it) {
    SceneObject* o = *it;
    auto idx = objectIndex_.find(o->Id().Key());
    if (idx == objectIndex_.end()) continue;
    std::size_t i = idx->second;
    objectIndex_.erase(idx);
    if (i != objects_.size() - 1) {
      std::swap(objects_[i], objects_.back());
      objectIndex_[objects_[i]->Id().Key()] = i;
    }
    objects_.pop_back();
  }
  dead.clear();
  KeepSpare(parents, retireParentsSpare_);
  KeepSpare(scenes, retireScenesSpare_);
}

// ---------------------------------------------------------------- lifecycle

void World::RefreshActive(SceneObject& object, bool parentActive) {
  object.activeInHierarchy_ = parentActive && object.activeSelf_ && !object.isTemplate_;
  for (SceneObject* c : object.children_) RefreshActive(*c, object.activeInHierarchy_);
}

void World::SyncActive(SceneObject& object) {
  if (object.isTemplate_) return;
  const bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : true;
  if (building_) {
    RefreshActive(object, parentActive);
    return;
  }
  const bool nowActive = parentActive && object.activeSelf_;
  if (nowActive == object.activeInHierarchy_) return;
  if (nowActive) {
    Activate(object);
  } else {
    Deactivate(object);
  }
}

void World::Activate(SceneObject& root) {
  // Parent before children, in child order; each component wakes then enables.
  root.activeInHierarchy_ = true;
  for (std::size_t i = 0; i < root.components_.size(); ++i) {
    if (!root.activeInHierarchy_ || root.tornDown_) return;  // a hook deactivated it again
    Component* c = root.components_[i].get();
    if (!c->destroyed_) WakeAndEnable(*c);
  }
  for (std::size_t i = 0; i < root.children_.size(); ++i) {
    if (!root.activeInHierarchy_) return;
    SceneObject* child = root.children_[i];
    if (child->activeSelf_ && !child->activeInHierarchy_) Activate(*child);
  }
}

void World::Deactivate(SceneObject& root) {
  root.activeInHierarchy_ = false;
  for (std::size_t i = 0; i < root.components_.size(); ++i) {
    Component* c = root.components_[i].get();
    DisableComponent(*c);
    StopRoutinesOf(*c);
    CancelInvokes(*c, {});
  }
  for (std::size_t i = 0; i < root.children_.size(); ++i) {
    SceneObject* child = root.children_[i];
    if (child->activeInHierarchy_) Deactivate(*child);
  }
}

void World::WakeAndEnable(Component& c) {
  if (c.destroyed_) return;
  if (!c.woken_) {
    c.woken_ = true;
    Guard(&c, "OnWake", [&] { c.OnWake(); });
  }
  if (c.enabled_ && c.owner_->activeInHierarchy_ && !c.destroyed_) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
  if (c.onEnableCalled_ || c.destroyed_) return;
  c.onEnableCalled_ = true;
  AddToHooks(c);
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStarts_.push_back(c.Id());
  }
  Guard(&c, "OnEnable", [&] { c.OnEnable(); });
}

void World::DisableComponent(Component& c) {
  if (!c.onEnableCalled_) return;
  c.onEnableCalled_ = false;
  RemoveFromHooks(c);
  Guard(&c, "OnDisable", [&] { c.OnDisable(); });
}

void World::AddToHooks(Component& c) {
  const ComponentType& t = *c.type_;
  const bool has[3] = {t.hasUpdate, t.hasLateUpdate, t.hasPhysicsStep};
  for (int h = 0; h < 3; ++h) {
    if (!has[h] || c.hookSlots_[h] >= 0) continue;
    HookList& list = hooks_[h];
    c.hookSlots_[h] = static_cast<int>(list.entries.size());
    if (!list.entries.empty()) {
      const HookEntry& last = list.entries.back();
      if (last.order > t.executionOrder) list.dirty = true;
    }
    list.entries.push_back({&c, t.executionOrder, c.sequence_});
  }
}

void World::RemoveFromHooks(Component& c) {
  for (int h = 0; h < 3; ++h) {
    int slot = c.hookSlots_[h];
    if (slot < 0) continue;
    hooks_[h].entries[static_cast<std::size_t>(slot)].component = nullptr;
    hooks_[h].hasHoles = true;
    c.hookSlots_[h] = -1;
  }
}

void World::SortHooks(HookList& list) {
  CompactHooks(list);
  if (!list.dirty) return;
  // Sequences are unique in a world, so the order is total and a plain sort gives the stable
  // order without the buffer a stable sort takes each time.
  std::sort(list.entries.begin(), list.entries.end(), [](const HookEntry& a, const HookEntry& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
  list.dirty = false;
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    int h = static_cast<int>(&list - hooks_);
    list.entries[i].component->hookSlots_[h] = static_cast<int>(i);
  }
}

void World::CompactHooks(HookList& list) {
  if (!list.hasHoles || list.iterating > 0) return;
  int h = static_cast<int>(&list - hooks_);
  std::size_t w = 0;
  for (std::size_t r = 0; r < list.entries.size(); ++r) {
    if (!list.entries[r].component) continue;
    list.entries[w] = list.entries[r];
    list.entries[w].component->hookSlots_[h] = static_cast<int>(w);
    ++w;
  }
  list.entries.resize(w);
  list.hasHoles = false;
}

void World::RunHook(Hook hook) {
  HookList& list = hooks_[hook];
  SortHooks(list);
  ++list.iterating;
  const std::size_t n = list.entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list.entries[i].component;
    if (!c || !c->started_) continue;
    switch (hook) {
      case kUpdate:
        Guard(c, "OnUpdate", [c] { c->OnUpdate(); });
        break;
      case kLateUpdate:
        Guard(c, "OnLateUpdate", [c] { c->OnLateUpdate(); });
        break;
      case kPhysicsStep:
        Guard(c, "OnPhysicsStep", [c] { c->OnPhysicsStep(); });
        break;
    }
  }
  --list.iterating;
  CompactHooks(list);
}

void World::RunPendingStarts() {
  while (!pendingStarts_.empty()) {
    // Starts queued meanwhile go into the other buffer; both keep their room.
    std::vector<ObjectId>& pending = startScratch_;
    pending.swap(pendingStarts_);
    for (ObjectId id : pending) {
      auto* c = static_cast<Component*>(Object::Find(id));
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_) continue;
      if (!c->IsActiveAndEnabled()) continue;  // queued again when next enabled
      c->started_ = true;
      Guard(c, "OnStart", [c] { c->OnStart(); });
    }
    pending.clear();
  }
}

void World::ReportError(const Component* component, const char* what, const char* message) {
  std::string where = component ? component->Where() : std::string("engine");
  Log::Error(std::string(message) + " (in " + what + " of " + where + ")");
}

// ---------------------------------------------------------------- look-ups

template <class F>
void World::VisitActiveObjects(F&& visit) const {
  // The outermost walk reuses one stack, so a look-up allocates nothing once the stack has grown
  // (the player's touch-over-UI test runs every frame a finger is down); a look-up made from inside
  // a visit gets a stack of its own.
  std::vector<SceneObject*> own;
  const bool outer = !visiting_;
  std::vector<SceneObject*>& stack = outer ? visitStack_ : own;
  struct Leave {
    const World& w;
    bool outer;
    ~Leave() {
      if (outer) w.visiting_ = false;
    }
  } leave{*this, outer};
  visiting_ = true;
  stack.clear();
  for (const Scene* scene : {static_cast<const Scene*>(activeScene_.get()), &keptScene_}) {
    for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (!o->activeInHierarchy_ || o->tornDown_) continue;
      if (visit(o)) return;
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
  }
}

void World::VisitActive(const std::function<bool(Component*)>& visit) const {
  VisitActiveObjects([&](SceneObject* o) {
    for (auto& c : o->components_)
      if (!c->destroyed_ && visit(c.get())) return true;
    return false;
  });
}

SceneObject* World::FindObject(std::string_view name) const {
  SceneObject* found = nullptr;
  VisitActiveObjects([&](SceneObject* o) {
    if (o->Name() == name) found = o;
    return found != nullptr;
  });
  return found;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  VisitActiveObjects([&](SceneObject* o) {
    if (o->Tag() == tag) out.push_back(o);
    return false;
  });
  return out;
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  sceneBuilders_[buildIndex] = {std::move(name), std::move(builder)};
}

bool World::HasScene(int buildIndex) const {
  return sceneBuilders_.count(buildIndex) > 0;
}

void World::LoadScene(int buildIndex) {
  if (!HasScene(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
    return;
  }
  // From inside game code (a click handler, a wake) the caller's own objects must outlive its
  // stack, so the switch waits: for the frame's end, or for the start of the next frame.
  if (!inFrame_ && !building_ && callDepth_ == 0) {
    LoadSceneNow(buildIndex);
    return;
  }
  pendingLoad_ = buildIndex;
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncLoad>();
  op->buildIndex = buildIndex;
  if (!HasScene(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
    op->isDone = true;
    op->progress = 1;
    return op;
  }
  asyncLoad_ = op;
  asyncFrames_ = 0;
  return op;
}

bool World::LoadSceneNow(int buildIndex) {
  PerformLoad(buildIndex);
  return lastLoadFailed_ != buildIndex;
}

void World::UnloadActiveScene() {
  // Disable and destroy hooks may instantiate objects (an effect on death): they land in the
  // unloading scene and go with it, round after round. A chain of hooks that keeps spawning is cut
  // after a few rounds: from then on new objects are made inert (no wake, so no hooks of their own).
  constexpr int kLiveRounds = 8;
  const bool wasBuilding = building_;
  for (int round = 0; !activeScene_->roots_.empty(); ++round) {
    if (round == kLiveRounds) {
      Log::Error("Objects kept being created while scene '" + activeScene_->name_ +
                 "' unloaded; the rest are taken down without their hooks.");
      building_ = true;
    }
    auto roots = activeScene_->roots_;
    std::vector<SceneObject*> dead;
    for (SceneObject* r : roots) {
      if (Object::Find(r->Id()) != r || r->tornDown_) continue;
      r->destroyRequested_ = true;
      RetireTree(*r, dead);
    }
    FreeRetired(dead);
    // Anything still listed that is not alive would keep this loop going.
    std::erase_if(activeScene_->roots_, [](SceneObject* r) { return Object::Find(r->Id()) != r; });
  }
  building_ = wasBuilding;
}

void World::PerformLoad(int buildIndex) {
  auto it = sceneBuilders_.find(buildIndex);
  if (it == sceneBuilders_.end()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
    lastLoadFailed_ = buildIndex;
    return;
  }
  UnloadActiveScene();
  ProcessDestroys();
  activeScene_ = std::make_unique<Scene>();
  activeScene_->buildIndex_ = buildIndex;
  activeScene_->name_ = it->second.first;

  // Every object of the scene exists before any of them wakes.
  building_ = true;
  bool ok = false;
  try {
    ok = it->second.second(*this);
  } catch (const std::exception& e) {
    Log::Error(std::string("Building scene ") + std::to_string(buildIndex) + " failed: " + e.what());
  }
  building_ = false;
  if (!ok) {
    Log::Error("Scene " + std::to_string(buildIndex) + " ('" + it->second.first +
               "') has errors and does not start.");
    lastLoadFailed_ = buildIndex;
    UnloadActiveScene();
    ProcessDestroys();
    return;
  }
  lastLoadFailed_ = -1;

  std::vector<Component*> toWake;
  std::vector<SceneObject*> stack;
  for (auto r = activeScene_->roots_.rbegin(); r != activeScene_->roots_.rend(); ++r) stack.push_back(*r);
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    RefreshActive(*o, o->parent_ ? o->parent_->activeInHierarchy_ : true);
    if (!o->activeInHierarchy_) continue;
    for (auto& c : o->components_) toWake.push_back(c.get());
    for (auto ch = o->children_.rbegin(); ch != o->children_.rend(); ++ch) stack.push_back(*ch);
  }
  std::stable_sort(toWake.begin(), toWake.end(), [](const Component* a, const Component* b) {
    return a->type_->executionOrder < b->type_->executionOrder;
  });
  std::vector<ObjectId> ids;
  ids.reserve(toWake.size());
  for (Component* c : toWake) ids.push_back(c->Id());
  for (ObjectId id : ids) {
    auto* c = static_cast<Component*>(Object::Find(id));
    if (c && c->owner_->activeInHierarchy_ && !c->owner_->destroyRequested_) WakeAndEnable(*c);
  }
  ForEachSystem([&](System& s) { s.SceneLoaded(buildIndex); });
  if (!inFrame_) ProcessDestroys();
}

// ---------------------------------------------------------------- frame

void World::Post(std::function<void()> work) {
  posted_.push_back(std::move(work));
}

void World::RunFrame() {
  if (quit_) return;
  if (pendingLoad_ >= 0) {  // asked for from game code called outside a frame
    const int index = pendingLoad_;
    pendingLoad_ = -1;
    World* outer = gCurrent;
    gCurrent = this;
    PerformLoad(index);
    gCurrent = outer ? outer : this;
  }
  double now = clock_->Now();
  double real = firstFrame_ ? 0.0 : std::max(0.0, now - lastClock_);
  firstFrame_ = false;
  lastClock_ = now;
  inFrame_ = true;
  World* previous = gCurrent;
  gCurrent = this;

  time_.frameCount++;
  time_.unscaledDeltaTime = static_cast<float>(real);
  time_.unscaledTime += real;
  time_.realtimeSinceStartup = now;
  double capped = std::min(real, static_cast<double>(TimeState::kMaximumDeltaTime));
  double scaled = capped * time_.timeScale;
  time_.deltaTime = static_cast<float>(scaled);

  // Physics steps for the accumulated scaled time.
  fixedAccumulator_ += scaled;
  const double step = TimeState::kFixedDeltaTime;
  while (fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    time_.inFixedStep = true;
    RunPendingStarts();
    RunHook(kPhysicsStep);
    ForEachSystem([&](System& s) { s.FixedStep(TimeState::kFixedDeltaTime); });
    time_.inFixedStep = false;
  }
  time_.time += scaled;

  ForEachSystem([&](System& s) { s.Input(); });

  postedRunning_.swap(posted_);
  for (auto& work : postedRunning_) {
    try {
      work();
    } catch (const std::exception& e) {
      ReportError(nullptr, "a main-loop completion", e.what());
    }
  }
  postedRunning_.clear();

  RunPendingStarts();
  RunHook(kUpdate);
  RunRoutines(false);
  RunInvokes();
  ForEachSystem([&](System& s) { s.AfterUpdates(); });
  RunHook(kLateUpdate);
  ForEachSystem([&](System& s) { s.AfterLateUpdates(); });
  RunRoutines(true);
  ForEachSystem([&](System& s) { s.EndOfFrame(); });

  ProcessDestroys();
  inFrame_ = false;

  if (asyncLoad_) {
    AsyncLoad& op = *asyncLoad_;
    asyncFrames_++;
    op.progress = std::min(0.9f, 0.9f * static_cast<float>(asyncFrames_) / kAsyncLoadFrames);
    if (op.progress >= 0.9f && op.allowSceneActivation) {
      auto keep = asyncLoad_;
      asyncLoad_.reset();
      PerformLoad(op.buildIndex);
      op.progress = 1;
      op.isDone = true;
    }
  }
  if (pendingLoad_ >= 0) {
    int index = pendingLoad_;
    pendingLoad_ = -1;
    PerformLoad(index);
  }
  gCurrent = previous ? previous : this;
}

template <class F>
void World::RunApplicationHook(const char* what, F&& hook) {
  std::vector<ObjectId> ids;
  for (auto& o : objects_)
    if (!o->isTemplate_ && !o->tornDown_)
      for (auto& c : o->components_) ids.push_back(c->Id());
  for (ObjectId id : ids)
    if (auto* c = static_cast<Component*>(Object::Find(id));
        c && !c->destroyed_ && c->owner_->activeInHierarchy_)
      Guard(c, what, [&] { hook(*c); });
}

void World::SendPause(bool paused) {
  RunApplicationHook("OnPause", [paused](Component& c) { c.OnPause(paused); });
}

void World::Quit() {
  if (quit_) return;
  RunApplicationHook("OnQuit", [](Component& c) { c.OnQuit(); });
  quit_ = true;
  UnloadActiveScene();
  auto kept = keptScene_.roots_;
  std::vector<SceneObject*> dead;
  for (SceneObject* r : kept)
    if (Object::Find(r->Id()) == r && !r->tornDown_) RetireTree(*r, dead);
  FreeRetired(dead);
  ProcessDestroys();
}

// ---------------------------------------------------------------- time

SteadyClock::SteadyClock() : start_(0) {
  start_ = Now();
}

}  // namespace engine
