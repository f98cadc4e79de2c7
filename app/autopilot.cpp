#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/arsenal/general_stats.h"
#include "battle/enemies/enemy_health.h"
#include "battle/mission/game_manager.h"
#include "battle/mission/wave_controller.h"
#include "battle/player/player_health.h"
#include "core/save_and_load.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace {

constexpr float kGain = 0.5f;           // share of the aim error a drag step corrects
constexpr float kShotSpeedGuess = 280;  // how fast a person reckons the bullets fly, to lead a mover
constexpr float kMaxStep = 60.0f;       // pixels a finger moves in one frame at most
constexpr float kEdgeMargin = 40.0f;    // a finger this close to the edge is lifted and put back
constexpr double kGiveUpSeconds = 5;    // game seconds of fire without a hit before turning away
constexpr double kPutAsideSeconds = 8;  // how long an enemy given up on is left alone
constexpr double kAdPatience = 12;      // real seconds a person waits on an ad before tapping again

bool Shown(const engine::Ref<engine::SceneObject>& panel) {
  return panel && panel->ActiveInHierarchy();
}

// Where a person would look at an enemy: the middle of its body box, else its pivot.
engine::Vec3 BodyPoint(const EnemyHealth& enemy) {
  const engine::SceneObject& object = enemy.gameObject();
  if (auto* box = object.GetComponent<engine::BoxCollider>())
    return object.transform().TransformPoint(box->center);
  return object.transform().Position();
}

// The aim error of `point` as seen on the screen: pixels from the screen centre, also for points
// off the screen or behind the camera (then pointing the way the view has to turn).
engine::Vec2 ScreenError(const engine::Camera& camera, const engine::Vec3& point) {
  const engine::Transform& eye = camera.transform();
  const engine::Vec3 local = glm::inverse(eye.Rotation()) * (point - eye.Position());
  const float h = engine::Camera::ScreenSize().y;
  const float focal = 0.5f * h / std::tan(0.5f * camera.fieldOfView * engine::math::kDegToRad);
  const float across = std::atan2(local.x, local.z);
  const float up = std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z));
  const float limit = 80.0f * engine::math::kDegToRad;
  return {focal * std::tan(engine::math::Clamp(across, -limit, limit)),
          focal * std::tan(engine::math::Clamp(up, -limit, limit))};
}

// Whether a person sees `point`: in front of the camera and inside the screen.
bool OnScreen(const engine::Camera& camera, const engine::Vec3& point) {
  const engine::Vec3 at = camera.WorldToScreenPoint(point);
  const engine::Vec2 screen = engine::Camera::ScreenSize();
  return at.z > 0 && at.x >= 0 && at.x <= screen.x && at.y >= 0 && at.y <= screen.y;
}

float LengthOf(engine::Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// A pair of independent standard normal draws (Box-Muller).
engine::Vec2 NormalPair(engine::Random& random) {
  const float u = std::max(random.Value01(), 1e-6f);
  const float v = random.Value01();
  const float r = std::sqrt(-2.0f * std::log(u));
  return {r * std::cos(2 * engine::math::kPi * v), r * std::sin(2 * engine::math::kPi * v)};
}

// The novice's own stream, apart from the game's, so its draws never shift the game's.
constexpr std::uint64_t kNoviceStream = 0x6e6f76696365ull;

}  // namespace

AutopilotSkill SkillNamed(const std::string& name) {
  return name == "novice" ? AutopilotSkill::Novice : AutopilotSkill::Expert;
}

AutopilotInput::AutopilotInput(engine::World& world, std::string mode, AutopilotSkill skill,
                               std::uint64_t seed)
    : world_(world), mode_(std::move(mode)), skill_(skill), random_(seed ^ kNoviceStream) {}

void AutopilotInput::WatchPlayer() {
  const PlayerHealth* player = PlayerHealth::instance();
  if (!player) return;
  const float hp = player->currentHp;
  if (!watched_ || hp < lowestHp_) lowestHp_ = hp;
  if (watched_ && hp < lastHp_) ++hits_;  // regeneration only raises them
  lastHp_ = hp;
  watched_ = true;
}

