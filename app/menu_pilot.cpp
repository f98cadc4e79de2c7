/*
 * Turns the state of the map scene into touches, at most one per call, by running a small state
 * machine from Poll. A tap spans two polls, and an armory tap takes a third, in which the row is
 * read again to learn whether the screen accepted it. Shopping works through a Shelf, a set of
 * pointers into whichever armory screen is current, so the same buying code serves all three. Poll
 * does nothing useful once the play button is tapped, until NewVisit starts the machine again.
 */
#include "app/menu_pilot.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "menus/gun_ui_ux.h"
#include "menus/special_wp_ui_ux.h"
#include "menus/troop_ui_ux.h"
#include "services/services_bootstrap.h"

namespace {

constexpr double kSlideSeconds = 0.6;  // the longest menu slide, with a little to spare

// Fails for an object that is inactive or has no rectangle, and leaves `at` untouched then.
// Callers use the result as their test for "on show" as well as for the point to tap.
bool CentreOf(const engine::SceneObject& object, engine::Vec2& at) {
  const auto* rect = object.GetComponent<engine::RectTransform>();
  if (!rect || !object.ActiveInHierarchy()) return false;
  const engine::ScreenRect r = rect->GetScreenRect();
  at = (r.min + r.max) * 0.5f;
  return true;
}

// Any index outside the list gives null, so a screen whose lists differ in length is read without
// running past the end of the shorter one.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)].Get()
                                                             : nullptr;
}

std::string TextOf(const engine::Text* label) {
  return label ? label->text : std::string();
}

// "3/5" as read off a card label.
bool ReadCards(const std::string& label, int& owned, int& required) {
  // Both numbers must be read: "3/5" gives 2 and passes, while a label with no slash or no digits
  // fails. `owned` may already be written on failure, so use the numbers only after true.
  return std::sscanf(label.c_str(), "%d/%d", &owned, &required) == 2;
}

}  // namespace

// Clears what belongs to one visit, including the rows already tried, but keeps purchases_, which
// counts across visits. The zero in waitUntil_ matters: it makes the first Settle poll arm the
// opening wait. This is also the only way out of Step::Loading.
void MenuPilot::NewVisit(bool visitArmory) {
  visitArmory_ = visitArmory;
  step_ = Step::Settle;
  waitUntil_ = 0;
  fingerDown_ = false;
  pending_ = Pending::None;
  shelf_ = 0;
  roundBought_ = false;
  triedRows_ = 0;
  waiting_ = "the map";
}

// Every pause goes through Step::Settle, which moves on to `next` when the time is up. It measures
// unscaled time, so a changed time scale does not stretch or freeze the wait.
void MenuPilot::WaitFor(double seconds, Step next) {
  waitUntil_ = world_.time().unscaledTime + seconds;
  afterWait_ = next;
  step_ = Step::Settle;
}

// Sends only the press. The release comes from Tapping at the next poll, so no other touch may be
// added before then.
void MenuPilot::TapAt(engine::InputFrame& frame, engine::Vec2 at) {
  engine::Touch touch;
  touch.fingerId = 0;
  touch.position = at;
  touch.phase = engine::TouchPhase::Began;
  frame.touches.push_back(touch);
  fingerAt_ = at;
  fingerDown_ = true;
}

// Lifts the finger exactly where it went down, so press and release fall on the same point even if
// the widget has moved since.
bool MenuPilot::Tapping(engine::InputFrame& frame) {
  if (!fingerDown_) return false;
  engine::Touch touch;
  touch.fingerId = 0;
  touch.position = fingerAt_;
  touch.phase = engine::TouchPhase::Ended;
  frame.touches.push_back(touch);
  fingerDown_ = false;
  return true;
}

namespace {

// A null `argument` accepts a binding with any argument. CentreOf is tested last, so `at` is
// written only for a button that matches in everything else.
bool FindButton(const engine::World& world, const char* operation, const int* argument, engine::Vec2& at) {
  bool found = false;
  world.VisitActive([&](engine::Component* c) {
    auto* button = dynamic_cast<engine::Button*>(c);
    if (!button || !button->IsInteractable()) return false;
    for (const auto& binding : button->onClick)
      if (binding.operation == operation && (!argument || binding.argument == *argument) &&
          CentreOf(button->gameObject(), at))
        return found = true;
    return false;
  });
  return found;
}

}  // namespace

bool FindShownButton(const engine::World& world, const char* operation, engine::Vec2& at) {
  return FindButton(world, operation, nullptr, at);
}

