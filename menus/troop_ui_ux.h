/*
 * Fits a shared armory screen to troops. Button handlers arrive under troop-specific names and are
 * forwarded to operations inherited from ArmoryScreen, with either an explicit row index or the
 * row in the show-case. The protected overrides supply the data side: card price, item
 * description, saved progress, equipped slot and style. Describe ties the string names of fields
 * and operations to the inherited members, so the gun-named widgets serve troops here.
 */
#pragma once
// The troop armory screen: three rows and the show-case, and its level rule.
#include "core/singleton.h"
#include "menus/armory_screen.h"

// The class declares no data of its own. Every field bound in Describe, and shownIndex, is
// inherited, so a change to a base member affects this screen too.
class TroopUIUX : public ArmoryScreen<Singleton<TroopUIUX>> {
 public:
  void BuyCard(int index) { BuyCardAt(index); }
  void UnlockTroop(int index) { UnlockAt(index); }
  void EquipTroop(int index) { EquipAt(index); }
  // Acts on the row in the show-case, while the overload above takes the row from its caller.
  // Having two overloads is why Describe has to cast them.
  void EquipTroop() { EquipShown(); }
  // Same operation as UpgradeTroopOutside, but aimed at the show-case row: with shownIndex at 2
  // both end in UpgradeAt(2).
  void UpgradeTroop() { UpgradeAt(shownIndex); }
  void UpgradeTroopOutside(int index) { UpgradeAt(index); }
  void ShowTroopPannel(int index) { ShowPannelAt(index); }
  void CloseTroopShowPannel() { CloseShowPannel(); }
  float GetTroopDamage() const { return ShownDamage(); }
  float GetTroopNextDamage() const { return ShownNextDamage(); }
  int temp_Troop_Index() const { return shownIndex; }

  // The level rule: every item whose unlock level has been reached is unlocked.
  void CheckGunUnlock();

  void OnStart() override;

  template <class B>
  static void Describe(B& b) {
    // The string is the outside name and the pointer is the inherited member. They differ for the
    // troop-specific entries, so renaming a member must leave its string alone.
    b.Field("troop_Name_Txt", &TroopUIUX::gunName_Txt);
    b.Field("troop_Level_Txt", &TroopUIUX::gunLevel_Txt);
    b.Field("troop_Card_Txt", &TroopUIUX::gunCard_Txt);
    b.Field("inventory_Troop_Card_Txt", &TroopUIUX::inventoryCard_Txt);
    b.Field("troop_Unlock_Btt", &TroopUIUX::Unlock_Btt);
    b.Field("troop_BuyCard_Btt", &TroopUIUX::BuyCard_Btt);
    b.Field("show_Troop_Pannel_Btt", &TroopUIUX::showGunPannel_Btt);
    b.Field("troopShowPannel", &TroopUIUX::gunShowPannel);
    b.Field("troop_Name_ShowCase_Txt", &TroopUIUX::gunName_ShowCase_Txt);
    b.Field("troop_Level_ShowCase_Txt", &TroopUIUX::gunLevel_ShowCase_Txt);
    b.Field("troop_Damage_ShowCase_Txt", &TroopUIUX::gunDamage_ShowCase_Txt);
    b.Field("troop_NextDamage_ShowCase_Txt", &TroopUIUX::gunNextDamage_ShowCase_Txt);
    b.Field("troop_Equip_Btt", &TroopUIUX::equip_Btt);
    b.Field("troop_Equipped_Btt", &TroopUIUX::equipped_Btt);
    b.Field("troop_Upgrade_Btt", &TroopUIUX::upgrade_Btt);
    b.Field("gun_Images", &TroopUIUX::gun_Images);
    b.Field("iconBehind_Img", &TroopUIUX::iconBehind_Img);
    b.Field("LockImage", &TroopUIUX::LockImage);
    b.Field("CardLockImage", &TroopUIUX::CardLockImage);
    b.Field("CardImages", &TroopUIUX::CardImages);
    b.Field("cardPrices", &TroopUIUX::cardPrices);
    b.Field("moneyRequireToUpgrade_Txt", &TroopUIUX::moneyRequireToUpgrade_Txt);
    b.Field("levelRequireToUnlock_Txt", &TroopUIUX::levelRequireToUnlock_Txt);
    b.Field("lockPannel", &TroopUIUX::lockPannel);
    b.Field("UnlockGun_Pannel", &TroopUIUX::UnlockGun_Pannel);
    b.Field("equipped_Image", &TroopUIUX::equipped_Image);
    b.Field("upgrade_Icon", &TroopUIUX::upgrade_Icon);
    b.Field("upgrade_OutSide_Button", &TroopUIUX::upgrade_OutSide_Button);
    b.Field("gunShowCase_Img", &TroopUIUX::gunShowCase_Img);
    b.Field("equip_Txt", &TroopUIUX::equip_Txt);
    b.Field("upgradePrice_Txt", &TroopUIUX::upgradePrice_Txt);
    b.Field("curve", &TroopUIUX::curve);
    b.Field("iconUnlocked", &TroopUIUX::iconUnlocked);
    b.Operation("BuyCard", &TroopUIUX::BuyCard);
    b.Operation("UnlockTroop", &TroopUIUX::UnlockTroop);
    // The cast picks one overload, because a bare &TroopUIUX::EquipTroop would be ambiguous. Both
    // are registered under the same name and differ only in whether they take an index.
    b.Operation("EquipTroop", static_cast<void (TroopUIUX::*)(int)>(&TroopUIUX::EquipTroop));
    b.Operation("EquipTroop", static_cast<void (TroopUIUX::*)()>(&TroopUIUX::EquipTroop));
    b.Operation("UpgradeTroop", &TroopUIUX::UpgradeTroop);
    b.Operation("UpgradeTroopOutside", &TroopUIUX::UpgradeTroopOutside);
    b.Operation("ShowTroopPannel", &TroopUIUX::ShowTroopPannel);
    b.Operation("CloseTroopShowPannel", &TroopUIUX::CloseTroopShowPannel);
    b.Operation("UpdateUI", &TroopUIUX::UpdateUI);
  }

 protected:
  // Id 1 costs 550 and id 2 costs 605; any other id, 0 included, falls through to 500.
  float CardPriceOf(int id) const override { return id == 1 ? 550.0f : id == 2 ? 605.0f : 500.0f; }
  ArmoryItem Item(int id) const override;
  // Returns a reference, so what is written through it lands in the stored progress and not in a
  // copy.
  ItemUserData& Progress(GunSaveClass& record, int id) const override { return record.GetTroopUserData(id); }
  // Assigning through this reference changes the equipped troop inside the record passed in, so it
  // must not be kept longer than that record.
  int& Equipped(GunSaveClass& record) const override { return record.currentTroopEquipped; }
  int HolderCount() const override;
  const ArmoryStyle& Style() const override;
  const char* ScreenName() const override { return "TroopUIUX"; }
};
