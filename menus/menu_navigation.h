/*
 * Declares three components built on one pattern: public operations, bound by name in Describe,
 * each show one choice and hide its alternatives. The bottom bar is a singleton and spells out its
 * panels in each operation; the two tab components send theirs through a private Open(int). Each
 * component also makes a first choice when it wakes, so the active states the objects start with
 * don't decide what is shown.
 */
#pragma once
// The menu's navigation: the bottom bar between the play, armory and shop panels, the armory's
// category tabs and the shop's card tabs.
#include "core/singleton.h"
#include "engine/core/event.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

// Each of the three operations sets all six objects below, so the result doesn't depend on which
// panel was open before. An object added to the bar has to be set in all three.
class UIButtonNavigation : public Singleton<UIButtonNavigation> {
 public:
  // Set by the gun armory when its level rule unlocked a gun in this visit of the menu.
  bool isGunUnlocked = false;
  // Passed to the onArmoryClicked handlers; it counts only while isGunUnlocked is true.
  int gunIndex = 0;
  // Raised by ArmorySelected while a gun unlocked in this visit waits for its animation.
  engine::Event<UIButtonNavigation*, int> onArmoryClicked;

  engine::Ref<engine::SceneObject> play_UI, armory_UI, shop_UI;
  // Companions of the panels above, switched together with them: map3D_Pannel with play_UI,
  // weapon_Pannel with armory_UI, shop_Pannel with shop_UI.
  engine::Ref<engine::SceneObject> map3D_Pannel, weapon_Pannel, shop_Pannel;

  void PlaySelected();
  void ArmorySelected();
  void ShopSelected();

  // Registered by look-up only: the menu opens on the play panel when this wakes.
  void OnWake() override;
  // Kills the tweens on the three sliding panels.
  void OnDestroy() override;

  template <class B>
  static void Describe(B& b) {
    b.Field("play_UI", &UIButtonNavigation::play_UI).Field("armory_UI", &UIButtonNavigation::armory_UI);
    b.Field("shop_UI", &UIButtonNavigation::shop_UI).Field("map3D_Pannel", &UIButtonNavigation::map3D_Pannel);
    b.Field("weapon_Pannel", &UIButtonNavigation::weapon_Pannel);
    b.Field("shop_Pannel", &UIButtonNavigation::shop_Pannel);
    b.Operation("PlaySelected", &UIButtonNavigation::PlaySelected);
    b.Operation("ArmorySelected", &UIButtonNavigation::ArmorySelected);
    b.Operation("ShopSelected", &UIButtonNavigation::ShopSelected);
  }
};

// The armory's tabs: one group is active at a time, and its list slides in on every opening,
// including the first one on waking.
class WeaponCategoryNavigation : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> mainWeapon_Group_Pannel, specialWeapon_Group_Pannel,
      troopAssist_Group_Pannel;
  // The lists that slide, one for each group above and in the same order; the group panels
  // themselves stay in place.
  engine::Ref<engine::RectTransform> mainWeapon_Scroll_Rect, specialWeapon_Scroll_Rect,
      troopAssist_Scroll_Rect;
  engine::Ref<engine::Button> mainWeapon_Btt, specialWeapon_Btt, troopAssist_Btt;

  void MainWeaponUpgradeOpen();
  void SpecialWeaponUpgradeOpen();
  void TroopUpgradeOpen();

  void OnWake() override { MainWeaponUpgradeOpen(); }

  template <class B>
  static void Describe(B& b) {
    b.Field("mainWeapon_Group_Pannel", &WeaponCategoryNavigation::mainWeapon_Group_Pannel);
    b.Field("specialWeapon_Group_Pannel", &WeaponCategoryNavigation::specialWeapon_Group_Pannel);
    b.Field("troopAssist_Group_Pannel", &WeaponCategoryNavigation::troopAssist_Group_Pannel);
    b.Field("mainWeapon_Scroll_Rect", &WeaponCategoryNavigation::mainWeapon_Scroll_Rect);
    b.Field("specialWeapon_Scroll_Rect", &WeaponCategoryNavigation::specialWeapon_Scroll_Rect);
    b.Field("troopAssist_Scroll_Rect", &WeaponCategoryNavigation::troopAssist_Scroll_Rect);
    b.Field("mainWeapon_Btt", &WeaponCategoryNavigation::mainWeapon_Btt);
    b.Field("specialWeapon_Btt", &WeaponCategoryNavigation::specialWeapon_Btt);
    b.Field("troopAssist_Btt", &WeaponCategoryNavigation::troopAssist_Btt);
    b.Operation("MainWeaponUpgradeOpen", &WeaponCategoryNavigation::MainWeaponUpgradeOpen);
    b.Operation("SpecialWeaponUpgradeOpen", &WeaponCategoryNavigation::SpecialWeaponUpgradeOpen);
    b.Operation("TroopUpgradeOpen", &WeaponCategoryNavigation::TroopUpgradeOpen);
  }

 private:
  // Shared by the three operations: 0 is the main weapons, 1 the special weapons, 2 the troops.
  void Open(int group);
};

// The shop's tabs, with the same 0, 1, 2 order as the armory's but no list to slide.
class CardShopNavigation : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> mainWeapon_Card_Pannel, specialWeapon_Card_Pannel, troopAssist_Card_Pannel;
  engine::Ref<engine::Button> mainWeapon_Card_Btt, specialWeapon_Card_Btt, troopAssist_Card_Btt;

  void MainWeaponCardOpen() { Open(0); }
  void SpecialWeaponCardOpen() { Open(1); }
  void TroopCardOpen() { Open(2); }

  // Starts on the main-weapon cards, whatever the panels' active states were.
  void OnWake() override { MainWeaponCardOpen(); }

  template <class B>
  static void Describe(B& b) {
    b.Field("mainWeapon_Card_Pannel", &CardShopNavigation::mainWeapon_Card_Pannel);
    b.Field("specialWeapon_Card_Pannel", &CardShopNavigation::specialWeapon_Card_Pannel);
    b.Field("troopAssist_Card_Pannel", &CardShopNavigation::troopAssist_Card_Pannel);
    b.Field("mainWeapon_Card_Btt", &CardShopNavigation::mainWeapon_Card_Btt);
    b.Field("specialWeapon_Card_Btt", &CardShopNavigation::specialWeapon_Card_Btt);
    b.Field("troopAssist_Card_Btt", &CardShopNavigation::troopAssist_Card_Btt);
    b.Operation("MainWeaponCardOpen", &CardShopNavigation::MainWeaponCardOpen);
    b.Operation("SpecialWeaponCardOpen", &CardShopNavigation::SpecialWeaponCardOpen);
    b.Operation("TroopCardOpen", &CardShopNavigation::TroopCardOpen);
  }

 private:
  void Open(int panel);
};
