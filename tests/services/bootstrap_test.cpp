// The start-up bootstrap: session counting, the loading overlay and the services it starts.
#include <limits>
#include <optional>

#include "core/save_and_load.h"
#include "engine/core/storage.h"
#include "services/services_bootstrap.h"
#include "services_fixture.h"

namespace {

// Scene 0 as the game builds it: the save component, the bootstrap and its overlay (inactive).
void RegisterMenuScene(engine::World& world) {
  world.RegisterScene(0, "Map", [](engine::World& w) {
    w.CreateObject("SaveAndLoad")->AddComponent<SaveAndLoad>();
    engine::SceneObject* bootstrapObject = w.CreateObject("ServicesBootstrap");
    engine::SceneObject* overlay = w.CreateObject("LoadingOverlay", bootstrapObject);
    // Starts inactive, so an active overlay after loading proves that the bootstrap switched it
    // on.
    overlay->SetActive(false);
    bootstrapObject->AddComponent<ServicesBootstrap>()->loadingObject = overlay;
    return true;
  });
}

// These statics outlive a world, so they are reset to imitate a new process. The save file is left
// alone on purpose: it carries the session count from one run to the next.
void ResetProcess() {
  ServicesBootstrap::isCreated = false;
  AdMediationManager::adSdkStarted = false;
  SaveAndLoad::ResetRunState();
}

}  // namespace

class BootstrapTest : public ServicesTest {
 public:
  void SetUp() override {
    ServicesTest::SetUp();
    ResetProcess();
    // Removed before and after each test, so that no session count leaks between tests. Removing a
    // missing file is not an error for std::filesystem::remove.
    std::filesystem::remove(SaveAndLoad::SavePath());
  }
  void TearDown() override {
    std::filesystem::remove(SaveAndLoad::SavePath());
    ServicesTest::TearDown();
  }
  // A whole earlier run of the game in its own world.
  void RunEarlierSession() {
    {
      // The inner block destroys this world before the statics are reset. Without that reset the
      // next load would count as a reload within the same process and would not start the
      // services.
      testing_support::TestWorld earlier;
      RegisterMenuScene(earlier.world);
      earlier.world.LoadSceneNow(0);
      earlier.StepSeconds(8);
      earlier.world.Quit();
    }
    ResetProcess();
  }
  // Relies on the overlay being the bootstrap object's first child, and on the menu scene being
  // loaded, since the result of FindObject is dereferenced unchecked.
  engine::SceneObject* Overlay() { return world().FindObject("ServicesBootstrap")->Child(0); }
};

struct OverlayCase {
  const char* name;
  int earlierSessions;
  std::optional<double> sdkStartsAfter;  // none: never
  // Seconds from the loading of the scene, not from the start of the SDK.
  double overlayEndsAfter;
  int appOpenAdsShown;
};

class OverlayTest : public BootstrapTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(OverlayTest, CoversTheScreenUntilTheSdkHasStarted) {
  const OverlayCase& c = GetParam();
  for (int i = 0; i < c.earlierSessions; ++i) RunEarlierSession();
  if (c.sdkStartsAfter) {
    sdk().script.initLatency = *c.sdkStartsAfter;
  } else {
    sdk().script.neverInitializes = true;
  }
  RegisterMenuScene(world());
  ASSERT_TRUE(world().LoadSceneNow(0));
  const double loadedAt = Now();
  // The count is read back from the save file the earlier runs left behind, so one earlier run
  // makes this session number 2.
  EXPECT_EQ(ServicesBootstrap::SessionCount(), c.earlierSessions + 1);
  engine::SceneObject* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_FALSE(manager().isShowingBanner);

  // The limit of 30 seconds lies well above the longest case of 15, so an overlay that stays up
  // fails the checks below instead of stepping on for the default 600 seconds.
  StepUntil([&] { return !overlay->ActiveSelf(); }, 30);
  // At least the wait, and over within the frames it takes the float countdown to reach 0.
  EXPECT_GE(Now() - loadedAt, c.overlayEndsAfter - 1e-9);
  EXPECT_LE(Now() - loadedAt, c.overlayEndsAfter + 3 * tw.frameTime());
  EXPECT_TRUE(manager().isShowingBanner);
  // Leaves time for an app-open ad that follows the overlay, and for one to turn up where none is
  // expected.
  StepSeconds(3);
  EXPECT_EQ(sdk().appOpen().ShowRequests(), c.appOpenAdsShown);
}

