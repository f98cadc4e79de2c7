/*
 * Counts a session on each wake and, in the copy that is kept, starts two independent chains. One
 * waits for analytics, then sets up the remote configuration and sends the user id; the other
 * starts the ads and runs the loading overlay. The overlay waits for the ads SDK but not for the
 * remote configuration.
 */
#include "services/services_bootstrap.h"

#include <limits>

#include "core/save_and_load.h"
#include "core/singleton.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "services/ad_mediation_manager.h"
#include "services/ads_utility.h"
#include "services/analytics_controller.h"
#include "services/remote_config_controller.h"

OUTPOST_REGISTER_COMPONENT(ServicesBootstrap);

namespace {

void SetOverlayActive(const engine::Ref<engine::SceneObject>& overlay, bool active) {
  // The overlay may have gone with a scene that was left while it was up.
  if (engine::SceneObject* object = overlay.Get()) object->SetActive(active);
}

engine::Routine LoadingRoutine(ServicesBootstrap* self) {
  AdsUtility::SetBannerVisibility(false);
  SetOverlayActive(self->loadingObject, true);
  // OnWake has already counted this start, so a first session reads 1 and gets 5 seconds; from the
  // second on it is 7.
  float t = ServicesBootstrap::SessionCount() < 2 ? 5.0f : 7.0f;
  bool appOpenShown = false;
  // Measured from the start of the routine, so the minimum display time below is part of this
  // wait, not added to it.
  const double giveUpAt = engine::Time::UnscaledTime() + ServicesBootstrap::kMaxSdkWaitSeconds;
  for (;;) {
    t -= engine::Time::DeltaTime();
    // Tried again each frame until one attempt succeeds, and not at all in a first session.
    if (!appOpenShown && ServicesBootstrap::SessionCount() >= 2) appOpenShown = AdsUtility::ShowAppOpenAds();
    co_await engine::NextFrame();
    if (t > 0) continue;
    if (AdMediationManager::Instance()->Initialized()) break;
    if (engine::Time::UnscaledTime() >= giveUpAt) {
      engine::Log::Warning("The ads SDK has not started yet; ending the loading overlay without it.");
      break;
    }
  }
  SetOverlayActive(self->loadingObject, false);
  AdsUtility::SetBannerVisibility(true);
}

}  // namespace

int ServicesBootstrap::SessionCount() {
  SaveAndLoad* save = SaveAndLoad::instance();
  return save ? save->gunSaveClass.sessionCount : 0;
}

void ServicesBootstrap::OnWake() {
  SaveAndLoad* save = SaveAndLoad::instance();
  if (save) {
    // Counting stops at the largest count a record may hold rather than wrapping round to a first
    // session (or writing a count the next load would refuse).
    int& count = save->gunSaveClass.sessionCount;
    if (count < GunSaveClass::kMaxCount) count += 1;
    save->Save();
  } else {
    engine::Log::Error("ServicesBootstrap: no save component in the scene; this start is not counted.");
  }

  // Counting comes before this test so that a later copy still adds its load before it stops here.
  if (!KeepFirstCopy(*this, isCreated)) return;

  AnalyticsController* analytics = AnalyticsController::Instance();
  // The ready event is not repeated for late handlers, so an answer that has already come is acted
  // on directly.
  if (analytics->analyticsIsReady) {
    OnAnalyticsReady();
  } else {
    analytics->OnAnalyticsReady.Add(this, &ServicesBootstrap::OnAnalyticsReady);
  }
  AdsUtility::Initiate(save ? save->gunSaveClass.removeAds : false);
  StartRoutine(LoadingRoutine(this));
}

void ServicesBootstrap::OnAnalyticsReady() {
  RemoteConfigController* remote = RemoteConfigController::Instance();
  engine::Ref<ServicesBootstrap> self = this;
  // Assigned before Initialize, which starts the fetch that reports to this handler.
  remote->OnFetchCompleted = [self](bool fetched) {
    if (ServicesBootstrap* bootstrap = self.Get()) bootstrap->OnRemoteConfigFetched(fetched);
  };
  remote->Initialize();
  AnalyticsController::Instance()->SetUserId(engine::Device::UniqueId());
}

void ServicesBootstrap::OnPause(bool paused) {
  // One attempt per pause, its result ignored; resuming does nothing.
  if (paused) AdsUtility::ShowAppOpenAds();
}
