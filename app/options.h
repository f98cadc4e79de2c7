#pragma once
// The program's command line. Kept apart from the engine so the option parser compiles in one
// small translation unit: add a field here and its option in options.cpp.
#include <cstdint>
#include <optional>
#include <string>

struct Options {
  // Defaults are filled in by the caller before parsing (some come from the engine), so --help
  // shows the real ones.
  std::string dataDir;
  bool dataDirGiven = false;  // else the autopilot plays on a fresh temporary folder of its own
  std::uint64_t seed = 1;
  int frameRate = 60;
  double seconds = 20.0;
  bool secondsGiven = false;  // a window runs until it is closed unless --seconds says otherwise
  std::string logLevel = "info";
  bool checkContent = false;
  bool window = false;           // play in a window instead of headless
  std::string screenshot;        // with a window: the PNG file the last frame is written to
  std::string contentDir;        // the folder --check-content checks: the one given, else this default
  std::string autopilot;         // a mode ("win") plays missions through the autopilot instead
  std::string skill = "expert";  // with --autopilot: how it plays (expert, novice)
  int missions = 1;              // with --autopilot: how many missions
  bool armory = false;           // with --autopilot: spend the money in the armory between missions
  bool trace = false;            // print the hash of every active object's position in every frame at the end
};

// Parses argv into `options`. Returns the exit code when the program should stop now (0 after
// --help, 2 for a bad command line, after printing why), nothing when it should run.
std::optional<int> ParseOptions(int argc, const char* const* argv, Options& options);
