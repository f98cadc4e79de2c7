#pragma once
// The ad tunables, with their code defaults. Three of them are remote-configuration keys: mirrored
// in stored settings, registered as the service's defaults, fetched once per run and stored again
// for the next. The ads manager reads the statics when it needs them.
#include <functional>
#include <string>
#include <vector>

#include "core/persistent_singleton.h"
#include "engine/sdk/analytics_client.h"
#include "engine/sdk/remote_config_client.h"

class RemoteConfigController : public PersistentSingleton<RemoteConfigController> {
 public:
  static inline float interstitialAd_Interval = 60;
  static inline float interstitialAdRewarded_Interval = 20;
  static inline float interstitialAd_PopupCloseDelayed = 5;
  static inline float interstitialAd_MinReloadFailedDelay = 2;
  static inline float interstitialAd_MaxReloadFailedDelay = 128;
  static inline float rewardedAd_MinReloadFailedDelay = 2;
  static inline float rewardedAd_MaxReloadFailedDelay = 128;
  static inline bool showRewardedAdsOnPointerDown = false;
  static inline std::string showRateLevelData = "2|6|9|12";
  static inline std::vector<int> showRateLevels;

  // One handler; assigning replaces it. True when fetched values were applied.
  std::function<void(bool)> OnFetchCompleted;
  bool isDataFetched = false;
  engine::sdk::DependencyStatus dependencyStatus = engine::sdk::DependencyStatus::UnavailableOther;

  void Initialize();
  void LoadData();
  void SaveData();
  void FetchDataAsync();
  void FetchComplete(const engine::sdk::FetchRequest& request);
  void RefrectProperties();
  void GetShowRateLevels();

  // Puts every static back to its code default.
  static void ResetToCodeDefaults();

  template <class B>
  static void Describe(B& b) {
    PersistentSingleton<RemoteConfigController>::Describe(b);
  }

 private:
  void NotifyFetchCompleted(bool applied);
};
