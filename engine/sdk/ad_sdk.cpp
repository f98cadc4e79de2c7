/*
 * Plays out ad and consent calls as timed deliveries through SdkRuntime. A load, show or consent
 * request settles its outcome during the call, from the SDK's state and the script, and captures
 * it by value in a lambda that raises the event later. Start's delivery has to run before loads
 * can fill, ads can be ready or banners can be created. Load makes a unit ready, Show uses that
 * up, and a check across the three full-screen formats keeps two ads from being on screen
 * together.
 */
#include "engine/sdk/ad_sdk.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::sdk {

std::string_view ConsentGeographyName(ConsentGeography g) {
  switch (g) {
    case ConsentGeography::Unknown:
      return "Unknown";
    case ConsentGeography::Gdpr:
      return "Gdpr";
    case ConsentGeography::Other:
      return "Other";
  }
  // Reached only by a value outside the enumerators. With no default label in the switch,
  // compilers can warn when a new enumerator lacks a case.
  return "Unknown";
}

std::string_view AdFormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::AppOpen:
      return "app_open";
  }
  return "unknown";
}

std::string_view AdErrorCodeName(AdErrorCode c) {
  switch (c) {
    case AdErrorCode::Unspecified:
      return "Unspecified";
    case AdErrorCode::NotInitialized:
      return "NotInitialized";
    case AdErrorCode::NoFill:
      return "NoFill";
    case AdErrorCode::NetworkUnreachable:
      return "NetworkUnreachable";
    case AdErrorCode::Timeout:
      return "Timeout";
    case AdErrorCode::NotReady:
      return "NotReady";
    case AdErrorCode::AlreadyShowing:
      return "AlreadyShowing";
    case AdErrorCode::DisplayFailed:
      return "DisplayFailed";
  }
  return "Unspecified";
}

std::string_view ConsentErrorCodeName(ConsentErrorCode c) {
  switch (c) {
    case ConsentErrorCode::Unspecified:
      return "Unspecified";
    case ConsentErrorCode::NotInitialized:
      return "NotInitialized";
    case ConsentErrorCode::Offline:
      return "Offline";
    case ConsentErrorCode::FlowUnavailable:
      return "FlowUnavailable";
  }
  return "Unspecified";
}

namespace {
AdError MakeError(AdErrorCode code) {
  AdError e;
  e.code = code;
  e.message = std::string("stand-in: ") + std::string(AdErrorCodeName(code));
  return e;
}
}  // namespace

// ---------------------------------------------------------------- full-screen formats

void FullscreenAds::Load(const std::string& unit) {
  // Counted before the early returns, so loads ignored as already under way are included.
  ++loadRequests_;
  Unit& u = units_[unit];
  if (u.loading) return;
  SdkRuntime& rt = sdk_.runtime();
  const double latency = script.loadLatency;
  // A ready unit takes neither a queued outcome nor a random draw.
  if (u.ready) {
    rt.Deliver(latency, [this, unit] {
      // Looked up again at delivery because a Show in between may have used the ad up; then
      // nothing is reported.
      auto it = units_.find(unit);
      if (it != units_.end() && it->second.ready) OnLoaded.Raise(unit, it->second.ad);
    });
    return;
  }
  // The outcome is decided now, from what holds at the request: initialised, online, scripted.
  std::optional<AdErrorCode> error;
  // The order matters for scripts: a load made before initialisation or offline leaves nextLoads
  // untouched, and the random generator is drawn from only when the queue is empty, so queued
  // outcomes do not shift a seeded sequence.
  if (!sdk_.IsInitialized()) {
    error = AdErrorCode::NotInitialized;
  } else if (!rt.Online()) {
    error = AdErrorCode::NetworkUnreachable;
  } else if (!script.nextLoads.empty()) {
    LoadOutcome o = script.nextLoads.front();
    script.nextLoads.pop_front();
    if (!o.fills) error = o.error;
  } else if (!(sdk_.random().Value01() < script.fillRate)) {
    // A draw equal to the rate does not fill: at 0.25, a draw of 0.2 fills and 0.25 does not.
    error = AdErrorCode::NoFill;
  }
  // Set for a load bound to fail as well, so repeated requests within the latency still end in one
  // result.
  u.loading = true;
  AdInfo info{unit, format_, script.networkName, script.revenue};
  rt.Deliver(latency, [this, unit, error, info] {
    Unit& target = units_[unit];
    // Cleared before either event, so a handler can call Load again at once instead of having its
    // retry ignored.
    target.loading = false;
    if (error) {
      OnLoadFailed.Raise(unit, MakeError(*error));
      return;
    }
    target.ready = true;
    target.ad = info;
    OnLoaded.Raise(unit, info);
  });
}