bool FindShownButton(const engine::World& world, const char* operation, int argument, engine::Vec2& at) {
  return FindButton(world, operation, &argument, at);
}

namespace {

// The row controls one armory screen shows, whichever of the three it is.
struct Shelf {
  // The lists belong to the screen component, so a Shelf must not outlive it; it is built again
  // for each use. ShelfOf sets all the pointers or none of them.
  const std::vector<engine::Ref<engine::Text>>* names = nullptr;
  const std::vector<engine::Ref<engine::Text>>* levels = nullptr;
  const std::vector<engine::Ref<engine::Text>>* cards = nullptr;
  const std::vector<engine::Ref<engine::Text>>* cardPrices = nullptr;
  const std::vector<engine::Ref<engine::Text>>* upgradePrices = nullptr;
  const std::vector<engine::Ref<engine::SceneObject>>* equipped = nullptr;
  const std::vector<engine::Ref<engine::SceneObject>>* upgrades = nullptr;
  const std::vector<engine::Ref<engine::SceneObject>>* locks = nullptr;
  const std::vector<engine::Ref<engine::Button>>* buyCard = nullptr;
  const std::vector<engine::Ref<engine::Button>>* unlock = nullptr;
  const char* tab = "";    // the operation of the tab that shows the screen
  const char* equip = "";  // the operation of a row's equip button ("" when rows have none)
  // The names decide the row count. With no screen found it is 0, which keeps the loops over rows
  // from touching the null lists.
  int Rows() const { return names ? static_cast<int>(names->size()) : 0; }
  std::string Text(const std::vector<engine::Ref<engine::Text>>* list, int row) const {
    return list ? TextOf(At(*list, row)) : std::string();
  }
  // Whether the screen is the one up: its first row's name shows.
  bool Shown() const {
    const engine::Text* name = names ? At(*names, 0) : nullptr;
    return name && name->gameObject().ActiveInHierarchy();
  }
};

// Works for any screen type that uses these member names. The initialisers follow the field order
// of Shelf, and many neighbours have the same type, so a swapped pair would still compile and read
// the wrong labels.
template <class Screen>
Shelf ShelfOf(const Screen* s, const char* tab, const char* equip) {
  if (!s) return {};
  return {&s->gunName_Txt,
          &s->gunLevel_Txt,
          &s->gunCard_Txt,
          &s->cardPrices,
          &s->moneyRequireToUpgrade_Txt,
          &s->equipped_Image,
          &s->upgrade_OutSide_Button,
          &s->lockPannel,
          &s->BuyCard_Btt,
          &s->Unlock_Btt,
          tab,
          equip};
}

// Shelf numbers follow the round: 0 guns, 1 special weapons, 2 troops. Only the gun screen names
// an equip operation, and only UnlockOrEquipAGun uses it.
Shelf ShelfAt(const engine::World& world, int shelf) {
  switch (shelf) {
    case 0:
      return ShelfOf(world.FindFirstActive<GunUIUX>(), "MainWeaponUpgradeOpen", "EquipGun");
    case 1:
      return ShelfOf(world.FindFirstActive<SpecialWPUIUX>(), "SpecialWeaponUpgradeOpen", "");
    default:
      return ShelfOf(world.FindFirstActive<TroopUIUX>(), "TroopUpgradeOpen", "");
  }
}

// Gives -1 when no marker shows; if several show, the last row wins.
int EquippedRow(const Shelf& shelf) {
  int row = -1;
  for (int i = 0; i < shelf.Rows(); ++i)
    if (engine::SceneObject* marker = At(*shelf.equipped, i); marker && marker->ActiveInHierarchy()) row = i;
  return row;
}

}  // namespace

// Reads the gun screen's money label whichever shelf is being shopped on; the text is empty when
// no such screen is active.
std::string MenuPilot::MoneyShown() const {
  const GunUIUX* guns = world_.FindFirstActive<GunUIUX>();
  return guns ? TextOf(guns->currentMoney_Txt.Get()) : "";
}

// A fingerprint of everything a tap could change in the row. Buying a card turns "3/5" into "4/5",
// so the text differs and the tap counts as accepted. It reads the screen of shelf_, which must
// therefore stay the same between a tap and its report.
std::string MenuPilot::RowState(int row) const {
  const Shelf shelf = ShelfAt(world_, shelf_);
  const engine::SceneObject* marker = shelf.equipped ? At(*shelf.equipped, row) : nullptr;
  const engine::SceneObject* lock = shelf.locks ? At(*shelf.locks, row) : nullptr;
  return shelf.Text(shelf.levels, row) + "|" + shelf.Text(shelf.cards, row) + "|" +
         (marker && marker->ActiveInHierarchy() ? "equipped" : "") + "|" +
         (lock && lock->ActiveInHierarchy() ? "locked" : "");
}

