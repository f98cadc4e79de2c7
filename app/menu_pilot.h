#pragma once
// The autopilot's hands on the map scene: it waits for the loading overlay and the opening slide
// like a person, optionally visits the armory to spend its money on the equipped gun, and taps
// the play button. Everything goes through touches at the screen points of the widgets it reads.
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

class GunUIUX;

// A shown, pressable button bound to `operation`, as a person finds it by what it does; its
// centre on the screen in `at`.
bool FindShownButton(const engine::World& world, const char* operation, engine::Vec2& at);

class MenuPilot {
 public:
  explicit MenuPilot(engine::World& world) : world_(world) {}

  // Each arrival on the map: `visitArmory` sends the pilot through the armory before it plays.
  void NewVisit(bool visitArmory);
  // This frame's touches while the map scene is up.
  void Poll(engine::InputFrame& frame);
  const std::string& Waiting() const { return waiting_; }
  int Purchases() const { return purchases_; }

 private:
  enum class Step { Settle, OpenArmory, Shop, LeaveArmory, Play, Loading };
  // One tap: down this frame, up the next; true while the tap is under way.
  bool Tapping(engine::InputFrame& frame);
  void TapAt(engine::InputFrame& frame, engine::Vec2 at);
  // One purchase for the equipped gun, as a player saving for damage makes it: the upgrade when it
  // is offered, else a card while the cards fall short. False when nothing is left to buy.
  bool BuyForTheEquippedGun(engine::InputFrame& frame);
  void ReportPurchase();
  void WaitFor(double seconds, Step next);

  engine::World& world_;
  Step step_ = Step::Settle;
  Step afterWait_ = Step::Settle;
  double waitUntil_ = 0;
  bool visitArmory_ = false;
  bool fingerDown_ = false;
  engine::Vec2 fingerAt_{0};
  // What the last armory tap bought, reported once the screen shows its effect.
  std::string pending_;
  int pendingRow_ = -1;
  std::string moneyBefore_;  // the money label when the tap went down
  int purchases_ = 0;
  std::string waiting_ = "the map";
};
