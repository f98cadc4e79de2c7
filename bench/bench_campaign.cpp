// Whole levels of the campaign played headless by the autopilot in the release build: each level
// from the record a player reaching it would have, straight into the play scene.
//
//   BM_Level/<index>  game seconds per wall second ("speedup"; "speedup_cpu" against the frames'
//                     CPU time), the busiest frame (and the busiest with enemies standing, and what
//                     the busiest did) and the median frame in CPU time, and heap allocations per
//                     frame in the steady part of the
//                     waves (frames at least a second after the number of live enemies last changed,
//                     with enemies standing: no spawning, no deaths, nothing being set up).
//   BM_Campaign       all fifteen levels one after another in one world, as the program plays them:
//                     the same figures over the whole campaign, and the peak memory of the process.
//   BM_LongSession/n  n missions in one world, as a player goes on: the peak memory after n against
//                     the peak after the first fifteen.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "autopilot_run.h"
#include "battle/mission/wave_controller.h"
#include "core/gun_save_class.h"
#include "core/save_and_load.h"
#include "engine/core/log.h"
#include "engine/core/storage.h"

namespace {

struct Figures {
  double gameSeconds = 0, wallSeconds = 0;
  std::vector<double> frameCpu;  // seconds, one per frame
  bool keepFrames = true;        // a long session keeps none: the list would be its memory growth
  AllocationCounts steadyAllocations;
  std::size_t steadyFrames = 0;
  int completed = 0, played = 0;
  // What the busiest frame did: live enemies before and after it, and its frame in its mission.
  double busiestCpu = 0;
  double busiestBattleCpu = 0;  // the busiest frame with enemies standing before and after it
  std::size_t busiestLiveBefore = 0, busiestLiveAfter = 0, busiestFrame = 0;

  void Report(benchmark::State& state) {
    double cpu = 0;
    for (double t : frameCpu) cpu += t;
    std::sort(frameCpu.begin(), frameCpu.end());
    const double busiest = frameCpu.empty() ? 0 : frameCpu.back();
    const double median = frameCpu.empty() ? 0 : frameCpu[frameCpu.size() / 2];
    state.counters["game_s"] = gameSeconds;
    state.counters["speedup"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    // The same against the CPU time of the frames alone (a loaded machine stretches the wall time).
    state.counters["speedup_cpu"] = cpu > 0 ? gameSeconds / cpu : 0;
    state.counters["frames"] = static_cast<double>(frameCpu.size());
    state.counters["busiest_frame_ms"] = busiest * 1e3;
    state.counters["median_frame_ms"] = median * 1e3;
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["steady_allocs_per_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocations.Total()) / static_cast<double>(steadyFrames) : 0;
    state.counters["busiest_battle_frame_ms"] = busiestBattleCpu * 1e3;
    state.counters["busiest_live_before"] = static_cast<double>(busiestLiveBefore);
    state.counters["busiest_live_after"] = static_cast<double>(busiestLiveAfter);
    state.counters["busiest_at_frame"] = static_cast<double>(busiestFrame);
    state.counters["completed"] = completed;
    state.counters["played"] = played;
  }
};

class Campaign {
 public:
  Campaign() {
    folder_ = std::filesystem::temp_directory_path() / ("outpost_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    engine::DataFolder::SetPath((folder_ / "data").string());
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    input_ = &PlayByAutopilot(runner_.world());
  }
  ~Campaign() {
    runner_.world().Quit();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Plays `level` from a record with it reached, as at a program start; adds its figures.
  void Play(int level, Figures& f) {
    GunSaveClass record;
    record.isInitialized = true;
    record.InitializeGuns();
    record.currentLevelIndex = level;
    record.levelUnlocked = level + 1;
    engine::WriteFileAtomic(SaveAndLoad::SavePath(), record.ToJsonText());
    ResetProgramRunState();
    PlayNext(f);
  }
  // Plays the level the record in play names next, as a player going on in the same session would.
  void PlayNext(Figures& f) {
    input_->ResetMission();
    engine::World& world = runner_.world();
    if (!world.LoadSceneNow(1)) return;
    ++f.played;
    const double gameStart = world.time().time;
    const auto wallStart = std::chrono::steady_clock::now();
    std::size_t live = 0, sinceChange = 0;
    const std::uint64_t limit = static_cast<std::uint64_t>(15 * 60 * runner_.FrameRate());
    for (std::uint64_t frame = 0; frame < limit && !input_->MissionEnded(); ++frame) {
      const AllocationCounts before = Allocations();
      const double cpu = ThreadCpuSeconds();
      runner_.RunFrames(1);
      const double spentCpu = ThreadCpuSeconds() - cpu;
      const AllocationCounts spent = Allocations() - before;
      // After the count: its growth is the benchmark's, not the frame's.
      if (f.keepFrames) f.frameCpu.push_back(spentCpu);
      const std::size_t now = WaveController::Enemies().size();
      if (live > 0 && now > 0) f.busiestBattleCpu = std::max(f.busiestBattleCpu, spentCpu);
      if (spentCpu > f.busiestCpu) {
        f.busiestCpu = spentCpu;
        f.busiestLiveBefore = live;
        f.busiestLiveAfter = now;
        f.busiestFrame = frame;
      }
      sinceChange = now == live ? sinceChange + 1 : 0;
      live = now;
      if (live > 0 && sinceChange >= static_cast<std::size_t>(runner_.FrameRate())) {
        f.steadyAllocations += spent;
        ++f.steadyFrames;
      }
    }
    f.wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    f.gameSeconds += world.time().time - gameStart;
    if (input_->MissionComplete()) ++f.completed;
  }

 private:
  std::filesystem::path folder_;
  engine::HeadlessRunner runner_{60};
  AutopilotInput* input_ = nullptr;
};

void BM_Level(benchmark::State& state) {
  Figures f;
  for (auto _ : state) {
    Campaign campaign;
    campaign.Play(static_cast<int>(state.range(0)), f);
  }
  f.Report(state);
}
BENCHMARK(BM_Level)->DenseRange(0, 14)->Iterations(1)->Unit(benchmark::kMillisecond);

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_Campaign(benchmark::State& state) {
  Figures f;
  for (auto _ : state) {
    Campaign campaign;
    for (int level = 0; level < 15; ++level) campaign.Play(level, f);
  }
  f.Report(state);
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_Campaign)->Iterations(1)->Unit(benchmark::kMillisecond);

// A long session: <n> missions in one world from a fresh record, each the level the record names
// next (the campaign, then levels drawn at random), as a player who keeps playing has them. Memory must level
// off once every level has been seen: the peak after all of them against the peak after the first fifteen
// ("growth_mb").
void BM_LongSession(benchmark::State& state) {
  Figures f;
  f.keepFrames = false;
  double afterCampaign = 0;
  for (auto _ : state) {
    Campaign campaign;
    campaign.Play(0, f);
    for (int mission = 1; mission < state.range(0); ++mission) {
      campaign.PlayNext(f);
      if (mission == 14) afterCampaign = PeakRssMb();
    }
  }
  state.counters["missions"] = static_cast<double>(f.played);
  state.counters["completed"] = f.completed;
  state.counters["peak_rss_mb_after_15"] = afterCampaign;
  state.counters["peak_rss_mb"] = PeakRssMb();
  state.counters["growth_mb"] = PeakRssMb() - afterCampaign;
}
BENCHMARK(BM_LongSession)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
