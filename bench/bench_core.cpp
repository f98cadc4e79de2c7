// Engine core costs: frame overhead of the hook lists (one component type, and several types with
// the engine's systems present), routine resumption, instantiation, events, and allocations in a
// steady-state frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "alloc_counter.h"
#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"

namespace {

using namespace engine;

// The update is a single addition, so nearly all of a measured frame is the engine's own cost.
class Ticker : public Component {
 public:
  float value = 0;
  void OnUpdate() override { value += 1.0f; }
};
// Has no OnUpdate: it raises the component count without adding update work, and serves below as a
// host for routines.
class Passive : public Component {
 public:
  float value = 0;
};

// 10,000 components on 1000 objects, one of each object's ten updating: the frame's own cost on
// top of the updates is what the hook lists add.
struct FrameScene {
  // Declared before the world, which holds a pointer to it: members are destroyed in reverse
  // order, so the clock outlives the world.
  VirtualClock clock;
  World world{&clock};
  std::vector<Component*> updating;  // in hook-list order
  void Frame() {
    // The clock moves only when told to, so it is advanced before the frame that is to see the
    // 1/60 s step.
    clock.Advance(1.0 / 60);
    world.RunFrame();
  }
};

struct Scene10k : FrameScene {
  Scene10k() {
    for (int i = 0; i < 1000; ++i) {
      SceneObject* o = world.CreateObject("o");
      updating.push_back(o->AddComponent<Ticker>());
      // One Ticker and nine Passives on each of 1000 objects give the 10,000 components, 1000 of
      // them updating.
      for (int j = 0; j < 9; ++j) o->AddComponent<Passive>();
    }
    Frame();  // starts
  }
};

// The same 1000 updating components spread over eight types (so the call through the hook list
// is not one predictable target), with the engine's systems present as a battle has them.
template <int N>
class Mixed : public Component {
 public:
  float value = 0;
  // Each N makes a separate class with its own override, so the eight instantiations are eight
  // different call targets.
  void OnUpdate() override { value += static_cast<float>(N); }
};

struct MixedScene : FrameScene {
  template <int N>
  void Add(SceneObject* o) {
    updating.push_back(o->AddComponent<Mixed<N>>());
  }
  MixedScene() {
    // Asking for the systems here has them in the world before its first frame, though no object
    // uses them.
    world.GetSystem<Physics>();
    world.GetSystem<Navigation>();
    world.GetSystem<TweenSystem>();
    // The fixed seed gives the same sequence of types on each construction, so the frame benchmark
    // and the raw loop run over the same mix.
    Random rng(3);
    using Adder = void (MixedScene::*)(SceneObject*);
    // A template argument must be known at compile time, so the random number picks from a table
    // of ready instantiations. Its eight entries match the inclusive range 0 to 7 drawn below.
    const Adder adders[8] = {&MixedScene::Add<0>, &MixedScene::Add<1>, &MixedScene::Add<2>,
                             &MixedScene::Add<3>, &MixedScene::Add<4>, &MixedScene::Add<5>,
                             &MixedScene::Add<6>, &MixedScene::Add<7>};
    for (int i = 0; i < 1000; ++i) {
      SceneObject* o = world.CreateObject("o");
      (this->*adders[rng.RangeInclusive(0, 7)])(o);
      for (int j = 0; j < 9; ++j) o->AddComponent<Passive>();
    }
    Frame();  // starts
  }
};

// Ten frames run before the loop, so first-frame work and early buffer growth stay out of the
// figures. Allocations are summed over the timed frames and reported per frame.
template <class S>
void MeasureFrames(benchmark::State& state) {
  S s;
  for (int i = 0; i < 10; ++i) s.Frame();
  AllocationCounts counted;
  for (auto _ : state) {
    AllocationCounts before = Allocations();
    s.Frame();
    counted += Allocations() - before;
  }
  ReportAllocations(state, counted, static_cast<double>(state.iterations()));
}

// The physical limit: one virtual call per updating component, nothing else.
template <class S>
void MeasureRawLoop(benchmark::State& state) {
  S s;
  for (auto _ : state) {
    // Calls the same components in the same order as the frame does, but without the world;
    // subtracting this time from the matching frame benchmark leaves the engine's overhead.
    for (Component* c : s.updating) c->OnUpdate();
    // Makes the compiler assume memory is read here, so the additions to value cannot be dropped
    // or merged across passes.
    benchmark::ClobberMemory();
  }
}

void BM_FrameWith1000UpdatingOf10000Components(benchmark::State& state) {
  MeasureFrames<Scene10k>(state);
}
BENCHMARK(BM_FrameWith1000UpdatingOf10000Components);
void BM_RawVirtualLoopOver1000(benchmark::State& state) {
  MeasureRawLoop<Scene10k>(state);
}
BENCHMARK(BM_RawVirtualLoopOver1000);
void BM_FrameWith1000UpdatingOf8TypesAndSystems(benchmark::State& state) {
  MeasureFrames<MixedScene>(state);
}
BENCHMARK(BM_FrameWith1000UpdatingOf8TypesAndSystems);
void BM_RawVirtualLoopOver1000Of8Types(benchmark::State& state) {
  MeasureRawLoop<MixedScene>(state);
}
BENCHMARK(BM_RawVirtualLoopOver1000Of8Types);

// Suspends once per pass and never finishes, so the number of live routines stays constant however
// many frames are measured.
Routine Forever() {
  for (;;) co_await NextFrame();
}

void BM_Resume10000Routines(benchmark::State& state) {
  VirtualClock clock;
  World world(&clock);
  auto* host = world.CreateObject("host")->AddComponent<Passive>();
  for (int i = 0; i < 10000; ++i) host->StartRoutine(Forever());
  clock.Advance(1.0 / 60);
  // One frame outside the timing, so what the routines do only once after starting is not counted.
  world.RunFrame();
  AllocationCounts counted;
  for (auto _ : state) {
    AllocationCounts before = Allocations();
    clock.Advance(1.0 / 60);
    world.RunFrame();
    counted += Allocations() - before;
  }
  // One pass is one frame with 10,000 resumptions, so the item rate is resumptions per second.
  state.SetItemsProcessed(state.iterations() * 10000);
  ReportAllocations(state, counted, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Resume10000Routines);

// Pool traffic while many routines run elsewhere: a deactivation only pays for its own routines.
void BM_Toggle1000ObjectsBeside10000Routines(benchmark::State& state) {
  VirtualClock clock;
  World world(&clock);
  // The routines belong to this object, which is not in the pooled list, so no toggle below
  // touches their host.
  auto* host = world.CreateObject("host")->AddComponent<Passive>();
  for (int i = 0; i < 10000; ++i) host->StartRoutine(Forever());
  std::vector<SceneObject*> pooled;
  for (int i = 0; i < 1000; ++i) {
    SceneObject* o = world.CreateObject("pooled");
    o->AddComponent<Passive>();
    pooled.push_back(o);
  }
  for (auto _ : state) {
    // No frame runs inside the loop, so the routines are present but never resumed; only the
    // switching is timed. The whole pool goes off before any of it comes back on.
    for (SceneObject* o : pooled) o->SetActive(false);
    for (SceneObject* o : pooled) o->SetActive(true);
  }
  // 1000 deactivations and 1000 activations make 2000 items per pass.
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Toggle1000ObjectsBeside10000Routines);

class Linked : public Component {
 public:
  Ref<SceneObject> target;
  float speed = 1;
  template <class B>
  static void Describe(B& b) {
    b.Field("target", &Linked::target).Field("speed", &Linked::speed);
  }
};

void BM_Instantiate20Objects40Components(benchmark::State& state) {
  VirtualClock clock;
  World world(&clock);
  SceneObject* tmpl = world.CreateTemplate("t");
  SceneObject* parent = tmpl;
  // Builds a chain 20 deep: the template itself is the first object and each later one is the
  // child of the one before. Two components each give the 40.
  for (int i = 0; i < 20; ++i) {
    SceneObject* o = i == 0 ? tmpl : world.CreateObject("part", parent);
    // Every part refers to the template's root, so each copy holds 20 references to an object
    // within the copied tree.
    o->AddComponent<Linked>()->target = tmpl;
    o->AddComponent<Passive>();
    parent = o;
  }
  for (auto _ : state) {
    SceneObject* copy = world.Instantiate(*tmpl);
    // Destroying the copy is kept out of the time.
    state.PauseTiming();
    world.Destroy(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate20Objects40Components);

class Sub : public Component {
 public:
  int n = 0;
  void On(int v) { n += v; }
};

void BM_1000RaisesWith4Handlers(benchmark::State& state) {
  VirtualClock clock;
  World world(&clock);
  Event<int> e;
  // Each handler is on a component of its own object, so one raise reaches four separate
  // receivers.
  for (int i = 0; i < 4; ++i) e.Add(world.CreateObject("s")->AddComponent<Sub>(), &Sub::On);
  AllocationCounts counted;
  for (auto _ : state) {
    AllocationCounts before = Allocations();
    for (int i = 0; i < 1000; ++i) e.Raise(1);
    counted += Allocations() - before;
  }
  // Divided by raises, not passes: 10 passes would mean 10,000 raises and 40,000 handler calls.
  ReportAllocations(state, counted, static_cast<double>(state.iterations() * 1000), "raise");
}
BENCHMARK(BM_1000RaisesWith4Handlers);

}  // namespace