void AutopilotInput::ResetMission() {
  finger_ = Finger::Up;
  fought_ = 0;
  putAside_.clear();
  tapping_ = false;
  ended_ = complete_ = false;
  returning_ = tappedBack_ = false;
  fallen_ = false;
  askedAt_ = -1;
  target_ = 0;
  waiting_ = "the play scene";
  lowestHp_ = lastHp_ = 0;
  watched_ = false;
  hits_ = 0;
  if (Novice()) {
    noticed_ = aimed_ = 0;
    liftAt_ = -1;
    pressAt_ = 0;
    stillSince_ = searchSince_ = -1;
    fingerAt_ = engine::Camera::ScreenSize() * 0.5f;  // the hand rests over the middle of the screen
  }
}

void AutopilotInput::Press(engine::InputFrame& frame, engine::Vec2 at, engine::TouchPhase phase) {
  engine::Touch touch;
  touch.fingerId = 0;
  touch.position = at;
  touch.phase = phase;
  frame.touches.push_back(touch);
  fingerAt_ = at;
  finger_ =
      phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled ? Finger::Up : Finger::Down;
}

engine::Camera* AutopilotInput::AimingCamera(engine::InputFrame& frame) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) {
    waiting_ = "a main camera to aim with";
    Lift(frame);
  }
  return camera;
}

void AutopilotInput::Lift(engine::InputFrame& frame) {
  if (finger_ == Finger::Down) Press(frame, fingerAt_, engine::TouchPhase::Ended);
  target_ = 0;
}

bool AutopilotInput::TapButtonUnder(engine::SceneObject* panel, engine::InputFrame& frame) {
  auto* button = panel ? panel->GetComponentInChildren<engine::Button>() : nullptr;
  auto* rect = button ? button->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return false;
  const engine::ScreenRect r = rect->GetScreenRect();
  if (Novice() && !Reach((r.min + r.max) * 0.5f)) return true;
  Press(frame, (r.min + r.max) * 0.5f, engine::TouchPhase::Began);
  tapping_ = true;
  return true;
}

bool AutopilotInput::Reach(engine::Vec2 at) {
  const engine::Vec2 way = at - fingerAt_;
  const float length = LengthOf(way);
  const float most = NoviceFigures::kHandSpeed * world_.time().unscaledDeltaTime;
  if (length <= most) {
    fingerAt_ = at;
    return true;
  }
  fingerAt_ += way * (most / length);
  return false;
}

void AutopilotInput::Poll(engine::InputFrame& frame) {
  if (world_.ActiveScene().BuildIndex() == 0) {
    menu_.Poll(frame);
    waiting_ = menu_.Waiting();
    return;
  }
  GameManager* game = GameManager::instance();
  if (!game) {
    waiting_ = "the mission controller of the play scene";
    Lift(frame);
    return;
  }
  WatchPlayer();
  if (ended_) {
    if (tapping_) {
      Press(frame, fingerAt_, engine::TouchPhase::Ended);
      tapping_ = false;
      return;
    }
    engine::Vec2 at;
    // A player who gave up waits for the failed panel to lead back to the map by itself.
    if (returning_ && !tappedBack_ && mode_ != "lose" && FindShownButton(world_, "BackToMapScene", at)) {
      if (Novice() && finger_ == Finger::Down) {
        Lift(frame);
        return;
      }
      if (Novice() && !Reach(at)) return;
      Lift(frame);
      Press(frame, at, engine::TouchPhase::Began);
      tapping_ = tappedBack_ = true;
      waiting_ = "the map, after the end panel's button";
      return;
    }
    Lift(frame);
    return;
  }
  if (tapping_) {
    Press(frame, fingerAt_, engine::TouchPhase::Ended);  // the second half of the tap
    tapping_ = false;
    return;
  }
  if (Shown(game->revive_Pannel) && AnswerRevive(frame)) return;
  if (Shown(game->missionComplete_Pannel) && AnswerDoubledReward(*game, frame)) return;
  if (Shown(game->missionComplete_Pannel) || Shown(game->missionFailed_Pannel)) {
    ended_ = true;
    complete_ = Shown(game->missionComplete_Pannel);
    waiting_ = "nothing (the mission has ended)";
    Lift(frame);
    return;
  }
  if (Shown(game->HoldToPlay_Pannel)) {
    waiting_ = "the hold-to-play button to start the mission";
    if (!TapButtonUnder(game->HoldToPlay_Pannel.Get(), frame))
      waiting_ = "a button on the hold-to-play panel";
    return;
  }
  Fight(frame);
}

