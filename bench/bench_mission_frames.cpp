// A whole mission played headless by the autopilot, frame by frame, as the program plays it:
// game seconds per wall second over the mission; the busiest and the median frame in thread CPU
// time over the frames of play (the clock running); heap allocations per frame of both kinds over
// the steady frames of play (those in which no object is created: spawning a wave or an effect
// instantiates, a steady frame only moves, shoots and hits what exists).
//
// OUTPOST_FRAME_TRACE=<file> writes one line per frame (index, game time, CPU µs, objects
// created, operator new and malloc calls, wall µs) of the last mission, to see which frames cost
// and what a frame waited for beyond its CPU time (a save's flush to the disk).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "autopilot_run.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace {

struct FrameRecord {
  double gameTime = 0;
  double cpu = 0;
  double wall = 0;            // beside the CPU time: what the frame waited for (a save's flush to the disk)
  std::uint64_t created = 0;  // objects made during the frame
  AllocationCounts allocations;
  bool playing = false;  // the clock ran in this frame
  std::size_t bodies = 0, colliders = 0;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void BM_MissionFrames(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "outpost_bench_mission_frames";
  std::vector<FrameRecord> frames;
  frames.reserve(60 * 60 * 15);
  double gameSeconds = 0, wallSeconds = 0;
  std::vector<double> playCpu;
  AllocationCounts steadyAllocations;
  std::size_t steadyFrames = 0;
  double busiest = 0;
  std::size_t busiestIndex = 0;
  for (auto _ : state) {
    state.PauseTiming();
    StartFreshRecord(folder);
    frames.clear();
    {
      engine::HeadlessRunner runner(60);
      engine::World& world = runner.world();
      AutopilotInput& input = PlayByAutopilot(world);
      state.ResumeTiming();
      // The scene's load is part of the mission's wall time.
      const auto wallStart = std::chrono::steady_clock::now();
      world.LoadSceneNow(1);
      const double gameStart = world.time().time;
      for (int frame = 0; frame < 60 * 60 * 15 && !input.MissionEnded(); ++frame) {
        FrameRecord r;
        const double before = world.time().time;
        const std::uint64_t idsBefore = engine::Object::CreatedCount();
        const AllocationCounts a0 = Allocations();
        const double t0 = ThreadCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        runner.RunFrames(1);
        r.cpu = ThreadCpuSeconds() - t0;
        r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        r.allocations = Allocations() - a0;
        r.created = engine::Object::CreatedCount() - idsBefore;
        r.gameTime = world.time().time;
        r.playing = r.gameTime > before;
        if (const auto* physics = world.FindSystem<engine::Physics>()) {
          r.bodies = physics->BodyCount();
          r.colliders = physics->ColliderCount();
        }
        frames.push_back(r);
      }
      wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
      gameSeconds += world.time().time - gameStart;
      state.PauseTiming();
      if (!input.MissionEnded())
        state.SkipWithError(("the mission did not end: waiting for " + input.Waiting()).c_str());
      world.Quit();
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const FrameRecord& r = frames[i];
      if (!r.playing) continue;
      playCpu.push_back(r.cpu);
      if (r.cpu > busiest) {
        busiest = r.cpu;
        busiestIndex = i;
      }
      if (r.created == 0) {
        steadyAllocations += r.allocations;
        ++steadyFrames;
      }
    }
    if (state.error_occurred()) break;
    state.ResumeTiming();
  }
  if (const char* trace = std::getenv("OUTPOST_FRAME_TRACE")) {
    if (std::FILE* f = std::fopen(trace, "w")) {
      std::fprintf(f, "frame game_s cpu_us created new malloc playing bodies colliders wall_us\n");
      for (std::size_t i = 0; i < frames.size(); ++i) {
        const FrameRecord& r = frames[i];
        std::fprintf(f, "%zu %.4f %.1f %llu %zu %zu %d %zu %zu %.1f\n", i, r.gameTime, r.cpu * 1e6,
                     static_cast<unsigned long long>(r.created), r.allocations.news, r.allocations.mallocs,
                     r.playing ? 1 : 0, r.bodies, r.colliders, r.wall * 1e6);
      }
      std::fclose(f);
    }
  }
  state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters["game_s_per_mission"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["busiest_frame_ms"] = busiest * 1e3;
  state.counters["busiest_frame_index"] = static_cast<double>(busiestIndex);
  state.counters["median_frame_us"] = Median(playCpu) * 1e6;
  state.counters["steady_frames"] =
      static_cast<double>(steadyFrames) / static_cast<double>(state.iterations());
  ReportAllocations(state, steadyAllocations, static_cast<double>(steadyFrames), "steady_frame");
}
BENCHMARK(BM_MissionFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
