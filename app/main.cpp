// The outpost program: runs the game headless on a virtual clock, or in a window.
#include <stdlib.h>  // mkdtemp

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/autopilot.h"
#include "app/level_checks.h"
#include "app/options.h"
#include "app/position_trace.h"
#include "app/window_play.h"
#include "core/save_and_load.h"
#include "engine/content/content.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/storage.h"
#include "engine/core/world.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/sdk/analytics_client.h"
#include "services/ad_mediation_manager.h"
#include "services/remote_config_controller.h"
#include "services/services_bootstrap.h"

namespace {

// What the run did with the services, for the player reading the terminal. Texts from outside (the
// remote values, the stored settings, the paths) are escaped as the log escapes them, so none can
// start a line of its own or steer the terminal; the values themselves stay as they are.
void PrintServicesSummary(engine::World& world) {
  std::printf("Session count: %d\n", ServicesBootstrap::SessionCount());
  if (AdMediationManager* ads = world.FindFirstActive<AdMediationManager>()) {
    engine::sdk::AdSdk& sdk = world.GetSystem<engine::sdk::AdSdk>();
    const engine::sdk::Banners::State* banner = sdk.banner().Find(AdMediationManager::ad_id_banner);
    std::printf("Ads: SDK %s; banner %s; interstitial %s; rewarded %s; app-open ads shown %d\n",
                ads->Initialized() ? "initialised" : "not initialised",
                banner ? (banner->visible ? "shown" : "hidden") : "not created",
                ads->IsInterstitialLoaded() ? "loaded" : "not loaded",
                ads->IsRewardedReady() ? "ready" : "not ready", sdk.appOpen().ShowRequests());
  } else {
    std::printf("Ads: not started\n");
  }
  std::string levels;
  for (int l : RemoteConfigController::showRateLevels)
    levels += (levels.empty() ? "" : ", ") + std::to_string(l);
  std::printf(
      "Remote values: interstitialAd_Interval %g s; showRewardedAdsOnPointerDown %s; showRateLevelData "
      "\"%s\" (%s)\n",
      RemoteConfigController::interstitialAd_Interval,
      RemoteConfigController::showRewardedAdsOnPointerDown ? "true" : "false",
      engine::EscapeForLog(RemoteConfigController::showRateLevelData).c_str(), levels.c_str());
  const auto& events = world.GetSystem<engine::sdk::AnalyticsClient>().Events();
  std::string names;
  for (const auto& e : events) names += (names.empty() ? "" : ", ") + engine::EscapeForLog(e.name);
  // The event file is named only when it is there to be read.
  const std::string file = engine::DataFolder::File(engine::sdk::AnalyticsClient::kEventFileName);
  std::error_code missing;
  const std::string where =
      std::filesystem::exists(file, missing) ? " (in " + engine::EscapeForLog(file) + ")" : "";
  std::printf("Analytics events sent: %zu%s%s%s\n", events.size(), names.empty() ? "" : ": ", names.c_str(),
              where.c_str());
}

void PrintTrace(const PositionTrace* trace) {
  if (!trace) return;
  std::printf("Position trace: %016llx over %llu frames (at most %llu active objects)\n",
              static_cast<unsigned long long>(trace->Hash()),
              static_cast<unsigned long long>(trace->Frames()),
              static_cast<unsigned long long>(trace->MostObjects()));
  std::fflush(stdout);
}

int CheckContent(const std::string& folder) {
  const std::string dir = folder.empty() ? engine::DefaultContentRoot() : folder;
  int files = 0;
  auto errors = CheckGameContent(dir, &files);  // each error is logged as it is found
  if (!errors.empty()) {
    std::fprintf(stderr, "%zu content error(s) in %s.\n", errors.size(), engine::EscapeForLog(dir).c_str());
    return 1;
  }
  std::printf("Content sound: %d file(s) in %s.\n", files, engine::EscapeForLog(dir).c_str());
  return 0;
}

// A script must be able to tell when the player's progress did not reach the disk: the last line
// says so and the exit code is 3.
int ReportUnsaved(bool settingsSaved) {
  const bool recordSaved = !SaveAndLoad::LastSaveFailed();
  if (recordSaved && settingsSaved) return 0;
  std::fflush(stdout);  // the summary first, so this stays the last line
  std::fprintf(stderr, "Not saved: %s could not be written (see the errors above).\n",
               !recordSaved ? (settingsSaved ? "the save record" : "the save record and the stored settings")
                            : "the stored settings");
  return 3;
}

// The autopilot plays on a fresh record of its own unless a data folder is named: it must never
// spend a person's progress. The folder goes when the program ends.
class FreshDataFolder {
 public:
  FreshDataFolder(const FreshDataFolder&) = delete;
  FreshDataFolder& operator=(const FreshDataFolder&) = delete;
  FreshDataFolder() = default;
  ~FreshDataFolder() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  // The data folder's path inside a new temporary folder, or "" when none could be made.
  std::string Make() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "outpost-autopilot-XXXXXX").string();
    if (error || !mkdtemp(pattern.data())) return "";
    root_ = pattern;
    return root_ + "/data";
  }

 private:
  std::string root_;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  options.dataDir = engine::DataFolder::DefaultPath();
  options.contentDir = engine::DefaultContentRoot();
  if (auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;

  engine::LogLevel level = engine::LogLevel::Info;
  engine::ParseLogLevel(options.logLevel, level);
  engine::Log::SetConsoleLevel(level);
  if (options.checkContent) return CheckContent(options.contentDir);
  if (auto refusal = WindowRefusal(options)) {
    std::fprintf(stderr, "%s\n", refusal->c_str());
    return 2;
  }
  FreshDataFolder fresh;
  if (!options.autopilot.empty() && !options.dataDirGiven) {
    options.dataDir = fresh.Make();
    if (options.dataDir.empty()) {
      std::fprintf(stderr, "No temporary data folder could be made for the autopilot: give --data-dir.\n");
      return 1;
    }
    engine::Log::Info("The autopilot plays on a fresh data folder: " + options.dataDir);
  }
  engine::DataFolder::SetPath(options.dataDir);

  // Headless unless a window is asked for: nothing of the window back-end runs otherwise.
  std::unique_ptr<engine::HeadlessRunner> headless;
  std::unique_ptr<engine::window::WindowRunner> windowed;
  if (options.window) {
    windowed = OpenWindow(options);
    if (!windowed) return 1;
  } else {
    headless = std::make_unique<engine::HeadlessRunner>(options.frameRate);
  }
  engine::World& world = windowed ? windowed->world() : headless->world();
  world.random().Seed(options.seed);
  const PositionTrace* trace = options.trace ? &world.GetSystem<PositionTrace>() : nullptr;
  engine::RegisterContentScenes(world, engine::DefaultContentRoot());
  // The game starts on the map, behind the loading overlay; the autopilot plays from there.
  if (!world.LoadSceneNow(0)) return 1;
  bool screenshotOk = true;
  if (!options.autopilot.empty()) {
    AutopilotSettings autopilot;
    autopilot.mode = options.autopilot;
    autopilot.skill = SkillNamed(options.skill);
    autopilot.seed = options.seed;
    autopilot.missions = options.missions;
    autopilot.armory = options.armory;
    const int played = windowed ? RunWindowAutopilot(*windowed, options, autopilot, screenshotOk)
                                : RunAutopilot(*headless, autopilot);
    PrintTrace(trace);
    world.Quit();
    const int unsaved = ReportUnsaved(engine::Settings::Save());
    return played != 0 ? played : unsaved != 0 ? unsaved : (screenshotOk ? 0 : 1);
  }
  const std::uint64_t frames =
      windowed ? RunWindow(*windowed, options, screenshotOk) : headless->RunSeconds(options.seconds);
  PrintServicesSummary(world);
  PrintTrace(trace);
  // The time the run played: the clock's, which for a window closed early is less than asked.
  char played[32];
  std::snprintf(played, sizeof played, "%.3f", world.time().realtimeSinceStartup);
  world.Quit();
  const bool settingsSaved = engine::Settings::Save();
  engine::Log::Info("Ran " + std::to_string(frames) + " frames (" + played + " s).");
  const int unsaved = ReportUnsaved(settingsSaved);
  return unsaved != 0 ? unsaved : (screenshotOk ? 0 : 1);
}
