#pragma once
// The autopilot: plays missions as a person would, only through touches at screen points. It reads
// the screen (which panel shows, where the buttons are, where the enemies stand as the main camera
// sees them) and answers with one finger: taps on buttons, and in battle a drag that brings the
// nearest live enemy under the cross-hair while the finger stays down to fire.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

#include "app/menu_pilot.h"
#include "engine/core/headless_runner.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/input/input.h"

class GameManager;
class EnemyHealth;
namespace engine {
class Camera;
}

// How well the finger plays. The expert sees every enemy and aims at once, leading movers; the
// novice plays at a person's pace, as described with its figures in the README ("The novice").
enum class AutopilotSkill { Expert, Novice };

// The novice's figures, taken from measured human performance (the README gives the sources).
// The campaign's difficulty is tuned against them: change them only with the levels.
struct NoviceFigures {
  static constexpr double kReactionMin = 0.30;  // seconds from a target showing to the hand moving
  static constexpr double kReactionMax = 0.50;
  static constexpr float kHandSpeed = 1500;    // pixels of the 1920 x 1080 screen per second, at most
  static constexpr float kTrackGain = 2.5f;    // finger pixels per second per pixel of aim error
  static constexpr float kAimErrorStart = 50;  // pixels, per axis (one standard deviation)
  static constexpr float kAimErrorFloor = 6;
  static constexpr double kAimSettleSeconds = 0.5;  // the error's time constant while holding on
  static constexpr double kSpecialDelayMin = 1.0;   // seconds from a full bar to the lift
  static constexpr double kSpecialDelayMax = 2.5;
  static constexpr double kRepressSeconds = 0.2;  // from a lift to the finger down again
  static constexpr float kScanSpeed = 375;        // pixels per second while looking for enemies
  // While looking, the view's height above the horizon in degrees: low, then high, changing every leg.
  static constexpr float kSearchLow = -8;
  static constexpr float kSearchHigh = 15;
  static constexpr double kSearchLegSeconds = 3;
};

struct AutopilotSettings {
  std::string mode = "win";
  AutopilotSkill skill = AutopilotSkill::Expert;
  std::uint64_t seed = 1;  // the novice's own draws (its reaction times, aim errors, delays)
  int missions = 1;
  bool armory = false;  // between missions, spend the money on the equipped gun in the armory
  double missionLimitSeconds = 15 * 60;  // simulated seconds before a mission counts as stuck
};

// What the finger does, frame by frame; also usable on its own as the input source of a test world.
class AutopilotInput final : public engine::InputSource {
 public:
  explicit AutopilotInput(engine::World& world, std::string mode = "win",
                          AutopilotSkill skill = AutopilotSkill::Expert, std::uint64_t seed = 1);
  void Poll(engine::InputFrame& frame) override;

  // What the player is waiting for right now, for the report of a stuck mission.
  const std::string& Waiting() const { return waiting_; }
  // The mission's end panel is up.
  bool MissionEnded() const { return ended_; }
  bool MissionComplete() const { return complete_; }
  void ResetMission();
  // After the end panel: take its way back to the map once it offers one.
  void ReturnToMap() { returning_ = true; }
  bool TappedBackToMap() const { return tappedBack_; }
  // The hands on the map scene, which lead into the next mission.
  MenuPilot& Menu() { return menu_; }
  // The player's lowest hit points in this mission so far, and the frames in which they fell.
  float LowestHp() const { return lowestHp_; }
  int Hits() const { return hits_; }
  // The novice's target (an enemy's key), 0 while it has none.
  std::uint64_t NoviceTarget() const { return aimed_; }