bool FullscreenAds::IsReady(const std::string& unit) const {
  if (!sdk_.IsInitialized()) return false;
  auto it = units_.find(unit);
  return it != units_.end() && it->second.ready;
}

// Leaves showing_ and the unit alone: these shows never took the screen, and clearing the flag
// here could end the turn of the ad that did.
void FullscreenAds::Fail(const std::string& unit, const AdError& error, const AdInfo& info, double latency) {
  sdk_.runtime().Deliver(latency, [this, unit, error, info] { OnDisplayFailed.Raise(unit, error, info); });
}

void FullscreenAds::Show(const std::string& unit) {
  ++showRequests_;
  const double showLatency = script.showLatency;
  // Tested before the on-screen check, so an unloaded unit reports NotReady even while another ad
  // is up. Neither refusal consumes an entry of nextShows.
  if (!IsReady(unit)) {
    Fail(unit, MakeError(AdErrorCode::NotReady), AdInfo{unit, format_, "", 0}, showLatency);
    return;
  }
  Unit& u = units_[unit];
  const AdInfo info = u.ad;
  if (sdk_.FullscreenAdOnScreen()) {
    // The ad stays ready: it was never put on screen.
    Fail(unit, MakeError(AdErrorCode::AlreadyShowing), info, showLatency);
    return;
  }
  // Spent even if the display then fails, so another show needs a new load, which may already run
  // while this ad is on screen.
  u.ready = false;
  ShowOutcome o = script.defaultShow;
  if (!script.nextShows.empty()) {
    o = script.nextShows.front();
    script.nextShows.pop_front();
  }
  // Set during the call, not at OnDisplayed, so a second Show within the show latency is refused.
  showing_ = true;
  showingUnit_ = unit;
  SdkRuntime& rt = sdk_.runtime();
  hidesAt_ = rt.Now() + showLatency;
  if (!o.displays) {
    const AdError error = MakeError(o.displayError);
    rt.Deliver(showLatency, [this, unit, error, info] {
      // Cleared before the event, so a handler may show another ad straight away.
      showing_ = false;
      OnDisplayFailed.Raise(unit, error, info);
    });
    return;
  }
  // Each notification is its own delivery, so a handler that throws cannot swallow the next one.
  rt.Deliver(showLatency, [this, unit, info] { OnDisplayed.Raise(unit, info); });
  if (o.revenue) {
    std::optional<AdInfo> paid;
    if (!o.revenueInfoMissing) paid = info;
    rt.Deliver(showLatency, [this, unit, paid] { OnRevenuePaid.Raise(unit, paid); });
  }
  double length = o.length.value_or(script.adLength);
  // The negated test turns NaN into 0 as well as negative lengths.
  if (!(length >= 0)) length = 0;
  // With a latency of 0.1 and a length of 5, the ad is displayed at 0.1 s, clicked at 0.1 + 2.5 =
  // 2.6 s and hidden at 5.1 s after the call.
  const double end = showLatency + length;
  hidesAt_ = rt.Now() + end;
  if (o.clicked) rt.Deliver(showLatency + length / 2, [this, unit, info] { OnClicked.Raise(unit, info); });
  const bool rewards = format_ == AdFormat::Rewarded && o.reward != RewardTiming::Never;
  // Rewards and the hidden event share the delay `end`; only the order of the Deliver calls puts a
  // reward before or after the close, so these blocks must not be swapped.
  if (rewards && o.reward == RewardTiming::BeforeClose)
    for (int i = 0; i < o.rewardCount; ++i) rt.Deliver(end, [this, unit, info] { RaiseReward(unit, info); });
  rt.Deliver(end, [this, unit, info] {
    showing_ = false;
    OnHidden.Raise(unit, info);
  });
  if (rewards && o.reward == RewardTiming::AfterClose)
    for (int i = 0; i < o.rewardCount; ++i) rt.Deliver(end, [this, unit, info] { RaiseReward(unit, info); });
}

double FullscreenAds::SecondsLeft() const {
  // The deadline may pass before the hiding delivery runs, hence the clamp at 0. The time includes
  // the show latency.
  return showing_ ? std::max(0.0, hidesAt_ - sdk_.runtime().Now()) : 0.0;
}

// ---------------------------------------------------------------- banner

void Banners::Create(const std::string& unit, BannerPosition position) {
  if (!sdk_.IsInitialized()) {
    Log::Warning("Ad SDK stand-in: a banner was created before the SDK was initialised; ignored.");
    return;
  }
  // Creating an existing banner again changes only its position; visibility, parameters and
  // counters stay.
  State& s = banners_[unit];
  s.position = position;
}

