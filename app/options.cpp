#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>

namespace {

// CLI11's range check lets NaN through (every comparison with it is false).
const CLI::Validator kFinite(
    [](std::string& text) -> std::string {
      char* end = nullptr;
      const double value = std::strtod(text.c_str(), &end);
      if (text.empty() || *end != '\0' || !std::isfinite(value)) return "not a finite number: " + text;
      return {};
    },
    "FINITE");

const CLI::Validator kNonEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "must not be empty" : std::string{}; },
    "NON-EMPTY");

}  // namespace

std::optional<int> ParseOptions(int argc, const char* const* argv, Options& options) {
  CLI::App app{"Outpost: a single-player 3D shooting game, run headless on a virtual clock."};
  app.add_option("--data-dir", options.dataDir, "Folder for the save record, stored settings and event logs")
      ->check(kNonEmpty)
      ->capture_default_str();
  app.add_option("--seed", options.seed, "Seed of the game's random source")->capture_default_str();
  app.add_option("--frame-rate", options.frameRate, "Frames per simulated second")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  auto* seconds =
      app.add_option("--seconds", options.seconds,
                     "Simulated seconds to run (with --window: seconds of play, else until closed)")
          ->check(kFinite & CLI::Range(0.0, 86400.0))
          ->capture_default_str();
  app.add_option("--log-level", options.logLevel, "Lowest log level printed: info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}))
      ->capture_default_str();
  auto* window = app.add_flag("--window", options.window,
                              "Play in a window: the game drawn in 3D, the left mouse button as the finger");
  app.add_option("--screenshot", options.screenshot,
                 "With --window: run on a fixed frame clock and write the last frame to this PNG file "
                 "(drawn off screen when there is no display)")
      ->check(kNonEmpty)
      ->needs(window);
  app.add_flag(
      "--trace", options.trace,
      "At the end of the run, print a hash of every active object's position in every frame (the same "
      "seed and flags give the same hash)");
  auto* checkContent =
      app.add_option("--check-content", options.contentDir,
                     "Check every content file (of the folder given, else the game's) and exit: 0 when all "
                     "are sound, 1 with the list of errors")
          ->expected(0, 1);
  auto* autopilot =
      app.add_option(
             "--autopilot", options.autopilot,
             "Play missions through the autopilot, which acts only by touches at screen "
             "points, and print one line per mission (modes: win declines the doubled reward, double takes "
             "it through the rewarded ad, lose never fires and declines the revive, revive holds fire until "
             "its first fall, takes the revive and wins); with --window: watch it play a battle")
          ->check(CLI::IsMember({"win", "double", "lose", "revive"}));
  app.add_option(
         "--skill", options.skill,
         "With --autopilot: expert sees every enemy and aims at once; novice plays at a person's pace "
         "(reaction time, hand speed, aim that settles, only what is on the screen) and takes the "
         "revive when it falls, except with lose")
      ->check(CLI::IsMember({"expert", "novice"}))
      ->needs(autopilot)
      ->capture_default_str();
  app.add_option("--missions", options.missions, "With --autopilot: missions to play")
      ->check(CLI::Range(1, 1000))
      ->needs(autopilot)
      ->capture_default_str();
  app.add_flag("--armory", options.armory,
               "With --autopilot: between missions, equip the best gun held, then buy cards and upgrades "
               "for the equipped gun, special weapon and troop in turn while the money allows (one line "
               "per purchase)")
      ->needs(autopilot);
  const std::string gameContent = options.contentDir;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return e.get_exit_code() == 0 ? code : 2;
  }
  options.checkContent = checkContent->count() > 0;
  options.secondsGiven = seconds->count() > 0;
  if (options.contentDir.empty()) options.contentDir = gameContent;  // --check-content with no folder
  return std::nullopt;
}
