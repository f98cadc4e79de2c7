// User-interface pointer costs on a play-scene-sized canvas: the touch-over-UI test the player's aim
// makes every frame a finger is down, and a frame in which a finger holds still on the screen.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace engine;

// Panels of labels and buttons, as the battle's canvas has, and some hidden panels.
struct Canvas {
  VirtualClock clock;
  World world{&clock};
  TouchScreen* screen = nullptr;
  Canvas() {
    SceneObject* canvas = world.CreateObject("Canvas");
    for (int p = 0; p < 12; ++p) {
      SceneObject* panel = world.CreateObject("Panel", canvas);
      for (int w = 0; w < 10; ++w) {
        SceneObject* o = world.CreateObject("Widget", panel);
        o->transform().SetPosition({100.0f + 150.0f * w, 100.0f + 80.0f * p, 0});
        o->AddComponent<RectTransform>()->sizeDelta = {120, 60};
        o->AddComponent<Image>();
        if (w % 3 == 0) o->AddComponent<Button>();
      }
      if (p % 2 == 1) panel->SetActive(false);
    }
    screen = &world.GetSystem<InputSystem>().UseSource<TouchScreen>();
    Frame();
  }
  void Frame() {
    clock.Advance(1.0 / 60);
    world.RunFrame();
  }
};

void BM_TouchOverUITest(benchmark::State& state) {
  Canvas c;
  UI::IsPointerOverUI(Vec2(1900, 1000));  // grows the reused walk once
  AllocationCounts counted;
  for (auto _ : state) {
    AllocationCounts before = Allocations();
    benchmark::DoNotOptimize(UI::IsPointerOverUI(Vec2(1900, 1000)));
    counted += Allocations() - before;
  }
  ReportAllocations(state, counted, static_cast<double>(state.iterations()), "test");
}
BENCHMARK(BM_TouchOverUITest);

void BM_FrameWithAFingerHeldOnTheScreen(benchmark::State& state) {
  Canvas c;
  c.screen->Down(0, {1900, 1000});
  for (int i = 0; i < 5; ++i) c.Frame();
  AllocationCounts counted;
  for (auto _ : state) {
    AllocationCounts before = Allocations();
    c.Frame();
    counted += Allocations() - before;
  }
  ReportAllocations(state, counted, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithAFingerHeldOnTheScreen);

}  // namespace
