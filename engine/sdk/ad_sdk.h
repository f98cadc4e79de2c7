#pragma once
// Stand-in for the ad-mediation SDK: start-up with a consent geography, its consent service, the
// banner and three full-screen formats (interstitial, rewarded, app-open). It shows nothing; it
// plays out what a real SDK would report, on the main loop, after scripted latencies.
//
// Guarantees the game relies on: no notification or completion is ever raised inside the call that
// caused it; a shown ad is no longer ready; every shown full-screen ad ends in exactly one of hidden
// or display failed, and display failed is never preceded by displayed; a reward comes only for an
// ad that was displayed. Calls before the SDK is initialised are harmless.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/sdk/sdk_runtime.h"

namespace engine::sdk {

class AdSdk;

enum class ConsentGeography { Unknown, Gdpr, Other };
std::string_view ConsentGeographyName(ConsentGeography g);

struct SdkConfiguration {
  ConsentGeography consentFlowUserGeography = ConsentGeography::Unknown;
};

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
std::string_view AdFormatName(AdFormat f);

enum class AdErrorCode {
  Unspecified = 1,
  NotInitialized = 2,
  NoFill = 3,
  NetworkUnreachable = 4,
  Timeout = 5,
  NotReady = 6,
  AlreadyShowing = 7,
  DisplayFailed = 8,
};
std::string_view AdErrorCodeName(AdErrorCode c);

struct AdError {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
  std::string_view CodeName() const { return AdErrorCodeName(code); }
};

// What the SDK tells about a loaded or shown ad.
struct AdInfo {
  std::string adUnitId;
  AdFormat format = AdFormat::Interstitial;
  std::string networkName;
  double revenue = 0;  // in US dollars, for one impression
};

struct Reward {
  std::string label;
  int amount = 0;
};

// --- Scripting

struct LoadOutcome {
  bool fills = true;
  AdErrorCode error = AdErrorCode::NoFill;
  static LoadOutcome Succeed() { return {}; }
  static LoadOutcome Fail(AdErrorCode code = AdErrorCode::NoFill) { return {false, code}; }
};

enum class RewardTiming {
  BeforeClose,  // the player watched to the end, then closed the ad
  AfterClose,   // the SDK reports the reward after the hidden notification
  Never,        // the player closed the ad before earning the reward
};

struct ShowOutcome {
  bool displays = true;  // false: the ad fails to display
  AdErrorCode displayError = AdErrorCode::DisplayFailed;
  std::optional<double> length;                     // seconds on screen; none: the format's adLength
  RewardTiming reward = RewardTiming::BeforeClose;  // rewarded ads only
  int rewardCount = 1;                              // 2: the SDK reports the reward twice
  bool clicked = false;
  bool revenue = true;              // a revenue notification follows the display
  bool revenueInfoMissing = false;  // ... without its ad info

  static ShowOutcome ClosedByPlayer(double length) {
    ShowOutcome o;
    o.length = length;
    return o;
  }
  static ShowOutcome FailsToDisplay(AdErrorCode code = AdErrorCode::DisplayFailed) {
    ShowOutcome o;
    o.displays = false;
    o.displayError = code;
    return o;
  }
  static ShowOutcome ClosedBeforeReward(double length) {
    ShowOutcome o = ClosedByPlayer(length);
    o.reward = RewardTiming::Never;
    return o;
  }
};

struct FormatScript {
  double fillRate = 1;                // chance that a load without a queued outcome fills
  double loadLatency = 0.5;           // seconds from load to loaded / load failed
  double showLatency = 0.1;           // seconds from show to displayed / display failed
  double adLength = 5;                // seconds from displayed to hidden
  std::deque<LoadOutcome> nextLoads;  // consumed first, one per load
  std::deque<ShowOutcome> nextShows;  // consumed first, one per show
  ShowOutcome defaultShow;            // when nextShows is empty
  std::string networkName = "StandInNetwork";
  double revenue = 0.0015;
  Reward reward{"reward", 1};
};

// --- Formats

class FullscreenAds {
 public:
  FullscreenAds(AdSdk& sdk, AdFormat format) : sdk_(sdk), format_(format) {}
  virtual ~FullscreenAds() = default;
  FullscreenAds(const FullscreenAds&) = delete;
  FullscreenAds& operator=(const FullscreenAds&) = delete;

  AdFormat Format() const { return format_; }
  // One load per unit at a time: a load while one is under way is ignored; a load while an ad is
  // ready reports loaded again for the same ad.
  void Load(const std::string& unit);
  bool IsReady(const std::string& unit) const;
  // Not ready, or another full-screen ad on screen: ends in display failed.
  void Show(const std::string& unit);

  // Test views.
  bool IsShowing() const { return showing_; }
  // While an ad is on screen: seconds (real clock) until the SDK hides it, and the unit shown.
  double SecondsLeft() const;
  const std::string& ShowingUnit() const { return showingUnit_; }
  int LoadRequests() const { return loadRequests_; }
  int ShowRequests() const { return showRequests_; }

  Event<const std::string&, const AdInfo&> OnLoaded;
  Event<const std::string&, const AdError&> OnLoadFailed;
  Event<const std::string&, const AdInfo&> OnDisplayed;
  Event<const std::string&, const AdError&, const AdInfo&> OnDisplayFailed;
  Event<const std::string&, const AdInfo&> OnClicked;
  Event<const std::string&, const AdInfo&> OnHidden;
  // The ad info may be missing.
  Event<const std::string&, const std::optional<AdInfo>&> OnRevenuePaid;

  FormatScript script;

 protected:
  virtual void RaiseReward(const std::string& /*unit*/, const AdInfo& /*info*/) {}

