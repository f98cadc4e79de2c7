// The outpost program: runs the game headless on a virtual clock.
#include <CLI/CLI.hpp>
#include <cstdio>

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

// What the run did with the services, for the player reading the terminal.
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
      RemoteConfigController::showRateLevelData.c_str(), levels.c_str());
  const auto& events = world.GetSystem<engine::sdk::AnalyticsClient>().Events();
  std::string names;
  for (const auto& e : events) names += (names.empty() ? "" : ", ") + e.name;
  std::printf("Analytics events sent: %zu%s%s (in %s)\n", events.size(), names.empty() ? "" : ": ",
              names.c_str(), engine::DataFolder::File(engine::sdk::AnalyticsClient::kEventFileName).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Outpost: a single-player 3D shooting game, run headless on a virtual clock."};
  std::string dataDir = engine::DataFolder::DefaultPath();
  std::uint64_t seed = 1;
  int frameRate = 60;
  double seconds = 20.0;
  std::string logLevel = "info";
  std::string contentDir = engine::DefaultContentRoot();
  app.add_option("--data-dir", dataDir, "Folder for the save record, stored settings and event logs")
      ->capture_default_str();
  app.add_option("--seed", seed, "Seed of the game's random source")->capture_default_str();
  app.add_option("--frame-rate", frameRate, "Frames per simulated second")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  app.add_option("--seconds", seconds, "Simulated seconds to run")
      ->check(CLI::Range(0.0, 86400.0))
      ->capture_default_str();
  app.add_option("--log-level", logLevel, "Lowest log level printed: info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}))
      ->capture_default_str();
  auto* checkContent =
      app.add_option("--check-content", contentDir,
                     "Check every content file (of the folder given, else the game's) and exit: 0 when all "
                     "are sound, 1 with the list of errors")
          ->expected(0, 1);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return e.get_exit_code() == 0 ? code : 2;
  }

  engine::LogLevel level = engine::LogLevel::Info;
  engine::ParseLogLevel(logLevel, level);
  engine::Log::SetConsoleLevel(level);
  if (checkContent->count() > 0) {
    if (contentDir.empty()) contentDir = engine::DefaultContentRoot();
    int files = 0;
    auto errors = engine::CheckContent(contentDir, &files);  // each error is logged as it is found
    if (!errors.empty()) {
      std::fprintf(stderr, "%zu content error(s) in %s.\n", errors.size(), contentDir.c_str());
      return 1;
    }
    std::printf("Content sound: %d file(s) in %s.\n", files, contentDir.c_str());
    return 0;
  }
  engine::DataFolder::SetPath(dataDir);

  engine::HeadlessRunner runner(frameRate);
  engine::World& world = runner.world();
  world.random().Seed(seed);
  engine::RegisterContentScenes(world, engine::DefaultContentRoot());
  if (!world.LoadSceneNow(0)) return 1;
  const std::uint64_t frames = runner.RunSeconds(seconds);
  PrintServicesSummary(world);
  world.Quit();
  engine::Settings::Save();
  engine::Log::Info("Ran " + std::to_string(frames) + " frames (" + std::to_string(seconds) + " s).");
  return 0;
}