// before_ has to be taken before the touch goes out, since ReportPurchase compares the row with
// it.
void MenuPilot::Tap(engine::InputFrame& frame, engine::Vec2 at, Pending kind, int row, std::string what) {
  pending_ = kind;
  pendingWhat_ = std::move(what);
  pendingRow_ = row;
  before_ = RowState(row);
  TapAt(frame, at);
}

// Clears the pending tap first, so each one is judged once, whether or not the screen accepted it.
bool MenuPilot::ReportPurchase() {
  const Pending kind = pending_;
  pending_ = Pending::None;
  if (kind == Pending::None) return false;
  const Shelf shelf = ShelfAt(world_, shelf_);
  // A refused tap (a card the money does not cover, an upgrade past the highest level, an equip
  // the screen did not take) leaves the row as it was: nothing was bought.
  if (RowState(pendingRow_) == before_) return false;
  const std::string money = MoneyShown();
  const std::string level = shelf.Text(shelf.levels, pendingRow_);
  const std::string cards = shelf.Text(shelf.cards, pendingRow_);
  // The names and labels come from content: escaped, so none can start a line of its own.
  const std::string line = "armory: " + pendingWhat_ + (kind == Pending::Purchase ? " (now " : " (") + level +
                           ", cards " + cards + ", money " + money + ")";
  std::printf("%s\n", engine::EscapeForLog(line).c_str());
  std::fflush(stdout);
  // Accepted unlocks and equips are counted here too, not only cards and upgrades.
  ++purchases_;
  return true;
}

// Makes one tap at most per call and relies on shelf_ being 0, because Tap records the row through
// shelf_. Shop calls it again at later polls until it returns false.
bool MenuPilot::UnlockOrEquipAGun(engine::InputFrame& frame) {
  const Shelf shelf = ShelfAt(world_, 0);
  engine::Vec2 at;
  // triedRows_ holds one bit per row, and shifting a 32-bit value by 32 or more is undefined, so
  // rows past the 32nd are ignored.
  const int rows = std::min(shelf.Rows(), 32);
  for (int row = 0; row < rows; ++row) {
    const engine::Button* unlock = At(*shelf.unlock, row);
    const engine::SceneObject* lock = At(*shelf.locks, row);
    if ((triedRows_ & (1u << row)) || !lock || !lock->ActiveInHierarchy() || !unlock ||
        !unlock->IsInteractable() || !CentreOf(unlock->gameObject(), at))
      continue;
    // Marked before the outcome is known. Without the mark a refused unlock would be tapped again
    // at every turn and the pilot would never leave the gun screen.
    triedRows_ |= 1u << row;
    Tap(frame, at, Pending::Unlock, row, "unlocked the " + shelf.Text(shelf.names, row));
    return true;
  }
  // The furthest row held is the best gun: each unlocks later and hits harder than the one before.
  for (int row = rows - 1; row >= 0; --row) {
    const engine::SceneObject* lock = At(*shelf.locks, row);
    if (lock && lock->ActiveInHierarchy()) continue;
    // The highest unlocked row settles the matter: with rows 3 and 4 locked, row 2 is the choice,
    // and if it is equipped or already tried, no lower gun is put in its place.
    if (row == EquippedRow(shelf) || (triedRows_ & (1u << row))) return false;
    if (!FindShownButton(world_, shelf.equip, row, at)) continue;
    triedRows_ |= 1u << row;
    Tap(frame, at, Pending::Equip, row, "equipped the " + shelf.Text(shelf.names, row));
    return true;
  }
  return false;
}

// Taps without checking the money. A refusal shows up later as an unchanged row, which
// ReportPurchase turns into "nothing bought".
bool MenuPilot::BuyForTheEquipped(engine::InputFrame& frame) {
  const Shelf shelf = ShelfAt(world_, shelf_);
  const int row = EquippedRow(shelf);
  if (row < 0) return false;
  const std::string name = shelf.Text(shelf.names, row);
  engine::Vec2 at;
  if (engine::SceneObject* upgrade = At(*shelf.upgrades, row); upgrade && CentreOf(*upgrade, at)) {
    // The level and price go into the text now, while the labels still show what they were before
    // the upgrade.
    Tap(frame, at, Pending::Purchase, row,
        "upgraded the " + name + " from " + shelf.Text(shelf.levels, row) + " for " +
            shelf.Text(shelf.upgradePrices, row));
    return true;
  }
  int owned = 0, required = 0;
  engine::Button* buy = At(*shelf.buyCard, row);
  // "3/5" leads to a card, while "5/5" or a label that is not two numbers ends the buying for this
  // row.
  if (!ReadCards(shelf.Text(shelf.cards, row), owned, required) || owned >= required || !buy ||
      !buy->IsInteractable() || !CentreOf(buy->gameObject(), at))
    return false;
  Tap(frame, at, Pending::Purchase, row,
      "bought a " + name + " card for " + shelf.Text(shelf.cardPrices, row));
  return true;
}