bool AutopilotInput::TapOperation(const char* operation, engine::InputFrame& frame) {
  engine::Vec2 at;
  if (!FindShownButton(world_, operation, at)) return false;
  if (Novice() && !Reach(at)) return true;  // the hand on its way
  Press(frame, at, engine::TouchPhase::Began);
  tapping_ = true;
  return true;
}

bool AutopilotInput::AnswerRevive(engine::InputFrame& frame) {
  fallen_ = true;
  if (finger_ == Finger::Down) {
    Lift(frame);
    return true;
  }
  // The novice plays to win in every mode but lose, and a fall is no reason to give up.
  if (mode_ != "revive" && (!Novice() || mode_ == "lose")) {
    waiting_ = "the refusal of the revive to fail the mission";
    return TapOperation("TapToConTinue_RevivePannel", frame);
  }
  // The revive comes after its rewarded ad; a person taps again only when nothing came of it.
  const double now = world_.time().realtimeSinceStartup;
  waiting_ = "the revive after its rewarded ad";
  if (askedAt_ >= 0 && now - askedAt_ < kAdPatience) return true;
  if (Novice()) {
    if (TapOperation("Revive", frame) && tapping_) askedAt_ = now;  // once the tap went down
    return true;
  }
  askedAt_ = now;
  return TapOperation("Revive", frame) || true;
}

bool AutopilotInput::AnswerDoubledReward(const GameManager& game, engine::InputFrame& frame) {
  if (mode_ != "double") return false;
  const engine::Button* x2 = game.x2_Money.Get();
  if (!x2 || !x2->IsInteractable()) return false;  // doubled (or no such offer): the mission has ended
  const double now = world_.time().realtimeSinceStartup;
  waiting_ = "the doubled reward after its rewarded ad";
  Lift(frame);
  if (askedAt_ >= 0 && now - askedAt_ < kAdPatience) return true;
  if (Novice()) {
    if (TapOperation("PlayAdsX2Money", frame) && tapping_) askedAt_ = now;
    return true;
  }
  askedAt_ = now;
  TapOperation("PlayAdsX2Money", frame);
  return true;
}

bool AutopilotInput::HoldsFire() const {
  return mode_ == "lose" || (mode_ == "revive" && !fallen_);
}

