// Navigation cost: 50 agents walking across a 200 x 200 level with obstacles, per frame; and what a
// load pays for that level's mesh: building it, reusing one built earlier in the process, or
// reading it from a baked file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"

namespace {

using namespace engine;

// The 200 x 200 level's static geometry, without agents (drawn from `rng`).
void Obstacles(World& world, Random& rng) {
  SceneObject* ground = world.CreateObject("Ground");
  // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height the agents start
  // from and walk to.
  ground->transform().SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
  for (int i = 0; i < 60; ++i) {
    SceneObject* o = world.CreateObject("Obstacle");
    o->SetLayer(5);
    // Centres stay within 90 and half sizes within 4, so no obstacle reaches past 94 and the
    // strips at 95, where agents start and first head, stay clear.
    o->transform().SetPosition(Vec3(rng.Range(-90.0f, 90.0f), 1.5f, rng.Range(-90.0f, 90.0f)));
    o->AddComponent<BoxCollider>()->size = Vec3(rng.Range(2.0f, 8.0f), 3, rng.Range(2.0f, 8.0f));
  }
  // Only bit 0 is set, which leaves the obstacles' layer 5 out of the mask.
  world.GetSystem<Navigation>().settings.walkableLayers = 1u;
}

void BM_Frame50AgentsWalking(benchmark::State& state) {
  VirtualClock clock;
  World world(&clock);
  Random rng(11);
  Obstacles(world, rng);
  Navigation& nav = world.GetSystem<Navigation>();
  // Built before the timed loop, so the frames measure walking and not the first build.
  nav.Rebuild();
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 50; ++i) {
    SceneObject* o = world.CreateObject("Agent");
    // The agents start in a row along one edge, from x = -95 to -95 + 3.8 * 49 = 91.2.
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
    // An agent within 1 + 0.1 of its goal gets a new one, so the crowd keeps walking however long
    // the loop runs; this is part of the timed work.
    for (NavAgent* a : agents)
      if (a->RemainingDistance() <= a->stoppingDistance + 0.1f)
        a->SetDestination(Vec3(rng.Range(-95.0f, 95.0f), 0, rng.Range(-95.0f, 95.0f)));
  }
}
BENCHMARK(BM_Frame50AgentsWalking);

// range(0): 0 builds every time, 1 reuses the process's mesh, 2 reads the baked file.
void BM_LevelMesh(benchmark::State& state) {
  World world;
  Random rng(11);
  Obstacles(world, rng);
  Navigation& nav = world.GetSystem<Navigation>();
  const std::string folder =
      std::filesystem::temp_directory_path() / ("outpost_bench_mesh_" + std::to_string(::getpid()));
  if (state.range(0) == 2) {
    NavMesh::ForgetBuiltMeshes();
    nav.Rebuild();
    const std::vector<unsigned char> bytes = nav.Mesh().BakedBytes();
    std::filesystem::create_directories(folder + "/navmesh");
    // The temporary stream closes at the end of this statement, so the file is complete before any
    // Rebuild reads it.
    std::ofstream(folder + "/navmesh/level.navmesh", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    world.GetSystem<ContentLibrary>().SetRoot(folder);
    world.CreateObject("Level")->AddComponent<BakedNavMesh>()->file = "navmesh/level.navmesh";
  }
  for (auto _ : state) {
    // Case 2 must forget too, or the mesh built above could be reused in place of the file.
    if (state.range(0) != 1) NavMesh::ForgetBuiltMeshes();
    nav.Rebuild();
  }
  // Reflects the last Rebuild alone, so it is 0 or 1 and not a total.
  state.counters["builds"] = static_cast<double>(nav.Mesh().LastBuild().source == NavMesh::Source::Built);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_LevelMesh)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
