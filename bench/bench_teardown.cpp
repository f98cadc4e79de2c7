// Taking many objects down at once: a scene of N roots unloading, N children of one parent
// destroyed in one frame, and N roots destroyed in one frame. Each should cost time in proportion
// to N (the figure per object stays flat as N grows).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

using namespace engine;

class Marker : public Component {
 public:
  int hits = 0;
  void OnDestroy() override { ++hits; }
};

struct Stage {
  VirtualClock clock;
  World world{&clock};
  void Frame() {
    clock.Advance(1.0 / 60);
    world.RunFrame();
  }
};

// Destroys every listed object from inside a frame, as game code does.
class Destroyer : public Component {
 public:
  std::vector<SceneObject*> victims;
  void OnUpdate() override {
    for (SceneObject* v : victims) world().Destroy(v);
    victims.clear();
  }
};

void BM_UnloadSceneOfRoots(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Stage>();
    s->world.RegisterScene(0, "many", [n](World& w) {
      for (int i = 0; i < n; ++i) w.CreateObject("o")->AddComponent<Marker>();
      return true;
    });
    s->world.RegisterScene(1, "empty", [](World&) { return true; });
    s->world.LoadSceneNow(0);
    state.ResumeTiming();
    s->world.LoadSceneNow(1);
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UnloadSceneOfRoots)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

void DestroyInOneFrame(benchmark::State& state, bool children) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Stage>();
    SceneObject* parent = children ? s->world.CreateObject("parent") : nullptr;
    auto* d = s->world.CreateObject("destroyer")->AddComponent<Destroyer>();
    for (int i = 0; i < n; ++i) {
      SceneObject* o = s->world.CreateObject("o", parent);
      o->AddComponent<Marker>();
      d->victims.push_back(o);
    }
    state.ResumeTiming();
    s->Frame();
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
void BM_DestroyChildrenOfOneParentInOneFrame(benchmark::State& state) {
  DestroyInOneFrame(state, true);
}
void BM_DestroyRootsInOneFrame(benchmark::State& state) {
  DestroyInOneFrame(state, false);
}
BENCHMARK(BM_DestroyChildrenOfOneParentInOneFrame)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_DestroyRootsInOneFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