void AutopilotInput::Fight(engine::InputFrame& frame) {
  if (Novice() && !HoldsFire()) {
    FightAsNovice(frame);
    return;
  }
  if (HoldsFire()) {
    waiting_ = mode_ == "lose" ? "the enemies to bring the player down" : "the player's first fall";
    Lift(frame);
    return;
  }
  // The bar is full: lifting the finger fires the special weapon, and the fight goes on next frame.
  if (finger_ == Finger::Down)
    if (const GeneralStats* stats = GeneralStats::instance(); stats && stats->isSpecialWeaponReady) {
      Lift(frame);
      return;
    }
  engine::Camera* camera = AimingCamera(frame);
  if (!camera) return;
  // The nearest enemy still standing, as a person picks the closest threat, leaving aside for a
  // while those it could not hit (unless nothing else is left).
  const double now = world_.time().time;
  const EnemyHealth* nearest = nullptr;
  const engine::Vec3 eye = camera->transform().Position();
  int alive = 0;
  for (int pass = 0; pass < 2 && !nearest; ++pass) {
    float best = 0;
    alive = 0;
    for (const auto& ref : WaveController::Enemies()) {
      const EnemyHealth* enemy = ref.Get();
      if (!enemy || !enemy->gameObject().ActiveInHierarchy() || enemy->currentHp <= 0) continue;
      ++alive;
      if (pass == 0) {
        auto aside = putAside_.find(enemy->Id().Key());
        if (aside != putAside_.end() && aside->second > now) continue;
      }
      const float d = engine::math::Distance(eye, BodyPoint(*enemy));
      if (!nearest || d < best) {
        nearest = enemy;
        best = d;
      }
    }
  }
  if (!nearest) {
    waiting_ = "the next wave's enemies (or the end panel)";
    Lift(frame);
    return;
  }
  // Rebuilt only when the count changes: the autopilot's own text must not allocate every frame of
  // a fight (the frame benchmarks count the game's allocations).
  if (alive != waitingAlive_ || !waiting_.starts_with("the end panel, with ")) {
    waiting_ = "the end panel, with " + std::to_string(alive) + " enemies standing";
    waitingAlive_ = alive;
  }
  const std::uint64_t key = nearest->Id().Key();
  if (key != fought_ || nearest->currentHp < foughtHp_) {
    if (key != fought_) fought_ = key;
    foughtHp_ = nearest->currentHp;
    lastProgress_ = now;
  } else if (now - lastProgress_ > kGiveUpSeconds) {
    putAside_[key] = now + kPutAsideSeconds;
    fought_ = 0;
    Lift(frame);
    return;
  }
  if (finger_ == Finger::Down && key != target_) {
    Lift(frame);  // a new target: let go, and put the finger down again next frame
    return;
  }
  const engine::Vec2 screen = engine::Camera::ScreenSize();
  if (finger_ == Finger::Up) {
    target_ = key;
    Press(frame, engine::Vec2(screen.x * 0.5f, screen.y * 0.35f), engine::TouchPhase::Began);
    return;
  }
  // Lead a moving enemy by where it will be when the bullets arrive, judged from how far it moved
  // since the last frame.
  const engine::Vec3 body = BodyPoint(*nearest);
  engine::Vec3 aimAt = body;
  const float dt = world_.time().deltaTime;
  if (key == tracked_ && dt > 0) {
    const engine::Vec3 velocity = (body - trackedAt_) / dt;
    aimAt += velocity * (engine::math::Distance(eye, body) / kShotSpeedGuess);
  }
  tracked_ = key;
  trackedAt_ = body;
  engine::Vec2 step = ScreenError(*camera, aimAt) * kGain;
  const float length = std::sqrt(step.x * step.x + step.y * step.y);
  if (length > kMaxStep) step *= kMaxStep / length;
  const engine::Vec2 next = fingerAt_ + step;
  if (next.x < kEdgeMargin || next.x > screen.x - kEdgeMargin || next.y < kEdgeMargin ||
      next.y > screen.y - kEdgeMargin) {
    Lift(frame);  // out of room to drag: lift, and start again from the middle
    return;
  }
  Press(frame, next, length < 0.05f ? engine::TouchPhase::Stationary : engine::TouchPhase::Moved);
}