// With the SDK up after 1 second, the overlay still lasts 5 seconds in a first session, and 7 in a
// second one, which also shows an app-open ad. A start at 12 seconds stretches the wait to 12, and
// an SDK that does not start is given up on after 15.
INSTANTIATE_TEST_SUITE_P(Services, OverlayTest,
                         ::testing::Values(OverlayCase{"FirstStart", 0, 1.0, 5.0, 0},
                                           OverlayCase{"SecondStart", 1, 1.0, 7.0, 1},
                                           OverlayCase{"SdkStartsAfterTwelveSeconds", 0, 12.0, 12.0, 0},
                                           OverlayCase{"SdkNeverStarts", 0, std::nullopt, 15.0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootstrapTest, EveryLoadOfTheMenuSceneCountsButOnlyTheFirstStartsTheServices) {
  RegisterMenuScene(world());
  world().LoadSceneNow(0);
  StepSeconds(8);
  // Taken after the first start has settled; an unchanged number after the reload shows that the
  // services were not started a second time.
  const int analyticsChecks = analytics().DependencyChecks();
  world().LoadSceneNow(0);
  Step();
  EXPECT_EQ(ServicesBootstrap::SessionCount(), 2);
  EXPECT_EQ(world().FindAllActive<ServicesBootstrap>().size(), 1u);
  ASSERT_NE(Overlay(), nullptr);
  // The reload does not cover the screen again: the overlay is part of the first start only.
  EXPECT_FALSE(Overlay()->ActiveSelf());
  EXPECT_EQ(analytics().DependencyChecks(), analyticsChecks);
  // Reads the file itself, since the count must be on disk by now and not just in memory.
  auto saved = engine::ReadWholeFile(SaveAndLoad::SavePath());
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find("\"sessionCount\":2"), std::string::npos);

  // Analytics became ready during the start: the remote values were fetched and the id set.
  EXPECT_TRUE(remote().FetchRequests() == 1);
  EXPECT_TRUE(analytics().UserId().has_value());
}

TEST_F(BootstrapTest, AnalyticsReadyBeforeTheWakeStartsTheRemoteValuesDuringIt) {
  // Readiness is not replayed to handlers added later, so a bootstrap that merely subscribed would
  // wait in vain here; it has to notice that analytics is already ready. No frame is stepped after
  // the load, so the checks cover work done while the scene wakes.
  AnalyticsController::Instance();
  StepSeconds(0.5);
  ASSERT_TRUE(AnalyticsController::Instance()->IsReady());
  RegisterMenuScene(world());
  ASSERT_TRUE(world().LoadSceneNow(0));
  EXPECT_EQ(remote().FetchRequests(), 1);
  EXPECT_TRUE(analytics().UserId().has_value());
  EXPECT_TRUE(sdk().IsStarted());
}

TEST_F(BootstrapTest, PausingTheGameTriesAnAppOpenAd) {
  RegisterMenuScene(world());
  world().LoadSceneNow(0);
  StepSeconds(8);
  // Without a loaded ad the pause would have nothing to show, and the counts below would prove
  // nothing.
  ASSERT_TRUE(sdk().appOpen().IsReady(AdMediationManager::ad_id_appopen));
  const int before = sdk().appOpen().ShowRequests();
  world().SendPause(true);
  EXPECT_EQ(sdk().appOpen().ShowRequests(), before + 1) << "on the pause itself, before any resume";
  world().SendPause(false);
  EXPECT_EQ(sdk().appOpen().ShowRequests(), before + 1) << "the ad on screen is not shown twice";
}

TEST_F(BootstrapTest, TheSessionCountStopsAtItsLargestValue) {
  GunSaveClass stored;
  stored.InitializeGuns();
  stored.sessionCount = GunSaveClass::kMaxCount;
  // Written before the scene is loaded, because the save component takes its state from this file.
  ASSERT_TRUE(engine::WriteFileAtomic(SaveAndLoad::SavePath(), stored.ToJsonText()));
  RegisterMenuScene(world());
  world().LoadSceneNow(0);
  EXPECT_EQ(ServicesBootstrap::SessionCount(), GunSaveClass::kMaxCount) << "not a first session again";
  // The comma in the searched text ends the number, so a longer one that merely begins with the
  // same digits does not match.
  EXPECT_NE(engine::ReadWholeFile(SaveAndLoad::SavePath())->find("\"sessionCount\":1000000000,"),
            std::string::npos)
      << "a count the next load still takes";
}
