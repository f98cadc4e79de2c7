#pragma once
// The world: every scene object, the loaded scene and the kept-across-loads objects, time, the
// frame loop, timed routines, delayed calls, engine systems and the main-loop queue.
//
// Frame order: physics steps for the accumulated scaled time (each: starts due, physics-step hooks,
// systems' step, i.e. integration then contacts); input; main-loop queue; starts; updates; routine
// resumptions and delayed calls; systems after updates (tweens); late updates; systems after late
// updates (camera brain); end-of-frame waits; deferred destruction; scene loads.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/record_pool.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/shared_text.h"
#include "engine/core/time.h"

namespace engine {

class World;

// An engine facility that takes part in the frame (physics, tweens, navigation, cameras, the SDK
// stand-ins). Created on first use through World::GetSystem<T>(), also from inside a pass over the
// systems (the passes walk the list by index).
class System {
 public:
  virtual ~System() = default;
  virtual void FixedStep(float /*dt*/) {}
  virtual void Input() {}
  virtual void AfterUpdates() {}
  virtual void AfterLateUpdates() {}
  virtual void EndOfFrame() {}
  // After a scene was built and woken.
  virtual void SceneLoaded(int /*buildIndex*/) {}
  // Before the world tears everything down.
  virtual void Shutdown() {}
};

namespace detail {
std::size_t NewSystemSlot();
// A small number per system type, the same in every world.
template <class T>
std::size_t SystemSlot() {
  static const std::size_t slot = NewSystemSlot();
  return slot;
}
}  // namespace detail

class Scene {
 public:
  int BuildIndex() const { return buildIndex_; }
  const std::string& Name() const { return name_; }
  const std::vector<SceneObject*>& Roots() const { return roots_; }

 private:
  friend class World;
  friend class SceneObject;
  int buildIndex_ = -1;
  std::string name_;
  std::vector<SceneObject*> roots_;
};

// Builds a scene's objects. Returns false when the scene has errors: it then does not start.
using SceneBuilder = std::function<bool(World&)>;

struct AsyncLoad {
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
  int buildIndex = -1;
};

class World {
 public:
  explicit World(const Clock* clock = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world game code runs in (the most recently created one that is alive).
  static World& Current();
  static bool HasCurrent();

  // --- Objects
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // A template's root: never active, never found by look-ups; copied by Instantiate.
  SceneObject* CreateTemplate(std::string name);
  // Deep copy of a template or any object, with every reference inside the copy that pointed into
  // the original remapped to the copy. Runs wake and enable inside the call when the copy is active.
  SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                           SceneObject* parent = nullptr);
  // A copy of a template or object that is itself a template root (content builds template
  // variants this way): never active, references remapped like Instantiate.
  SceneObject* InstantiateTemplate(const SceneObject& original, std::string name);
  // Deferred to the end of the frame; the object stays usable until then.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  // Several objects as one batch: each goes as Destroy would, and the lists they leave are walked
  // once, however many there are (a scene of many roots read only to be checked).
  void Destroy(const std::vector<SceneObject*>& objects);
  void KeepAcrossLoads(SceneObject* object);

