#pragma once
// What the benchmarks in which the autopilot plays whole missions share: a thread CPU clock, the
// run's state reset as at a program start, and a world set up to be played by the autopilot.
#include <time.h>

#include <filesystem>
#include <string>

#include "app/autopilot.h"
#include "core/ddol_containers.h"
#include "core/save_and_load.h"
#include "engine/content/content.h"
#include "engine/core/storage.h"
#include "engine/core/world.h"

// CPU time of the calling thread, in seconds.
inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The state the game keeps across scenes for one run of the program, cleared as at its start.
inline void ResetProgramRunState() {
  SaveAndLoad::ResetRunState();
  GunContainerDDOL::ResetRunState();
  SpecialWeaponDDOL::ResetRunState();
  TroopDDOL::ResetRunState();
}

// The data folder `folder` without a record, so the next load starts a fresh one, and the run's
// state cleared.
inline void StartFreshRecord(const std::filesystem::path& folder) {
  engine::DataFolder::SetPath(folder.string());
  std::filesystem::remove(SaveAndLoad::SavePath());
  ResetProgramRunState();
}

// `world` seeded 1, with the content's scenes, played by the autopilot.
inline AutopilotInput& PlayByAutopilot(engine::World& world) {
  world.random().Seed(1);
  engine::RegisterContentScenes(world, engine::DefaultContentRoot());
  return world.GetSystem<engine::InputSystem>().UseSource<AutopilotInput>(world);
}
