/*
 * Adapts the generic ArmoryScreen to special weapons. The public operations are thin names over
 * the base's indexed actions, and Describe binds the base's gun-named fields under special-weapon
 * names. In the other direction, the protected overrides tell the base where to find an item's
 * data, its saved progress, the equipped index and the card prices. The screen's own state, such
 * as shownIndex, lives in the base.
 */
#pragma once
// The special-weapon armory screen: three rows and the show-case, and its level rule.
#include "core/singleton.h"
#include "menus/armory_screen.h"

// Singleton is handed to ArmoryScreen as a template argument, which makes this class both an
// armory screen and a singleton through one chain of bases.
class SpecialWPUIUX : public ArmoryScreen<Singleton<SpecialWPUIUX>> {
 public:
  void BuyCard(int index) { BuyCardAt(index); }
  void UnlockSpecialWeapon(int index) { UnlockAt(index); }
  void EquipSpecialWeapon(int index) { EquipAt(index); }
  // Takes no index: it equips the item in the show-case, while the overload above equips the one
  // it is given.
  void EquipSpecialWeapon() { EquipShown(); }
  // Upgrades the item at shownIndex; the OutSide version below takes its index from the caller and
  // leaves the show-case out of it.
  void UpgradeSpecialWeapon() { UpgradeAt(shownIndex); }
  void UpgradeSpecialWeaponOutSide(int index) { UpgradeAt(index); }
  void ShowSpecialWeaponPannel(int index) { ShowPannelAt(index); }
  void CloseSpecialWeaponShowPannel() { CloseShowPannel(); }
  float GetSpecialWeaponDamage() const { return ShownDamage(); }
  float GetSpecialWeaponNextDamage() const { return ShownNextDamage(); }
  int temp_SpecialWP_Index() const { return shownIndex; }

  // The level rule: every item whose unlock level has been reached is unlocked.
  void CheckUnlockGun();

  void OnStart() override;

