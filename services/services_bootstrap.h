#pragma once
// Brings the services up when the game starts: counts every load of the menu scene in the save
// record, keeps its first copy for the whole run, starts analytics (then the remote configuration
// and the user id), starts the ads, and covers the screen with the loading overlay until the ads
// SDK has started.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

class ServicesBootstrap : public engine::Component {
 public:
  // After the save component, so the count goes into the record it has just read.
  static constexpr int kExecutionOrder = -900;
  // Longest real-time wait for the ads SDK: past it the overlay ends as if the SDK had started.
  static constexpr float kMaxSdkWaitSeconds = 15;

  static inline bool isCreated = false;
  engine::Ref<engine::SceneObject> loadingObject;

  void OnWake() override;
  void OnPause(bool paused) override;

  void OnAnalyticsReady();
  void OnRemoteConfigFetched(bool) {}

  // The session count of the live save record (0 without one).
  static int SessionCount();

  template <class B>
  static void Describe(B& b) {
    b.Field("loadingObject", &ServicesBootstrap::loadingObject);
  }
};
