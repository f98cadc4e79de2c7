// A whole mission of the autopilot's level played headless by the autopilot, as the program plays
// it: how many game seconds pass per second of wall time, and the CPU time of the busiest frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "autopilot_run.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"

namespace {

void BM_AutopilotMissionOnLevel0(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "outpost_bench_autopilot";
  double gameSeconds = 0, wallSeconds = 0, busiest = 0, busiestInPlay = 0, firstFrame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    StartFreshRecord(folder);
    {
      engine::HeadlessRunner runner(60);
      engine::World& world = runner.world();
      AutopilotInput& input = PlayByAutopilot(world);
      world.LoadSceneNow(1);
      state.ResumeTiming();
      const double gameStart = world.time().time;
      const auto wallStart = std::chrono::steady_clock::now();
      for (int frame = 0; frame < 60 * 60 * 15 && !input.MissionEnded(); ++frame) {
        const double t0 = ThreadCpuSeconds();
        runner.RunFrames(1);
        const double cpu = ThreadCpuSeconds() - t0;
        busiest = std::max(busiest, cpu);
        // The first frame fills the pools (their start steps): set-up rather than play.
        if (frame == 0)
          firstFrame = std::max(firstFrame, cpu);
        else
          busiestInPlay = std::max(busiestInPlay, cpu);
      }
      wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
      gameSeconds += world.time().time - gameStart;
      state.PauseTiming();
      if (!input.MissionEnded())
        state.SkipWithError(("the mission did not end: waiting for " + input.Waiting()).c_str());
      world.Quit();
    }
    if (state.error_occurred()) break;
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters["busiest_frame_ms"] = busiest * 1000;
  state.counters["first_frame_ms"] = firstFrame * 1000;
  state.counters["busiest_play_frame_ms"] = busiestInPlay * 1000;
  state.counters["game_s_per_mission"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutopilotMissionOnLevel0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
