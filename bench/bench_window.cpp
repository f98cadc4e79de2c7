// Frame time of the window build with the machine's software OpenGL (no GPU), off screen at
// 1280x720: a busy battle built here (level geometry, a crowd of enemies, bullets with trails,
// effects playing, a full battle canvas over it), and the game's level 0 fought by the autopilot. Each frame
// is the world's frame, the drawing and the wait until the drawing is done; the median and the 99th
// percentile are reported (goal 16.7 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "autopilot_run.h"
#include "core/save_and_load.h"
#include "engine/camera/camera.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/core/storage.h"
#include "engine/effects/effects.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/window_runner.h"

using namespace engine;

namespace {

// Bullets fly and wrap around so trails keep drawing.
class Flyer : public Component {
 public:
  Vec3 velocity{0, 0, 30};
  void OnUpdate() override {
    Vec3 p = transform().Position() + velocity * (1.0f / 60.0f);
    if (p.z > 60) p.z = 0;
    transform().SetPosition(p);
  }
};

SceneObject* Thing(World& w, const std::string& name, Vec3 at) {
  SceneObject* o = w.CreateObject(name);
  o->transform().SetPosition(at);
  return o;
}

void BuildBattle(World& w) {
  SceneObject* cam = Thing(w, "Main Camera", {0, 3, -6});
  cam->SetTag("MainCamera");
  cam->transform().SetEulerAngles({8, 0, 0});
  cam->AddComponent<Camera>();
  Thing(w, "Ground", {0, -0.1f, 30})->AddComponent<BoxCollider>()->size = {80, 0.2f, 100};
  for (int i = 0; i < 12; ++i)
    Thing(w, "Wall " + std::to_string(i), {-30.0f + 5.5f * i, 2, 50})->AddComponent<BoxCollider>()->size = {
        4, 4, 1};
  Thing(w, "Barrier", {0, 0.6f, 2})->AddComponent<BoxCollider>()->size = {8, 1.2f, 0.4f};
  Thing(w, "Gun", {0.4f, 2.4f, -4.5f})->AddComponent<BoxCollider>()->size = {0.2f, 0.25f, 1.2f};
  for (int i = 0; i < 60; ++i) {
    SceneObject* e =
        Thing(w, "Enemy " + std::to_string(i), {-20.0f + float(i % 12) * 3.5f, 1, 15.0f + float(i / 12) * 6});
    e->SetTag("Enemy");
    auto* c = e->AddComponent<CapsuleCollider>();
    c->radius = 0.5f;
    c->height = 2;
    e->AddComponent<Renderer>()->materialNames = {"Enemy_Red"};
  }
  for (int i = 0; i < 80; ++i) {
    SceneObject* b = Thing(w, "Bullet " + std::to_string(i), {-8.0f + float(i % 16), 1.5f, float(i) * 0.7f});
    b->AddComponent<SphereCollider>()->radius = 0.1f;
    b->AddComponent<TrailRenderer>()->time = 0.2f;
    b->AddComponent<Flyer>();
  }
  for (int i = 0; i < 20; ++i)
    Thing(w, "RocketExplode " + std::to_string(i), {-15.0f + 1.5f * i, 1, 20})
        ->AddComponent<ParticleSystem>()
        ->loop = true;

  SceneObject* canvas = w.CreateObject("PlayCanvas");
  canvas->AddComponent<CanvasGroup>()->alpha = 0.95f;
  for (int i = 0; i < 30; ++i) {
    SceneObject* o = w.CreateObject("Widget " + std::to_string(i), canvas);
    o->AddComponent<RectTransform>()->sizeDelta = {220, 70};
    o->transform().SetPosition({140.0f + float(i % 6) * 300, 100.0f + float(i / 6) * 200, 0});
    auto* img = o->AddComponent<Image>();
    img->color = {0.1f, 0.1f, 0.1f, 0.6f};
    img->SetFillAmount(0.3f + 0.02f * float(i));
    SceneObject* label = w.CreateObject("Label " + std::to_string(i), o);
    label->AddComponent<RectTransform>()->sizeDelta = {220, 70};
    label->transform().SetLocalPosition({0, 0, 0});
    label->AddComponent<Text>()->text = "Ammo " + std::to_string(100 + i);
  }
}

// Times frames (the world's frame, drawing, the wait for the drawing) and reports their median
// and 99th percentile.
template <class Between>
void TimeFrames(benchmark::State& state, window::WindowRunner& runner, Between&& between) {
  std::vector<double> ms;
  for (auto _ : state) {
    between();
    const auto start = std::chrono::steady_clock::now();
    runner.Frame();
    runner.window().Finish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    ms.push_back(seconds * 1000);
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * double(ms.size())))];
  };
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["shapes"] = runner.renderer().Stats().shapes;
  state.counters["widgets"] = runner.renderer().Stats().widgets;
}

window::WindowOptions Screen1280x720() {
  window::WindowOptions options;
  options.width = 1280;
  options.height = 720;
  options.offscreen = true;
  return options;
}

void BM_WindowFrame1280x720(benchmark::State& state) {
  window::WindowRunner runner(Screen1280x720(), 60, false);
  if (!runner.Ok()) {
    state.SkipWithError("no off-screen window");
    return;
  }
  BuildBattle(runner.world());
  for (int i = 0; i < 10; ++i) runner.Frame();  // trails fill, the driver compiles its shaders
  runner.window().Finish();
  TimeFrames(state, runner, [] {});
}
BENCHMARK(BM_WindowFrame1280x720)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The game's own level 0 as the autopilot fights it, from a scratch data folder and the state of a
// program start (each call of this function is a new world: without the reset it would run on
// what the previous world left); a mission that ends starts level 0 again.
void BM_WindowFrameLevel0Autopilot(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "outpost-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    state.SkipWithError("no scratch folder");
    return;
  }
  StartFreshRecord(folder + "/data");
  {
    window::WindowRunner runner(Screen1280x720(), 60, false);
    if (!runner.Ok()) {
      state.SkipWithError("no off-screen window");
      return;
    }
    World& world = runner.world();
    RegisterContentScenes(world, DefaultContentRoot());
    auto& pilot = world.GetSystem<InputSystem>().UseSource<AutopilotInput>(world);
    world.LoadSceneNow(1);
    for (int i = 0; i < 120; ++i) runner.Frame();  // the hold, the first wave on its way
    runner.window().Finish();
    TimeFrames(state, runner, [&] {
      if (!pilot.MissionEnded()) return;
      pilot.ResetMission();
      if (SaveAndLoad* save = SaveAndLoad::instance()) save->gunSaveClass.currentLevelIndex = 0;
      world.LoadSceneNow(1);
    });
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_WindowFrameLevel0Autopilot)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