 private:
  enum class Finger { Up, Down };
  bool TapButtonUnder(engine::SceneObject* panel, engine::InputFrame& frame);
  // Taps the shown button bound to `operation`; false when none is shown.
  bool TapOperation(const char* operation, engine::InputFrame& frame);
  // The revive offer and the mission-complete panel, answered as the mode says; true when the
  // frame's touch is spent on them.
  bool AnswerRevive(engine::InputFrame& frame);
  bool AnswerDoubledReward(const GameManager& game, engine::InputFrame& frame);
  bool HoldsFire() const;
  void Fight(engine::InputFrame& frame);
  void FightAsNovice(engine::InputFrame& frame);
  // The novice's hand, finger up, one frame's way towards `at`; true once it is there.
  bool Reach(engine::Vec2 at);
  bool Novice() const { return skill_ == AutopilotSkill::Novice; }
  void WatchPlayer();
  void Press(engine::InputFrame& frame, engine::Vec2 at, engine::TouchPhase phase);
  void Lift(engine::InputFrame& frame);
  // The main camera; without one the finger lifts and the pilot says it waits for one.
  engine::Camera* AimingCamera(engine::InputFrame& frame);

  engine::World& world_;
  std::string mode_;
  bool fallen_ = false;  // the revive offer has come in this mission
  double askedAt_ = -1;  // real time of the last tap on an ad-gated button, -1 for none
  Finger finger_ = Finger::Up;
  engine::Vec2 fingerAt_{0};
  std::uint64_t target_ = 0;  // key of the enemy aimed at
  // A person who cannot hit an enemy (out of reach of the aim, behind cover) turns to another one
  // for a while: the enemy being fought, since when its hit points last fell, and those put aside.
  std::uint64_t fought_ = 0;
  float foughtHp_ = 0;
  double lastProgress_ = 0;
  std::unordered_map<std::uint64_t, double> putAside_;
  std::uint64_t tracked_ = 0;  // the enemy whose last position is remembered, to see it move
  engine::Vec3 trackedAt_{0};  // enemy key -> game time it may be picked again
  bool tapping_ = false;
  bool ended_ = false, complete_ = false;
  bool returning_ = false, tappedBack_ = false;
  std::string waiting_ = "the play scene";
  int waitingAlive_ = -1;  // the enemy count in `waiting_`
  MenuPilot menu_{world_};

  AutopilotSkill skill_;
  // The novice: its draws, the enemy it has seen and when it will react to it, the one it aims
  // at since when and with what error, when it lifts for the full bar and may press again, and
  // which way it turns the view while no enemy is on the screen.
  engine::Random random_;
  std::uint64_t noticed_ = 0;
  double reactAt_ = 0;
  std::uint64_t aimed_ = 0;
  double aimedSince_ = 0;
  engine::Vec2 aimError_{0};
  double liftAt_ = -1;
  double pressAt_ = 0;
  float scanWay_ = 1;
  engine::Vec3 lastForward_{0};
  double stillSince_ = -1;
  double searchSince_ = -1;  // since when no enemy has been on the screen

  bool watched_ = false;  // the player's hit points have been read in this mission
  float lowestHp_ = 0;
  float lastHp_ = 0;
  int hits_ = 0;
};

// Plays `settings.missions` missions from the saved level on, starting on the map as the program
// does: taps play there, plays the mission, returns to the map and taps play again. Prints one
// line per mission (and per armory purchase). Returns the program's exit code: 0 when every
// mission ended, 1 when the flow got stuck (the line names what it was waiting for).
int RunAutopilot(engine::HeadlessRunner& runner, const AutopilotSettings& settings);

// How a stretch of frames ended: `done` held, the time given ran out, or the run was stopped from
// outside (the window closed, the seconds asked for passed).
enum class FramesEnd { Done, OutOfTime, Stopped };
// Runs frames until `done` holds or `maxSeconds` of the runner's clock pass.
using FrameRunner = std::function<FramesEnd(const std::function<bool()>& done, double maxSeconds)>;
// The same on any runner (a window's); a stopped run returns 0 after the missions it finished.
int RunAutopilot(engine::World& world, const FrameRunner& run, const AutopilotSettings& settings);

// The skill named on the command line ("novice", "expert").
AutopilotSkill SkillNamed(const std::string& name);