// The novice: the same finger, at a person's pace. It sees only what is on the screen, reacts to a
// new target after a reaction time, drags no faster than a hand, aims with an error that settles
// while it holds on, aims where the enemy is (not where it will be), and lifts for the special
// weapon a while after the bar fills.
void AutopilotInput::FightAsNovice(engine::InputFrame& frame) {
  using F = NoviceFigures;
  const double now = world_.time().unscaledTime;
  const float dt = world_.time().unscaledDeltaTime;
  const GeneralStats* stats = GeneralStats::instance();
  if (!stats || !stats->isSpecialWeaponReady) {
    liftAt_ = -1;
  } else if (liftAt_ < 0) {
    liftAt_ =
        now + random_.Range(static_cast<float>(F::kSpecialDelayMin), static_cast<float>(F::kSpecialDelayMax));
  } else if (now >= liftAt_ && finger_ == Finger::Down) {
    Lift(frame);  // lets the special weapon go; the aim stays on the same enemy
    pressAt_ = now + F::kRepressSeconds;
    return;
  }
  engine::Camera* camera = AimingCamera(frame);
  if (!camera) return;
  // The enemy aimed at while it stays on the screen, else the nearest one shown, leaving aside for
  // a while those it could not hit.
  const double gameNow = world_.time().time;
  const engine::Vec3 eye = camera->transform().Position();
  const EnemyHealth* aimed = nullptr;
  const EnemyHealth* nearest = nullptr;
  float best = 0;
  int alive = 0;
  for (const auto& ref : WaveController::Enemies()) {
    const EnemyHealth* enemy = ref.Get();
    if (!enemy || !enemy->gameObject().ActiveInHierarchy() || enemy->currentHp <= 0) continue;
    ++alive;
    const engine::Vec3 body = BodyPoint(*enemy);
    if (!OnScreen(*camera, body)) continue;
    const std::uint64_t key = enemy->Id().Key();
    if (key == aimed_) aimed = enemy;
    auto aside = putAside_.find(key);
    if (aside != putAside_.end() && aside->second > gameNow) continue;
    const float d = engine::math::Distance(eye, body);
    if (!nearest || d < best) {
      nearest = enemy;
      best = d;
    }
  }
  if (alive == 0) {
    waiting_ = "the next wave's enemies (or the end panel)";
    aimed_ = noticed_ = 0;
    Lift(frame);
    return;
  }
  if (alive != waitingAlive_ || !waiting_.starts_with("the end panel, with ")) {
    waiting_ = "the end panel, with " + std::to_string(alive) + " enemies standing";
    waitingAlive_ = alive;
  }
  if (aimed) {
    if (aimed_ != fought_ || aimed->currentHp < foughtHp_) {
      fought_ = aimed_;
      foughtHp_ = aimed->currentHp;
      lastProgress_ = gameNow;
    } else if (gameNow - lastProgress_ > kGiveUpSeconds) {
      putAside_[aimed_] = gameNow + kPutAsideSeconds;
      fought_ = 0;
      aimed = nullptr;
    }
  }
  if (!aimed) {
    aimed_ = 0;
    if (!nearest) {
      noticed_ = 0;
    } else if (nearest->Id().Key() != noticed_) {
      noticed_ = nearest->Id().Key();
      reactAt_ =
          now + random_.Range(static_cast<float>(F::kReactionMin), static_cast<float>(F::kReactionMax));
    } else if (now >= reactAt_) {
      aimed = nearest;
      aimed_ = noticed_;
      aimedSince_ = now;
      aimError_ = NormalPair(random_);
    }
  }
  const engine::Vec2 screen = engine::Camera::ScreenSize();
  if (finger_ == Finger::Up) {
    // Down again where the hand is, unless it is near an edge: then in the middle of the screen.
    const float room = 4 * kEdgeMargin;
    engine::Vec2 at = fingerAt_;
    if (at.x < room || at.x > screen.x - room || at.y < room || at.y > screen.y - room)
      at = engine::Vec2(screen.x * 0.5f, screen.y * 0.35f);
    if (!Reach(at) || now < pressAt_) return;
    Press(frame, at, engine::TouchPhase::Began);
    return;
  }
  engine::Vec2 step{0};
  if (aimed) {
    const double held = now - aimedSince_;
    const float spread = F::kAimErrorFloor + (F::kAimErrorStart - F::kAimErrorFloor) *
                                                 static_cast<float>(std::exp(-held / F::kAimSettleSeconds));
    const engine::Vec2 error = ScreenError(*camera, BodyPoint(*aimed)) + aimError_ * spread;
    step = error * std::min(F::kTrackGain * dt, 0.5f);
  } else if (!nearest) {
    // Nothing on the screen: turn the view across the field, back when it will turn no further,
    // at the height where the enemies walk, then, leg by leg, at the height where they fly.
    const engine::Vec3 forward = camera->transform().Rotation() * engine::math::kForward;
    if (stillSince_ < 0 || engine::math::Angle(forward, lastForward_) > 0.05f) stillSince_ = now;
    if (now - stillSince_ > 0.3) {
      scanWay_ = -scanWay_;
      stillSince_ = now;
    }
    lastForward_ = forward;
    if (searchSince_ < 0) searchSince_ = now;
    const bool high = static_cast<long>((now - searchSince_) / F::kSearchLegSeconds) % 2 == 1;
    const float up = std::asin(engine::math::Clamp(forward.y, -1, 1));
    const float goal = (high ? F::kSearchHigh : F::kSearchLow) * engine::math::kDegToRad;
    const float focal = 0.5f * screen.y / std::tan(0.5f * camera->fieldOfView * engine::math::kDegToRad);
    step = engine::Vec2(scanWay_ * F::kScanSpeed, focal * std::tan(goal - up) * F::kTrackGain) * dt;
  }
  if (aimed || nearest) stillSince_ = searchSince_ = -1;
  const float most = F::kHandSpeed * dt;
  const float length = LengthOf(step);
  if (length > most) step *= most / length;
  const engine::Vec2 next = fingerAt_ + step;
  if (next.x < kEdgeMargin || next.x > screen.x - kEdgeMargin || next.y < kEdgeMargin ||
      next.y > screen.y - kEdgeMargin) {
    Lift(frame);  // out of room to drag: lift, and put the finger down again in the middle
    pressAt_ = now + F::kRepressSeconds;
    return;
  }
  Press(frame, next, length < 0.05f ? engine::TouchPhase::Stationary : engine::TouchPhase::Moved);
}