 private:
  struct Unit {
    bool loading = false;
    bool ready = false;
    AdInfo ad;
  };
  void Fail(const std::string& unit, const AdError& error, const AdInfo& info, double latency);

  AdSdk& sdk_;
  AdFormat format_;
  std::map<std::string, Unit> units_;
  bool showing_ = false;
  double hidesAt_ = 0;
  std::string showingUnit_;
  int loadRequests_ = 0;
  int showRequests_ = 0;
};

class RewardedAds final : public FullscreenAds {
 public:
  explicit RewardedAds(AdSdk& sdk) : FullscreenAds(sdk, AdFormat::Rewarded) {}
  // Only for an ad that was displayed; before or after hidden, possibly twice (ShowOutcome).
  Event<const std::string&, const Reward&, const AdInfo&> OnRewardReceived;

 protected:
  void RaiseReward(const std::string& unit, const AdInfo& info) override {
    OnRewardReceived.Raise(unit, script.reward, info);
  }
};

enum class BannerPosition { TopCenter, BottomCenter };

class Banners {
 public:
  explicit Banners(AdSdk& sdk) : sdk_(sdk) {}
  Banners(const Banners&) = delete;
  Banners& operator=(const Banners&) = delete;

  // Creates the banner hidden. Before the SDK is initialised: ignored, with a warning.
  void Create(const std::string& unit, BannerPosition position);
  // Operations on a banner that does not exist do nothing.
  void SetExtraParameter(const std::string& unit, const std::string& key, const std::string& value);
  void UpdatePosition(const std::string& unit, BannerPosition position);
  void SetBackgroundColour(const std::string& unit, float r, float g, float b, float a);
  void Show(const std::string& unit);
  void Hide(const std::string& unit);
  // Height in density-independent points for a width in the same unit; -1 = the full screen width.
  // 50 below 728 points of width, 90 from there; 0 for a screen density of 0 or a width <= 0.
  float AdaptiveHeight(float widthDp) const;

  // Scripting: a revenue notification for a shown banner, delivered on a later frame.
  void SimulateRevenue(const std::string& unit, bool infoMissing = false);

  struct State {
    BannerPosition position = BannerPosition::BottomCenter;
    bool visible = false;
    std::map<std::string, std::string> extraParameters;
    std::array<float, 4> background{0, 0, 0, 0};
    int showCalls = 0;
    int hideCalls = 0;
  };
  const State* Find(const std::string& unit) const;
  const std::map<std::string, State>& All() const { return banners_; }

  Event<const std::string&, const std::optional<AdInfo>&> OnRevenuePaid;

 private:
  AdSdk& sdk_;
  std::map<std::string, State> banners_;
};

enum class ConsentErrorCode { Unspecified = 1, NotInitialized = 2, Offline = 3, FlowUnavailable = 4 };
std::string_view ConsentErrorCodeName(ConsentErrorCode c);

struct ConsentError {
  ConsentErrorCode code = ConsentErrorCode::Unspecified;
  std::string message;
  std::string_view CodeName() const { return ConsentErrorCodeName(code); }
};

class ConsentService {
 public:
  using Completion = std::function<void(const std::optional<ConsentError>&)>;
  explicit ConsentService(AdSdk& sdk) : sdk_(sdk) {}
  ConsentService(const ConsentService&) = delete;
  ConsentService& operator=(const ConsentService&) = delete;

  // Shows the consent flow to a player who already uses the game. The completion (may be empty)
  // gets no error when the flow was shown. Before initialisation: NotInitialized; offline: Offline.
  void ShowConsentFlowForExistingUser(Completion completion);
  int FlowsShown() const { return flowsShown_; }

  struct Script {
    double latency = 0.5;
    std::deque<std::optional<ConsentErrorCode>> nextResults;  // consumed first
  } script;

 private:
  AdSdk& sdk_;
  int flowsShown_ = 0;
};

// --- The SDK

struct AdSdkScript {
  double initLatency = 1;
  bool neverInitializes = false;
  ConsentGeography geography = ConsentGeography::Unknown;
};

class AdSdk final : public System {
 public:
  explicit AdSdk(World& world);

  // The key is held, never logged, and not readable back.
  void SetSdkKey(std::string key) { key_ = std::move(key); }
  bool HasSdkKey() const { return !key_.empty(); }
  // Asynchronous: ends in one OnInitialized. A second start does nothing; a start without a key
  // logs an error and never initialises.
  void Start();
  bool IsStarted() const { return started_; }
  bool IsInitialized() const { return initialized_; }
  const SdkConfiguration& Configuration() const { return configuration_; }

  Event<const SdkConfiguration&> OnInitialized;

  Banners& banner() { return banner_; }
  FullscreenAds& interstitial() { return interstitial_; }
  RewardedAds& rewarded() { return rewarded_; }
  FullscreenAds& appOpen() { return appOpen_; }
  ConsentService& consent() { return consent_; }

  // True while any full-screen ad is on screen (from its show until hidden or display failed).
  bool FullscreenAdOnScreen() const;
  SdkRuntime& runtime() { return runtime_; }
  // Fill-rate draws; seed it for a reproducible run.
  Random& random() { return random_; }

  AdSdkScript script;

 private:
  SdkRuntime& runtime_;
  std::string key_;
  bool started_ = false;
  bool initialized_ = false;
  SdkConfiguration configuration_;
  Random random_{0x5eed};
  Banners banner_{*this};
  FullscreenAds interstitial_{*this, AdFormat::Interstitial};
  RewardedAds rewarded_{*this};
  FullscreenAds appOpen_{*this, AdFormat::AppOpen};
  ConsentService consent_{*this};
};

}  // namespace engine::sdk