// Moves round the shelves 0, 1, 2, 0 and decides at each return to 0. If only the guns bought
// something, roundBought_ is true there and another round starts; if that one buys nothing, the
// pilot leaves. The flag is cleared at the wrap, so each round is judged alone.
void MenuPilot::NextShelf(bool bought) {
  roundBought_ = roundBought_ || bought;
  shelf_ = (shelf_ + 1) % kShelves;
  if (shelf_ != 0) return;
  if (!roundBought_) step_ = Step::LeaveArmory;
  roundBought_ = false;
}

void MenuPilot::Shop(engine::InputFrame& frame) {
  waiting_ = "the armory's rows";
  const Shelf shelf = ShelfAt(world_, shelf_);
  engine::Vec2 at;
  if (!shelf.Shown()) {
    // The tab is tapped with TapAt rather than Tap, so nothing is pending and no purchase is
    // reported. After the slide Shop runs again and normally finds the screen shown.
    if (shelf.Rows() > 0 && FindShownButton(world_, shelf.tab, at)) {
      waiting_ = "the armory's tab";
      TapAt(frame, at);
      WaitFor(kSlideSeconds, Step::Shop);
    } else {
      NextShelf(false);  // a screen the armory does not offer
    }
    return;
  }
  if (shelf_ == 0 && UnlockOrEquipAGun(frame)) return;
  // When a purchase was tapped the shelf does not move yet; Poll advances it after the report has
  // read the same row.
  if (!BuyForTheEquipped(frame)) NextShelf(false);
}

// The order of the checks gives an armory tap its rhythm: press in one poll, release in the next,
// report in the third, and a new decision only in the fourth.
void MenuPilot::Poll(engine::InputFrame& frame) {
  if (Tapping(frame)) return;
  if (pending_ != Pending::None) {
    // Copied because ReportPurchase resets pending_.
    const Pending kind = pending_;
    const bool done = ReportPurchase();
    // A purchase moves on to the next screen; an unlock or an equip stays for the gun's purchase.
    if (kind == Pending::Purchase) NextShelf(done);
    return;
  }
  engine::Vec2 at;
  switch (step_) {
    case Step::Settle: {
      // Zero means no wait is armed, which is the case only on the first poll of a visit. The time
      // runs on under the loading overlay, and both must be over before the next step.
      if (waitUntil_ == 0) WaitFor(kSlideSeconds, visitArmory_ ? Step::OpenArmory : Step::Play);
      const ServicesBootstrap* bootstrap = world_.FindFirstActive<ServicesBootstrap>();
      const engine::SceneObject* overlay = bootstrap ? bootstrap->loadingObject.Get() : nullptr;
      if (overlay && overlay->ActiveInHierarchy()) {
        waiting_ = "the loading overlay to clear";
        return;
      }
      if (world_.time().unscaledTime < waitUntil_) return;
      waitUntil_ = 0;
      step_ = afterWait_;
      return;
    }
    case Step::OpenArmory:
      waiting_ = "the armory button";
      // A button that is not there yet is no error: the step stays and looks again at the next
      // poll, while waiting_ says what is missing.
      if (FindShownButton(world_, "ArmorySelected", at)) {
        TapAt(frame, at);
        WaitFor(kSlideSeconds, Step::Shop);
      }
      return;
    case Step::Shop:
      Shop(frame);
      return;
    case Step::LeaveArmory:
      waiting_ = "the play panel's button";
      if (FindShownButton(world_, "PlaySelected", at)) {
        TapAt(frame, at);
        WaitFor(kSlideSeconds, Step::Play);
      }
      return;
    case Step::Play:
      waiting_ = "the play button";
      if (FindShownButton(world_, "LoadScene", at)) {
        TapAt(frame, at);
        step_ = Step::Loading;
      }
      return;
    // Sends no more touches, so the play button is pressed only once per visit.
    case Step::Loading:
      waiting_ = "the loading screen to open the play scene";
      return;
  }
}