  // --- Look-ups over the loaded scene and the kept objects, in a stable order.
  template <class T>
  T* FindFirstActive() const {
    T* found = nullptr;
    VisitActive([&](Component* c) {
      if (!IsA<T>(*c)) return false;
      found = dynamic_cast<T*>(c);
      return true;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindAllActive() const {
    std::vector<T*> out;
    FindAllActive(out);
    return out;
  }
  // Into a caller's buffer (cleared first), so a look-up made every few seconds reuses its memory.
  template <class T>
  void FindAllActive(std::vector<T*>& out) const {
    out.clear();
    VisitActive([&out](Component* c) {
      if (IsA<T>(*c)) out.push_back(dynamic_cast<T*>(c));
      return false;
    });
  }
  SceneObject* FindObject(std::string_view name) const;  // first active object by name
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  // Depth-first over active objects' components; stops when `visit` returns true.
  void VisitActive(const std::function<bool(Component*)>& visit) const;

  // --- Scenes by build index
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  bool HasScene(int buildIndex) const;
  // Performed at the end of the current frame; outside a frame at once, or, when asked for from
  // inside game code (a click handler, a wake), just before the next frame starts.
  void LoadScene(int buildIndex);
  // Progress rises over a few frames, stops at 0.9 while activation is held, then 1 when done.
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
  // Loads at once, outside the frame; returns false when the scene failed to build.
  bool LoadSceneNow(int buildIndex);
  const Scene& ActiveScene() const { return *activeScene_; }
  const Scene& KeptObjects() const { return keptScene_; }
  int LastLoadFailed() const { return lastLoadFailed_; }
  // A LoadScene asked for is performed at the end of this frame (or before the next one).
  bool SceneLoadPending() const { return pendingLoad_ >= 0; }

  // --- Time and frames
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  const Clock& clock() const { return *clock_; }
  // Runs one frame with the real time elapsed on the clock since the previous frame.
  void RunFrame();
  bool InFrame() const { return inFrame_; }

  // --- Systems
  template <class T>
  T& GetSystem() {
    // Queries ask for their system many times a frame: each type has a slot, found without a map.
    const std::size_t slot = detail::SystemSlot<T>();
    if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<T&>(*systemSlots_[slot]);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    systemOrder_.push_back(sys.get());
    systems_.emplace(std::type_index(typeid(T)), std::move(sys));
    if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
    systemSlots_[slot] = &ref;
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    const std::size_t slot = detail::SystemSlot<T>();
    return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
  }

  // --- Main-loop queue: work posted here runs at the queue's point of a later frame, in order.
  void Post(std::function<void()> work);

  // --- Application events
  void SendPause(bool paused);
  // Quit hooks for every live component; then tears everything down.
  void Quit();
  bool HasQuit() const { return quit_; }

  Random& random() { return random_; }

  // Runs `fn` as an engine-called boundary: a NullReferenceError or other exception escaping game
  // code is logged with the component type and object name, and the frame goes on.
  template <class F>
  void Guard(Component* component, const char* what, F&& fn) {
    ++callDepth_;
    try {
      fn();
    } catch (const std::exception& e) {
      ReportError(component, what, e.what());
    }
    --callDepth_;
  }
  void ReportError(const Component* component, const char* what, const char* message);

  // --- Routines (used by Component and the awaiters)
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component& owner);
  bool RoutineRunning(std::uint64_t id) const;
  void ScheduleInvoke(Component& owner, std::string operation, float delay);
  void CancelInvokes(const Component& owner, std::string_view operation);  // empty: all
  bool HasInvoke(const Component& owner, std::string_view operation) const;
  std::size_t RunningRoutineCount() const;

 private:
  friend class SceneObject;
  friend class Component;
  friend class Routine;
  friend class detail::WaitAwaiter;
  friend class detail::ChildAwaiter;

  enum Hook { kUpdate = 0, kLateUpdate = 1, kPhysicsStep = 2 };
  struct HookEntry {
    Component* component;
    int order;
    std::uint64_t sequence;
  };
  struct HookList {
    std::vector<HookEntry> entries;
    bool dirty = false;  // needs sorting
    int iterating = 0;
    bool hasHoles = false;
  };
  struct RoutineRecord : PooledRecord<RoutineRecord> {
    std::uint64_t id;
    Routine::Handle handle;
    ObjectId owner;
    bool running = false;  // inside resume
    bool killed = false;
    std::uint64_t parent = 0;  // the routine waiting on this one as its child, or 0
  };
  struct InvokeRecord {
    ObjectId owner;
    std::string operation;
    double due;
    std::uint64_t sequence;
  };

  // Runs `fn` on every system by index: a system created inside the pass (a first sound played
  // from a tween's completion) joins the list without invalidating the walk, and takes the rest of
  // the pass.
  template <class F>
  void ForEachSystem(F&& fn) {
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) fn(*systemOrder_[i]);
  }

  // Lifecycle plumbing.
  void Activate(SceneObject& root);    // object became active in hierarchy
  void Deactivate(SceneObject& root);  // object stopped being active in hierarchy
  void RefreshActive(SceneObject& object, bool parentActive);
  // After the own flag or the parent changed: runs activation or deactivation as needed; while a
  // scene is being built only the flags change, the load wakes everything at its end.
  void SyncActive(SceneObject& object);
  void WakeAndEnable(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void AddToHooks(Component& c);
  void RemoveFromHooks(Component& c);
  // Depth-first over the active objects of the loaded scene, then the kept ones; stops when
  // `visit` returns true.
  template <class F>
  void VisitActiveObjects(F&& visit) const;
  // Runs an application hook on every component of a live, active object, by the components
  // present when it starts.
  template <class F>
  void RunApplicationHook(const char* what, F&& hook);
  void RunHook(Hook hook);
  void SortHooks(HookList& list);
  void CompactHooks(HookList& list);
  void RunPendingStarts();
  void RunRoutines(bool endOfFrame);
  void RunEndOfFrameRoutines();
  void DropKilledRoutines();
  void RunInvokes();
  bool ResumeRoutine(RoutineRecord& r);  // false when it ended or was killed
  bool WaitSatisfied(const Routine::promise_type& p, bool endOfFrame) const;
  void FinishRoutine(std::uint64_t id);
  RoutineRecord* FindRoutine(std::uint64_t id);
  RoutineRecord& AddRoutine(Routine routine, ObjectId owner, std::uint64_t parent);
  void StartChild(Routine::Handle parent, Routine child, std::uint64_t& childId, bool& finished);
  void ProcessDestroys();
  // Takes down one tree. Many trees go through RetireTree for each, then FreeRetired once, so the
  // cost stays linear however many of them share a parent or a scene.
  void TearDown(SceneObject& object);
  // Deactivation and destroy hooks for the tree (and for children those hooks make under it);
  // then its objects are retired, so references to them read as none, and added to `dead`.
  void RetireTree(SceneObject& root, std::vector<SceneObject*>& dead);
  // Removes the dead objects from their parents and scenes, one pass per container, and frees them.
  void FreeRetired(std::vector<SceneObject*>& dead);
  void PerformLoad(int buildIndex);
  void UnloadActiveScene();
  // A new object owned by the world, in no scene and under no parent yet.
  SceneObject* NewObject(SharedText name);
  void DetachFromParentOrScene(SceneObject& object);
  void AttachCopy(SceneObject& copy, SceneObject* parent);
  void AttachRoot(SceneObject& object, Scene& scene);
  // Copies made as templates (never active) belong to a template already or become one.
  // Original id to copy, with nodes from the shared record storage.
  using CloneMap = std::unordered_map<std::uint64_t, Object*, std::hash<std::uint64_t>, std::equal_to<>,
                                      RecordAllocator<std::pair<const std::uint64_t, Object*>>>;
  SceneObject* Clone(const SceneObject& original, SceneObject* parent, CloneMap& map, bool asTemplate);
  SceneObject* CloneRemapped(const SceneObject& original, bool asTemplate);

  const Clock* clock_;
  std::unique_ptr<VirtualClock> ownClock_;
  TimeState time_;
  double lastClock_ = 0;
  bool firstFrame_ = true;
  double fixedAccumulator_ = 0;
  bool inFrame_ = false;
  bool building_ = false;
  int callDepth_ = 0;  // inside game code: destruction waits even outside a frame
  bool quit_ = false;
  Random random_;
  World* previousCurrent_ = nullptr;

  std::vector<std::unique_ptr<SceneObject>> objects_;  // owns every scene object
  std::unordered_map<std::uint64_t, std::size_t, std::hash<std::uint64_t>, std::equal_to<>,
                     RecordAllocator<std::pair<const std::uint64_t, std::size_t>>>
      objectIndex_;
  // Reused by the outermost copy (a pool growing in battle allocates nothing for its bookkeeping).
  CloneMap cloneMap_;
  std::vector<SceneObject*> cloneStack_;
  bool cloning_ = false;
  std::unique_ptr<Scene> activeScene_;
  Scene keptScene_;
  Scene templateScene_;
  std::unordered_map<int, std::pair<std::string, SceneBuilder>> sceneBuilders_;
  int pendingLoad_ = -1;
  std::shared_ptr<AsyncLoad> asyncLoad_;
  int asyncFrames_ = 0;
  int lastLoadFailed_ = -1;

  HookList hooks_[3];
  std::vector<ObjectId> pendingStarts_;
  std::uint64_t nextSequence_ = 1;
  // Each with its id: a queued object or component may be freed with an object torn down before the
  // queue is worked through (a component's OnDisable destroying a sibling as its object goes), so
  // the queue never reads through its pointers before the id says they are still live.
  std::vector<std::pair<SceneObject*, ObjectId>> destroyQueue_;
  std::vector<std::pair<Component*, ObjectId>> componentDestroyQueue_;
  // Room the queues' passes reuse, so destroying things in a steady frame allocates nothing.
  std::vector<std::pair<SceneObject*, ObjectId>> destroySpare_;
  std::vector<std::pair<Component*, ObjectId>> componentDestroySpare_;
  std::vector<SceneObject*> deadSpare_;
  std::vector<SceneObject*> retireOrderSpare_, retireStackSpare_, retireParentsSpare_;
  std::vector<Scene*> retireScenesSpare_;

  // By id: creation order. Records and map nodes come from the shared record storage, so a steady
  // frame that starts and ends routines allocates nothing for their bookkeeping, in this world or
  // the next.
  using RoutineMap =
      std::map<std::uint64_t, std::unique_ptr<RoutineRecord>, std::less<>,
               RecordAllocator<std::pair<const std::uint64_t, std::unique_ptr<RoutineRecord>>>>;
  RoutineMap routines_;
  std::uint64_t nextRoutineId_ = 1;
  std::uint64_t startingRoutine_ = 0;  // the routine whose first segment runs right now
  std::vector<InvokeRecord> invokes_;
  std::vector<std::uint64_t> routineScratch_;   // reused so a steady frame allocates nothing
  std::vector<std::uint64_t> endOfFrameWaits_;  // routines waiting for the end of this frame
  std::vector<std::uint64_t> killedRoutines_;   // killed while running; their records go after the pass
  std::vector<std::uint64_t> killedScratch_;
  bool parentFreed_ = false;  // a finished child let its parent go on in this pass
  std::vector<InvokeRecord> invokeScratch_;
  std::vector<ObjectId> startScratch_;

  mutable std::vector<SceneObject*> visitStack_;  // reused by the outermost look-up walk
  mutable bool visiting_ = false;

  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> postedRunning_;

  std::unordered_map<std::type_index, std::unique_ptr<System>> systems_;  // owns them; found by slot
  std::vector<System*> systemOrder_;
  std::vector<System*> systemSlots_;  // by detail::SystemSlot<T>(); null where none was made
};

}  // namespace engine
