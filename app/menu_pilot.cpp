#include "app/menu_pilot.h"

#include <cstdio>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "menus/gun_ui_ux.h"
#include "services/services_bootstrap.h"

namespace {

constexpr double kSlideSeconds = 0.6;  // the longest menu slide, with a little to spare

bool CentreOf(const engine::SceneObject& object, engine::Vec2& at) {
  const auto* rect = object.GetComponent<engine::RectTransform>();
  if (!rect || !object.ActiveInHierarchy()) return false;
  const engine::ScreenRect r = rect->GetScreenRect();
  at = (r.min + r.max) * 0.5f;
  return true;
}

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
  return std::sscanf(label.c_str(), "%d/%d", &owned, &required) == 2;
}

}  // namespace

void MenuPilot::NewVisit(bool visitArmory) {
  visitArmory_ = visitArmory;
  step_ = Step::Settle;
  waitUntil_ = 0;
  fingerDown_ = false;
  pending_.clear();
  waiting_ = "the map";
}

void MenuPilot::WaitFor(double seconds, Step next) {
  waitUntil_ = world_.time().unscaledTime + seconds;
  afterWait_ = next;
  step_ = Step::Settle;
}

void MenuPilot::TapAt(engine::InputFrame& frame, engine::Vec2 at) {
  engine::Touch touch;
  touch.fingerId = 0;
  touch.position = at;
  touch.phase = engine::TouchPhase::Began;
  frame.touches.push_back(touch);
  fingerAt_ = at;
  fingerDown_ = true;
}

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

bool FindShownButton(const engine::World& world, const char* operation, engine::Vec2& at) {
  bool found = false;
  world.VisitActive([&](engine::Component* c) {
    auto* button = dynamic_cast<engine::Button*>(c);
    if (!button || !button->IsInteractable()) return false;
    for (const auto& binding : button->onClick)
      if (binding.operation == operation && CentreOf(button->gameObject(), at)) return found = true;
    return false;
  });
  return found;
}

void MenuPilot::ReportPurchase() {
  if (pending_.empty()) return;
  GunUIUX* guns = world_.FindFirstActive<GunUIUX>();
  const std::string level = guns ? TextOf(At(guns->gunLevel_Txt, pendingRow_)) : "";
  const std::string cards = guns ? TextOf(At(guns->gunCard_Txt, pendingRow_)) : "";
  const std::string money = guns ? TextOf(guns->currentMoney_Txt.Get()) : "";
  const bool paid = money != moneyBefore_;
  if (!paid) {
    // The screen refused (an upgrade past the highest level): nothing was bought.
    pending_.clear();
    return;
  }
  std::printf("armory: %s (now %s, cards %s, money %s)\n", pending_.c_str(), level.c_str(), cards.c_str(),
              money.c_str());
  std::fflush(stdout);
  pending_.clear();
  ++purchases_;
}

bool MenuPilot::BuyForTheEquippedGun(engine::InputFrame& frame) {
  GunUIUX* guns = world_.FindFirstActive<GunUIUX>();
  if (!guns) return false;
  // The equipped row is the one with the equipped marker.
  int row = -1;
  for (int i = 0; i < static_cast<int>(guns->equipped_Image.size()); ++i)
    if (engine::SceneObject* marker = At(guns->equipped_Image, i); marker && marker->ActiveInHierarchy())
      row = i;
  if (row < 0) return false;
  const std::string name = TextOf(At(guns->gunName_Txt, row));
  engine::Vec2 at;
  if (engine::SceneObject* upgrade = At(guns->upgrade_OutSide_Button, row);
      upgrade && CentreOf(*upgrade, at)) {
    pending_ = "upgraded the " + name + " from " + TextOf(At(guns->gunLevel_Txt, row)) + " for " +
               TextOf(At(guns->moneyRequireToUpgrade_Txt, row));
  } else {
    int owned = 0, required = 0;
    engine::Button* buy = At(guns->BuyCard_Btt, row);
    if (!ReadCards(TextOf(At(guns->gunCard_Txt, row)), owned, required) || owned >= required || !buy ||
        !buy->IsInteractable() || !CentreOf(buy->gameObject(), at))
      return false;
    pending_ = "bought a " + name + " card for " + TextOf(At(guns->cardPrices, row));
  }
  pendingRow_ = row;
  moneyBefore_ = TextOf(guns->currentMoney_Txt.Get());
  TapAt(frame, at);
  return true;
}

void MenuPilot::Poll(engine::InputFrame& frame) {
  if (Tapping(frame)) return;
  ReportPurchase();
  engine::Vec2 at;
  switch (step_) {
    case Step::Settle: {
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
      if (FindShownButton(world_, "ArmorySelected", at)) {
        TapAt(frame, at);
        WaitFor(kSlideSeconds, Step::Shop);
      }
      return;
    case Step::Shop:
      waiting_ = "the armory's rows";
      if (!BuyForTheEquippedGun(frame)) step_ = Step::LeaveArmory;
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
    case Step::Loading:
      waiting_ = "the loading screen to open the play scene";
      return;
  }
}