int RunAutopilot(engine::HeadlessRunner& runner, const AutopilotSettings& settings) {
  return RunAutopilot(
      runner.world(),
      [&runner](const std::function<bool()>& done, double maxSeconds) {
        return runner.RunUntil(done, maxSeconds) ? FramesEnd::Done : FramesEnd::OutOfTime;
      },
      settings);
}

int RunAutopilot(engine::World& world, const FrameRunner& run, const AutopilotSettings& settings) {
  auto& input = world.GetSystem<engine::InputSystem>().UseSource<AutopilotInput>(
      world, settings.mode, settings.skill, settings.seed);
  if (world.ActiveScene().BuildIndex() != 0 && !world.LoadSceneNow(0)) {
    std::printf("the map scene did not load\n");
    return 1;
  }
  for (int mission = 1; mission <= settings.missions; ++mission) {
    input.ResetMission();
    input.Menu().NewVisit(settings.armory && mission > 1);
    const FramesEnd inBattle =
        run([&] { return world.ActiveScene().BuildIndex() == 1 && GameManager::instance() != nullptr; }, 120);
    if (inBattle == FramesEnd::Stopped) return 0;
    if (inBattle != FramesEnd::Done) {
      std::printf("mission %d: the map did not lead into the play scene; waiting for %s\n", mission,
                  input.Waiting().c_str());
      return 1;
    }
    SaveAndLoad* save = SaveAndLoad::instance();
    const float moneyBefore = save ? save->gunSaveClass.currentMoney : 0.0f;
    const double gameStart = world.time().time;
    GameManager* game = GameManager::instance();
    const int level = game ? game->currentLevelIndex : -1;
    const FramesEnd ended = run([&] { return input.MissionEnded(); }, settings.missionLimitSeconds);
    if (ended == FramesEnd::Stopped) return 0;
    if (ended != FramesEnd::Done) {
      std::printf("mission %d: level %d did not end within %.0f simulated minutes; waiting for %s\n", mission,
                  level, settings.missionLimitSeconds / 60, input.Waiting().c_str());
      return 1;
    }
    game = GameManager::instance();
    save = SaveAndLoad::instance();
    const float reward = (save ? save->gunSaveClass.currentMoney : 0.0f) - moneyBefore;
    // The lowest hit points and the hits taken say how hard the mission pressed the player.
    std::printf(
        "mission %d: level %d, %s, kills %d, head shots %d, reward %.0f, lowest hp %.0f, hits %d, %.1f game "
        "seconds\n",
        mission, level, input.MissionComplete() ? "complete" : "failed", game ? game->killCounter : 0,
        game ? game->totalHeadShot : 0, static_cast<double>(reward),
        static_cast<double>(std::max(0.0f, input.LowestHp())), input.Hits(), world.time().time - gameStart);
    std::fflush(stdout);
    // Back to the map, where a person taps play again.
    input.ReturnToMap();
    const bool playSceneLeadsBack = game && game->Type().FindOperation("BackToMapScene");
    if (!playSceneLeadsBack) {
      // A play scene without its way back: the map is loaded as the button would.
      engine::Log::Info("autopilot: the play scene offers no way back to the map; loading the map");
      world.LoadSceneNow(0);
    }
    const FramesEnd back = run([&] { return world.ActiveScene().BuildIndex() == 0; }, 120);
    if (back == FramesEnd::Stopped) return 0;
    if (back != FramesEnd::Done) {
      std::printf("mission %d: the play scene did not return to the map; waiting for %s\n", mission,
                  input.Waiting().c_str());
      return 1;
    }
  }
  return 0;
}