  // Many bound names differ from the member they reach: "specialWP_Name_Txt", for example, fills
  // the inherited gunName_Txt. Change a string only together with whatever binds to it.
  template <class B>
  static void Describe(B& b) {
    b.Field("specialWP_Name_Txt", &SpecialWPUIUX::gunName_Txt);
    b.Field("specialWP_Level_Txt", &SpecialWPUIUX::gunLevel_Txt);
    b.Field("specialWP_Card_Txt", &SpecialWPUIUX::gunCard_Txt);
    b.Field("inventory_SpecialWP_Card_Txt", &SpecialWPUIUX::inventoryCard_Txt);
    b.Field("specialWP_Unlock_Btt", &SpecialWPUIUX::Unlock_Btt);
    b.Field("specialWP_BuyCard_Btt", &SpecialWPUIUX::BuyCard_Btt);
    b.Field("show_SpecialWP_Pannel_Btt", &SpecialWPUIUX::showGunPannel_Btt);
    b.Field("specialWeaponShowPannel", &SpecialWPUIUX::gunShowPannel);
    b.Field("specialWP_Name_ShowCase_Txt", &SpecialWPUIUX::gunName_ShowCase_Txt);
    b.Field("specialWP_Level_ShowCase_Txt", &SpecialWPUIUX::gunLevel_ShowCase_Txt);
    b.Field("specialWP_Damage_ShowCase_Txt", &SpecialWPUIUX::gunDamage_ShowCase_Txt);
    b.Field("specialWP_gunNextDamage_ShowCase_Txt", &SpecialWPUIUX::gunNextDamage_ShowCase_Txt);
    b.Field("specialWP_Equip_Btt", &SpecialWPUIUX::equip_Btt);
    b.Field("specialWP_equipped_Btt", &SpecialWPUIUX::equipped_Btt);
    b.Field("specialWP_Upgrade_Btt", &SpecialWPUIUX::upgrade_Btt);
    b.Field("gun_Images", &SpecialWPUIUX::gun_Images);
    b.Field("iconBehind_Img", &SpecialWPUIUX::iconBehind_Img);
    b.Field("LockImage", &SpecialWPUIUX::LockImage);
    b.Field("CardLockImage", &SpecialWPUIUX::CardLockImage);
    b.Field("CardImages", &SpecialWPUIUX::CardImages);
    b.Field("cardPrices", &SpecialWPUIUX::cardPrices);
    b.Field("moneyRequireToUpgrade_Txt", &SpecialWPUIUX::moneyRequireToUpgrade_Txt);
    b.Field("levelRequireToUnlock_Txt", &SpecialWPUIUX::levelRequireToUnlock_Txt);
    b.Field("lockPannel", &SpecialWPUIUX::lockPannel);
    b.Field("UnlockGun_Pannel", &SpecialWPUIUX::UnlockGun_Pannel);
    b.Field("equipped_Image", &SpecialWPUIUX::equipped_Image);
    b.Field("upgrade_Icon", &SpecialWPUIUX::upgrade_Icon);
    b.Field("upgrade_OutSide_Button", &SpecialWPUIUX::upgrade_OutSide_Button);
    b.Field("gunShowCase_Img", &SpecialWPUIUX::gunShowCase_Img);
    b.Field("equip_Txt", &SpecialWPUIUX::equip_Txt);
    b.Field("upgradePrice_Txt", &SpecialWPUIUX::upgradePrice_Txt);
    b.Field("curve", &SpecialWPUIUX::curve);
    b.Field("iconUnlocked", &SpecialWPUIUX::iconUnlocked);
    b.Operation("BuyCard", &SpecialWPUIUX::BuyCard);
    b.Operation("UnlockSpecialWeapon", &SpecialWPUIUX::UnlockSpecialWeapon);
    // The name is overloaded, so its address alone would be ambiguous; the casts pick the int
    // version here and the parameterless one next.
    b.Operation("EquipSpecialWeapon",
                static_cast<void (SpecialWPUIUX::*)(int)>(&SpecialWPUIUX::EquipSpecialWeapon));
    b.Operation("EquipSpecialWeapon",
                static_cast<void (SpecialWPUIUX::*)()>(&SpecialWPUIUX::EquipSpecialWeapon));
    b.Operation("UpgradeSpecialWeapon", &SpecialWPUIUX::UpgradeSpecialWeapon);
    b.Operation("UpgradeSpecialWeaponOutSide", &SpecialWPUIUX::UpgradeSpecialWeaponOutSide);
    b.Operation("ShowSpecialWeaponPannel", &SpecialWPUIUX::ShowSpecialWeaponPannel);
    b.Operation("CloseSpecialWeaponShowPannel", &SpecialWPUIUX::CloseSpecialWeaponShowPannel);
    b.Operation("UpdateUI", &SpecialWPUIUX::UpdateUI);
  }

 protected:
  // Each step costs a tenth more: 500, then 500 × 1.1 = 550, then 550 × 1.1 = 605. Ids other than
  // 1 and 2 get 500, out-of-range ones included.
  float CardPriceOf(int id) const override { return id == 1 ? 550.0f : id == 2 ? 605.0f : 500.0f; }
  ArmoryItem Item(int id) const override;
  // Returns a reference, so what the base writes through it lands in the record's own entry for
  // `id`.
  ItemUserData& Progress(GunSaveClass& record, int id) const override {
    return record.GetSpecialWeaponUserData(id);
  }
  // Also a reference: assigning to it changes the equipped special weapon in the record passed in.
  int& Equipped(GunSaveClass& record) const override { return record.currentSpecialWeaponEquipped; }
  // The size of the save component's special-weapon list, or 0 without a save component.
  int HolderCount() const override;
  const ArmoryStyle& Style() const override;
  const char* ScreenName() const override { return "SpecialWPUIUX"; }
};
