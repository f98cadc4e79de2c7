#pragma once
// The autopilot's hands on the map scene: it waits for the loading overlay and the opening slide
// like a person, optionally visits the armory, and taps the play button. In the armory it equips
// the best gun it has, then goes round the three screens (guns, special weapons, troops) making one
// purchase for the equipped item on each in turn, a card while the cards fall short of the next
// level, else the upgrade, until a whole round buys nothing. Everything goes through touches at the
// screen points of the widgets it reads.
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

class GunUIUX;

// A shown, pressable button bound to `operation`, as a person finds it by what it does; its
// centre on the screen in `at`.
bool FindShownButton(const engine::World& world, const char* operation, engine::Vec2& at);
// The same for a row's button, whose binding passes the row's id.
bool FindShownButton(const engine::World& world, const char* operation, int argument, engine::Vec2& at);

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
  enum class Pending { None, Purchase, Equip, Unlock };
  static constexpr int kShelves = 3;  // guns, special weapons, troops
  // One tap: down this frame, up the next; true while the tap is under way.
  bool Tapping(engine::InputFrame& frame);
  void TapAt(engine::InputFrame& frame, engine::Vec2 at);
  void Shop(engine::InputFrame& frame);
  // On the gun screen: a locked gun whose unlock the rule allows is unlocked, and the best gun
  // held (the furthest row unlocked) is equipped. False when there is nothing to do.
  bool UnlockOrEquipAGun(engine::InputFrame& frame);
  // One purchase for the shelf's equipped item: the upgrade when it is offered, else a card while
  // the cards fall short. False when nothing is left to buy there.
  bool BuyForTheEquipped(engine::InputFrame& frame);
  void Tap(engine::InputFrame& frame, engine::Vec2 at, Pending kind, int row, std::string what);
  // The line for what the last armory tap did, once the screen shows its effect; false when the
  // screen refused it.
  bool ReportPurchase();
  std::string RowState(int row) const;
  std::string MoneyShown() const;
  void NextShelf(bool bought);
  void WaitFor(double seconds, Step next);

  engine::World& world_;
  Step step_ = Step::Settle;
  Step afterWait_ = Step::Settle;
  double waitUntil_ = 0;
  bool visitArmory_ = false;
  bool fingerDown_ = false;
  engine::Vec2 fingerAt_{0};
  // The screen being shopped on, whether this round bought anything, and the gun rows an equip or
  // unlock was tried on in this visit (a refused one is not tried again).
  int shelf_ = 0;
  bool roundBought_ = false;
  unsigned triedRows_ = 0;
  // What the last armory tap did, reported once the screen shows its effect.
  Pending pending_ = Pending::None;
  std::string pendingWhat_;
  int pendingRow_ = -1;
  std::string before_;  // the row as it read when the tap went down
  int purchases_ = 0;
  std::string waiting_ = "the map";
};
