/*
 * Fills an Options from the command line with CLI11 and tells the caller whether to go on or which
 * code to exit with. The caller puts its defaults into the Options first, since they are shown in
 * the help and stay wherever an option is not given. Number texts pass through the validators
 * here, which reject or rewrite them before the library converts them. Rules between options and
 * the "given" flags are worked out after parsing, from how often each option appeared.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Numbers on the command line are plain decimals: no sign, no base prefix, no exponent, no words
// like "nan" or "inf". Leading zeros are dropped before the option's own conversion, which would
// read "010" as octal.
bool Digits(std::string_view text) {
  // An empty text fails, which is what makes kDecimal refuse ".5" and "5.", where one side of the
  // point is empty.
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Keeps one zero where the number needs it: "007" becomes "7", "000" becomes "0", "00.5" becomes
// "0.5", and "0.25" stays as it is. Call it only on text already checked as a plain number.
void DropLeadingZeros(std::string& text) {
  const std::size_t first = text.find_first_not_of('0');
  if (first == std::string::npos)
    text = "0";
  else if (first > 0 && text[first] != '.')
    text.erase(0, first);
  else if (first > 1)
    text.erase(0, first - 1);
}

// Digits, with a fraction after a point if any: "2", "2.5", "0.25".
const CLI::Validator kDecimal(
    [](std::string& text) -> std::string {
      // Splits at the first point only, so "1.2.3" fails because its fraction "2.3" is not all
      // digits.
      const std::size_t point = text.find('.');
      const bool plain = point == std::string::npos ? Digits(text)
                                                    : Digits(std::string_view(text).substr(0, point)) &&
                                                          Digits(std::string_view(text).substr(point + 1));
      // A validator's returned text is the error message, and an empty one means the value is
      // accepted.
      if (!plain) return "not a plain decimal number: " + text;
      DropLeadingZeros(text);
      return {};
    },
    "DECIMAL");

// Digits only.
const CLI::Validator kWhole(
    [](std::string& text) -> std::string {
      if (!Digits(text)) return "not a plain whole number: " + text;
      DropLeadingZeros(text);
      return {};
    },
    "WHOLE");

// Digits only, at most the largest 64-bit unsigned number.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
      if (!Digits(text)) return "not a plain whole number: " + text;
      DropLeadingZeros(text);
      // Compared as text, so a number too large for 64 bits never has to be converted. With
      // leading zeros gone, a longer text is a larger number, and texts of equal length sort as
      // their numbers do: 18446744073709551616 has the same 20 digits in length but sorts after
      // the limit and is refused.
      static const std::string kLargest = "18446744073709551615";
      if (text.size() > kLargest.size() || (text.size() == kLargest.size() && text > kLargest))
        return "larger than " + kLargest + ": " + text;
      return {};
    },
    "0 TO 18446744073709551615");

// Catches a value given as an empty string, such as --data-dir "".
const CLI::Validator kNonEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "must not be empty" : std::string{}; },
    "NON-EMPTY");

}  // namespace

// Returns nothing when the program should run, 0 after the help, and 2 for a command line it
// cannot accept.
std::optional<int> ParseOptions(int argc, const char* const* argv, Options& options) {
  CLI::App app{
      "Outpost: a single-player 3D shooting game. It runs headless on a virtual clock, or with --window "
      "in a window."};
  // Wide enough that no option's name runs into its description.
  app.get_formatter()->column_width(34);
  // capture_default_str copies the present value into the help text, so dataDir must hold its
  // default before this call.
  auto* dataDir =
      app.add_option("--data-dir", options.dataDir,
                     "Folder for the save record, stored settings and event logs (the autopilot uses a fresh "
                     "temporary one unless this is given)")
          ->check(kNonEmpty)
          ->capture_default_str();
  // transform, unlike check, passes the rewritten text on to the conversion: "010" arrives as "10"
  // and is read as ten.
  app.add_option("--seed", options.seed, "Seed of the game's random source")
      ->transform(kSeed)
      ->capture_default_str();
  // kWhole sees the text before the range does, so "060" counts as 60, while "0" and "1001" are
  // refused.
  app.add_option("--frame-rate", options.frameRate, "Frames per simulated second")
      ->transform(kWhole)
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  // Zero is allowed, and the upper limit of 86400 seconds is 24 hours. "1e3" is refused by
  // kDecimal although it would be in range.
  auto* seconds =
      app.add_option(
             "--seconds", options.seconds,
             "Simulated seconds to run (with --window: seconds of play, else until closed; the headless "
             "autopilot plays its missions to the end)")
          ->transform(kDecimal)
          ->check(CLI::Range(0.0, 86400.0))
          ->capture_default_str();
  app.add_option("--log-level", options.logLevel, "Lowest log level printed: info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}))
      ->capture_default_str();
  auto* window = app.add_flag("--window", options.window,
                              "Play in a window: the game drawn in 3D, the left mouse button as the finger");
  auto* screenshot =
      app.add_option("--screenshot", options.screenshot,
                     "With --window: run on a fixed frame clock and write the last frame to this "
                     "PNG file (drawn off screen when there is no display)")
          ->check(kNonEmpty);
  app.add_flag(
      "--trace", options.trace,
      "At the end of the run, print a hash of every active object's position in every frame (the same "
      "seed and flags give the same hash)");
  // Takes a folder or none, and stores it in contentDir, the field that already holds the game's
  // own folder. Given without a folder it leaves that field empty.
  auto* checkContent =
      app.add_option("--check-content", options.contentDir,
                     "Check every content file (of the folder given, else the game's) and exit: 0 when all "
                     "are sound, 1 with the list of errors")
          ->expected(0, 1);
  // No default is captured: main starts the autopilot whenever this text is not empty.
  auto* autopilot =
      app.add_option(
             "--autopilot", options.autopilot,
             "Play missions through the autopilot, which acts only by touches at screen "
             "points, and print one line per mission (modes: win declines the doubled reward, double takes "
             "it through the rewarded ad, lose never fires and declines the revive, revive holds fire until "
             "its first fall, takes the revive and wins); with --window: watch it play")
          ->check(CLI::IsMember({"win", "double", "lose", "revive"}));
  auto* skill =
      app.add_option(
             "--skill", options.skill,
             "With --autopilot: expert sees every enemy and aims at once; novice plays at a person's pace "
             "(reaction time, hand speed, aim that settles, only what is on the screen) and takes the "
             "revive when it falls, except with lose")
          ->check(CLI::IsMember({"expert", "novice"}))
          ->capture_default_str();
  auto* missions = app.add_option("--missions", options.missions, "With --autopilot: missions to play")
                       ->transform(kWhole)
                       ->check(CLI::Range(1, 1000))
                       ->capture_default_str();
  auto* armory =
      app.add_flag("--armory", options.armory,
                   "With --autopilot: between missions, equip the best gun held, then buy cards and upgrades "
                   "for the equipped gun, special weapon and troop in turn while the money allows (one line "
                   "per purchase)");
  // Saved before parsing, because --check-content without a folder overwrites contentDir with an
  // empty text.
  const std::string gameContent = options.contentDir;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports the help request by an exception too, with exit code 0. exit() prints the help
    // or the error; the library's various error codes are then all turned into 2.
    int code = app.exit(e);
    return e.get_exit_code() == 0 ? code : 2;
  }
  // Checked here rather than declared on the options, where the help would print the requirement
  // run together with the option's name.
  const std::pair<CLI::Option*, CLI::Option*> needs[] = {
      {screenshot, window}, {skill, autopilot}, {missions, autopilot}, {armory, autopilot}};
  // count() is the number of times an option was given, so the default value of --skill does not
  // demand --autopilot. The first unmet need ends the parse.
  for (const auto& [option, needed] : needs)
    if (option->count() > 0 && needed->count() == 0) {
      std::fprintf(stderr, "%s requires %s\nRun with --help for more information.\n",
                   option->get_name().c_str(), needed->get_name().c_str());
      return 2;
    }
  // These flags separate a value that was typed from a default with the same text. Naming the
  // default data folder explicitly, for instance, makes main use it for the autopilot instead of a
  // temporary one.
  options.checkContent = checkContent->count() > 0;
  options.dataDirGiven = dataDir->count() > 0;
  options.secondsGiven = seconds->count() > 0;
  if (options.contentDir.empty()) options.contentDir = gameContent;  // --check-content with no folder
  return std::nullopt;
}
