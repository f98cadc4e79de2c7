// Navigation cost: 50 agents walking across a 200 x 200 level with obstacles, per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"

namespace {

using namespace engine;

void BM_Frame50AgentsWalking(benchmark::State& state) {
  VirtualClock clock;
  World world(&clock);
  SceneObject* ground = world.CreateObject("Ground");
  ground->transform().SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
  Random rng(11);
  for (int i = 0; i < 60; ++i) {
    SceneObject* o = world.CreateObject("Obstacle");
    o->SetLayer(5);
    o->transform().SetPosition(Vec3(rng.Range(-90.0f, 90.0f), 1.5f, rng.Range(-90.0f, 90.0f)));
    o->AddComponent<BoxCollider>()->size = Vec3(rng.Range(2.0f, 8.0f), 3, rng.Range(2.0f, 8.0f));
  }
  Navigation& nav = world.GetSystem<Navigation>();
  nav.settings.walkableLayers = 1u;
  nav.Rebuild();
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 50; ++i) {
    SceneObject* o = world.CreateObject("Agent");
    o->transform().SetPosition(Vec3(-95 + 3.8f * i, 0, -95));
    auto* a = o->AddComponent<NavAgent>();
    a->speed = 6;
    a->stoppingDistance = 1;
    a->SetDestination(Vec3(rng.Range(-95.0f, 95.0f), 0, 95));
    agents.push_back(a);
  }
  for (auto _ : state) {
    clock.Advance(1.0 / 60.0);
    world.RunFrame();
    for (NavAgent* a : agents)
      if (a->RemainingDistance() <= a->stoppingDistance + 0.1f)
        a->SetDestination(Vec3(rng.Range(-95.0f, 95.0f), 0, rng.Range(-95.0f, 95.0f)));
  }
}
BENCHMARK(BM_Frame50AgentsWalking);

}  // namespace
