// Play-scene loads, as the player waits for them: the thread CPU time of loading the play scene on
// each level of the campaign, from the record a player reaching it would have.
//
//   BM_PlaySceneLoad/<level>  first_ms: the first load in a fresh world, with no navigation mesh
//                             built or read yet in the process (median of a few);
//                             replay_ms: the level loaded again after the map, in the same world
//                             (median of a few); mesh_builds: navigation meshes built per first load
//                             (none when the level's baked mesh was read); has_mesh: 1 when the
//                             level has one (the air mission has none).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "autopilot_run.h"
#include "core/gun_save_class.h"
#include "core/save_and_load.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/storage.h"
#include "engine/navigation/navigation.h"

namespace {

constexpr int kRounds = 5;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds of thread CPU time one load of the play scene took.
double TimedLoad(engine::World& world, int buildIndex) {
  const double start = ThreadCpuSeconds();
  world.LoadSceneNow(buildIndex);
  return (ThreadCpuSeconds() - start) * 1e3;
}

void BM_PlaySceneLoad(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const auto folder =
      std::filesystem::temp_directory_path() / ("outpost_bench_load_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  engine::DataFolder::SetPath((folder / "data").string());
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  GunSaveClass record;
  record.isInitialized = true;
  record.InitializeGuns();
  record.currentLevelIndex = level;
  record.levelUnlocked = level + 1;
  std::vector<double> first, replay;
  double builds = 0, meshes = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      engine::WriteFileAtomic(SaveAndLoad::SavePath(), record.ToJsonText());
      ResetProgramRunState();
      engine::NavMesh::ForgetBuiltMeshes();
      engine::HeadlessRunner runner(60);
      engine::World& world = runner.world();
      PlayByAutopilot(world);
      const auto before = engine::NavMesh::BuildsSoFar();
      first.push_back(TimedLoad(world, 1));
      builds += static_cast<double>(engine::NavMesh::BuildsSoFar() - before);
      if (const auto* nav = world.FindSystem<engine::Navigation>()) meshes += nav->Mesh().Empty() ? 0 : 1;
      world.LoadSceneNow(0);
      replay.push_back(TimedLoad(world, 1));
      world.Quit();
    }
  }
  state.counters["first_ms"] = Median(first);
  state.counters["replay_ms"] = Median(replay);
  state.counters["mesh_builds"] = builds / static_cast<double>(first.size());
  state.counters["has_mesh"] = meshes / static_cast<double>(first.size());
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_PlaySceneLoad)->DenseRange(0, 14)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
