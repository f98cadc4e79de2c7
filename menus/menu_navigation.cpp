/*
 * Moves the menu between panels by activating the chosen scene objects and deactivating their
 * siblings. The bottom bar lists each object by name, while both tab classes pass an index to
 * their own Open, which looks the panel up in a local table. The bar and the armory tabs then
 * slide the new content in through PopUpUI; the card tabs switch without a slide. An empty
 * reference is skipped, so the remaining panels still switch.
 */
#include "menus/menu_navigation.h"

#include "engine/tween/tween.h"
#include "menus/pop_up_ui.h"

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool on) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(on);
}
// Null for an empty reference or an object without a rect; the slides then log a warning and move
// nothing.
engine::RectTransform* RectOf(const engine::Ref<engine::SceneObject>& object) {
  engine::SceneObject* o = object.Get();
  return o ? o->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

void UIButtonNavigation::OnWake() {
  PlaySelected();
}

void UIButtonNavigation::PlaySelected() {
  Show(play_UI, true);
  Show(map3D_Pannel, true);
  Show(armory_UI, false);
  Show(shop_UI, false);
  Show(shop_Pannel, false);
  Show(weapon_Pannel, false);
  PopUpUI::PopUpUIEffectUpDown(RectOf(play_UI), play_UI.Get(), 0.5f, 0);
}

void UIButtonNavigation::ArmorySelected() {
  // Handlers run before any panel is switched, and the flag is left as it is here.
  if (isGunUnlocked && onArmoryClicked.HasHandlers()) onArmoryClicked.Raise(this, gunIndex);
  Show(armory_UI, true);
  Show(weapon_Pannel, true);
  Show(play_UI, false);
  Show(shop_UI, false);
  Show(map3D_Pannel, false);
  Show(shop_Pannel, false);
  // Only the sign of the last argument counts: -100 enters from the left, the shop's 100 from the
  // right.
  PopUpUI::PopUpUIEffectLeftRight(RectOf(armory_UI), armory_UI.Get(), 0.15f, -100);
}

void UIButtonNavigation::ShopSelected() {
  // Off, then on, so a shop that is already open is activated afresh.
  Show(shop_UI, false);
  Show(shop_UI, true);
  Show(shop_Pannel, true);
  Show(play_UI, false);
  Show(armory_UI, false);
  Show(map3D_Pannel, false);
  Show(weapon_Pannel, false);
  PopUpUI::PopUpUIEffectLeftRight(RectOf(shop_UI), shop_UI.Get(), 0.15f, 100);
}

void UIButtonNavigation::OnDestroy() {
  for (const auto* panel : {&play_UI, &armory_UI, &shop_UI})
    if (engine::SceneObject* o = panel->Get()) engine::Tweens::KillAll(o, false, true);
}

void WeaponCategoryNavigation::MainWeaponUpgradeOpen() {
  Open(0);
}
void WeaponCategoryNavigation::SpecialWeaponUpgradeOpen() {
  Open(1);
}
void WeaponCategoryNavigation::TroopUpgradeOpen() {
  Open(2);
}

// `group` must be 0 to 2: it indexes both tables unchecked, and their rows must keep the same
// order. Open(1) shows the special-weapon group, hides groups 0 and 2 and slides
// specialWeapon_Scroll_Rect up over 0.1 s.
void WeaponCategoryNavigation::Open(int group) {
  const engine::Ref<engine::SceneObject>* groups[] = {&mainWeapon_Group_Pannel, &specialWeapon_Group_Pannel,
                                                      &troopAssist_Group_Pannel};
  const engine::Ref<engine::RectTransform>* lists[] = {&mainWeapon_Scroll_Rect, &specialWeapon_Scroll_Rect,
                                                       &troopAssist_Scroll_Rect};
  Show(*groups[group], true);
  for (int other = 0; other < 3; ++other)
    if (other != group) Show(*groups[other], false);
  engine::RectTransform* list = lists[group]->Get();
  PopUpUI::PopUpUIEffectUpDown(list, list ? &list->gameObject() : nullptr, 0.1f, 0);
}

// `panel` must be 0 to 2 here too.
void CardShopNavigation::Open(int panel) {
  const engine::Ref<engine::SceneObject>* panels[] = {&mainWeapon_Card_Pannel, &specialWeapon_Card_Pannel,
                                                      &troopAssist_Card_Pannel};
  Show(*panels[panel], true);
  for (int other = 0; other < 3; ++other)
    if (other != panel) Show(*panels[other], false);
}

OUTPOST_REGISTER_COMPONENT(UIButtonNavigation);
OUTPOST_REGISTER_COMPONENT(WeaponCategoryNavigation);
OUTPOST_REGISTER_COMPONENT(CardShopNavigation);