void Banners::SetExtraParameter(const std::string& unit, const std::string& key, const std::string& value) {
  auto it = banners_.find(unit);
  if (it != banners_.end()) it->second.extraParameters[key] = value;
}

void Banners::UpdatePosition(const std::string& unit, BannerPosition position) {
  auto it = banners_.find(unit);
  if (it != banners_.end()) it->second.position = position;
}

void Banners::SetBackgroundColour(const std::string& unit, float r, float g, float b, float a) {
  auto it = banners_.find(unit);
  if (it != banners_.end()) it->second.background = {r, g, b, a};
}

void Banners::Show(const std::string& unit) {
  auto it = banners_.find(unit);
  if (it == banners_.end()) return;
  it->second.visible = true;
  // Counts calls, not changes: showing a visible banner counts again.
  ++it->second.showCalls;
}

void Banners::Hide(const std::string& unit) {
  auto it = banners_.find(unit);
  if (it == banners_.end()) return;
  it->second.visible = false;
  ++it->second.hideCalls;
}

float Banners::AdaptiveHeight(float widthDp) const {
  const SdkRuntime& rt = sdk_.runtime();
  const float dpi = rt.ScreenDensity();
  // Rejects zero, negative, NaN and infinite densities before the division below.
  if (!(dpi > 0) || !std::isfinite(dpi)) return 0;
  // 1080 pixels at 480 dpi are 1080 * 160 / 480 = 360 points, giving height 50; 1600 pixels at 320
  // dpi are 800 points, giving 90.
  if (widthDp == -1) widthDp = static_cast<float>(rt.ScreenWidthPixels()) * 160.0f / dpi;
  if (!(widthDp > 0)) return 0;
  return widthDp < 728 ? 50.0f : 90.0f;
}

void Banners::SimulateRevenue(const std::string& unit, bool infoMissing) {
  std::optional<AdInfo> info;
  if (!infoMissing) {
    // Banners have no script of their own, so the interstitial's network name and a tenth of its
    // revenue stand in: 0.0015 becomes 0.00015.
    const FormatScript& s = sdk_.interstitial().script;
    info = AdInfo{unit, AdFormat::Banner, s.networkName, s.revenue / 10};
  }
  sdk_.runtime().Deliver(0, [this, unit, info] { OnRevenuePaid.Raise(unit, info); });
}

const Banners::State* Banners::Find(const std::string& unit) const {
  auto it = banners_.find(unit);
  return it == banners_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- consent

void ConsentService::ShowConsentFlowForExistingUser(Completion completion) {
  std::optional<ConsentErrorCode> code;
  if (!sdk_.IsInitialized()) {
    code = ConsentErrorCode::NotInitialized;
  } else if (!sdk_.runtime().Online()) {
    code = ConsentErrorCode::Offline;
  } else if (!script.nextResults.empty()) {
    // A queued entry may itself be empty, which scripts a success, the same result as an empty
    // queue.
    code = script.nextResults.front();
    script.nextResults.pop_front();
  }
  if (!code) ++flowsShown_;
  sdk_.runtime().Deliver(script.latency, [completion = std::move(completion), code] {
    // Calling an empty std::function would throw std::bad_function_call; the flow has been counted
    // by then either way.
    if (!completion) return;
    std::optional<ConsentError> error;
    if (code)
      error = ConsentError{*code, std::string("stand-in: ") + std::string(ConsentErrorCodeName(*code))};
    completion(error);
  });
}

// ---------------------------------------------------------------- the SDK

AdSdk::AdSdk(World& world) : runtime_(world.GetSystem<SdkRuntime>()) {}

void AdSdk::Start() {
  if (started_) return;
  // Returns with started_ still false, so Start can be called again once a key is set.
  if (key_.empty()) {
    Log::Error("Ad SDK stand-in: started without an SDK key; it will not initialise.");
    return;
  }
  started_ = true;
  // started_ is already true here, so clearing the script flag and calling Start again has no
  // effect.
  if (script.neverInitializes) return;
  const ConsentGeography geography = script.geography;
  runtime_.Deliver(script.initLatency, [this, geography] {
    // Configuration and flag are set before the event, so its handlers can load ads or create
    // banners immediately.
    configuration_.consentFlowUserGeography = geography;
    initialized_ = true;
    OnInitialized.Raise(configuration_);
  });
}

bool AdSdk::FullscreenAdOnScreen() const {
  return interstitial_.IsShowing() || rewarded_.IsShowing() || appOpen_.IsShowing();
}

}  // namespace engine::sdk
