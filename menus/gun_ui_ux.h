/*
 * Binds the shared armory screen to guns on a plain component. The public methods forward this
 * screen's operation names to the protected operations of the base, which in turn calls the
 * overrides below for prices, item data, saved progress and the equipped id. Describe publishes
 * the fields and operations by name, so the strings there are part of the interface.
 */
#pragma once
// The main-gun armory screen: six rows and the show-case, the level rule that unlocks the gun of
// the current level, the player level label and the one-time unlock animation.
#include "menus/armory_screen.h"

class UIButtonNavigation;

class GunUIUX : public ArmoryScreen<engine::Component> {
 public:
  // Written by CheckLevelUp, and once more by the OnUpdate that follows a level-up.
  engine::Ref<engine::Text> player_Level_Txt;
  engine::Ref<engine::Text> currentMoney_Txt;

  // Row buttons pass the row's id.
  void BuyCard(int index) { BuyCardAt(index); }
  void UnlockGun(int index) { UnlockAt(index); }
  void EquipGun(int index) { EquipAt(index); }
  void ShowGunPannel(int index) { ShowPannelAt(index); }
  // Takes the gun from the row pressed, where UpgradeGun takes the one on the show-case; both end
  // in UpgradeAt.
  void UpgradeGunOutSide(int index) { UpgradeAt(index); }
  // Show-case buttons.
  void EquipGun() { EquipShown(); }
  void UpgradeGun() { UpgradeAt(temp_GunIndex()); }
  void CloseGunShowPannel() { CloseShowPannel(); }

  float GetGunDamage() const { return ShownDamage(); }
  float GetGunNextDamage() const { return ShownNextDamage(); }
  // The base starts shownIndex at 0, so before another gun has been shown this is gun 0.
  int temp_GunIndex() const { return shownIndex; }

  // The level rule and the level-up label, before the first frame.
  void CheckLevelUp();
  // Added to the navigation's armory event: plays once, then unsubscribes.
  void AnimateUnlockedGun(UIButtonNavigation* ui, int index);

  void OnStart() override;
  // Returns at once unless CheckLevelUp has set levelUp; otherwise it writes levelUnlocked to the
  // label and clears the flag, so the label is rewritten once and not every frame.
  void OnUpdate() override;

  template <class B>
  static void Describe(B& b) {
    b.Field("gunName_Txt", &GunUIUX::gunName_Txt).Field("gunLevel_Txt", &GunUIUX::gunLevel_Txt);
    b.Field("gunCard_Txt", &GunUIUX::gunCard_Txt).Field("inventoryCard_Txt", &GunUIUX::inventoryCard_Txt);
    b.Field("cardPrices", &GunUIUX::cardPrices)
        .Field("moneyRequireToUpgrade_Txt", &GunUIUX::moneyRequireToUpgrade_Txt);
    b.Field("levelRequireToUnlock_Txt", &GunUIUX::levelRequireToUnlock_Txt);
    b.Field("gun_Images", &GunUIUX::gun_Images).Field("iconBehind_Img", &GunUIUX::iconBehind_Img);
    b.Field("LockImage", &GunUIUX::LockImage).Field("CardLockImage", &GunUIUX::CardLockImage);
    b.Field("CardImages", &GunUIUX::CardImages).Field("lockPannel", &GunUIUX::lockPannel);
    b.Field("UnlockGun_Pannel", &GunUIUX::UnlockGun_Pannel).Field("equipped_Image", &GunUIUX::equipped_Image);
    b.Field("upgrade_Icon", &GunUIUX::upgrade_Icon)
        .Field("upgrade_OutSide_Button", &GunUIUX::upgrade_OutSide_Button);
    b.Field("Unlock_Btt", &GunUIUX::Unlock_Btt).Field("BuyCard_Btt", &GunUIUX::BuyCard_Btt);
    b.Field("showGunPannel_Btt", &GunUIUX::showGunPannel_Btt);
    b.Field("gunShowPannel", &GunUIUX::gunShowPannel).Field("gunShowCase_Img", &GunUIUX::gunShowCase_Img);
    b.Field("gunName_ShowCase_Txt", &GunUIUX::gunName_ShowCase_Txt);
    b.Field("gunLevel_ShowCase_Txt", &GunUIUX::gunLevel_ShowCase_Txt);
    b.Field("gunDamage_ShowCase_Txt", &GunUIUX::gunDamage_ShowCase_Txt);
    b.Field("gunNextDamage_ShowCase_Txt", &GunUIUX::gunNextDamage_ShowCase_Txt);
    b.Field("equip_Txt", &GunUIUX::equip_Txt).Field("upgradePrice_Txt", &GunUIUX::upgradePrice_Txt);
    b.Field("equip_Btt", &GunUIUX::equip_Btt).Field("equipped_Btt", &GunUIUX::equipped_Btt);
    b.Field("upgrade_Btt", &GunUIUX::upgrade_Btt);
    // The published name differs from the member's: the base calls it iconUnlocked for all the
    // screens, so renaming the member must leave this string alone.
    b.Field("iconUnlocked_Armory_Navigation", &GunUIUX::iconUnlocked).Field("curve", &GunUIUX::curve);
    b.Field("player_Level_Txt", &GunUIUX::player_Level_Txt)
        .Field("currentMoney_Txt", &GunUIUX::currentMoney_Txt);
    b.Operation("BuyCard", &GunUIUX::BuyCard);
    b.Operation("UnlockGun", &GunUIUX::UnlockGun);
    // EquipGun is overloaded, so each registration needs a cast to pick its version; a bare member
    // pointer would be ambiguous. Both share one name: the int form equips a row's gun, the form
    // without arguments the one on the show-case.
    b.Operation("EquipGun", static_cast<void (GunUIUX::*)(int)>(&GunUIUX::EquipGun));
    b.Operation("EquipGun", static_cast<void (GunUIUX::*)()>(&GunUIUX::EquipGun));
    b.Operation("ShowGunPannel", &GunUIUX::ShowGunPannel);
    b.Operation("UpgradeGunOutSide", &GunUIUX::UpgradeGunOutSide);
    b.Operation("UpgradeGun", &GunUIUX::UpgradeGun);
    b.Operation("CloseGunShowPannel", &GunUIUX::CloseGunShowPannel);
    b.Operation("UpdateUI", &GunUIUX::UpdateUI);
  }

 protected:
  float CardPriceOf(int id) const override;
  ArmoryItem Item(int id) const override;
  // Hands out a reference into the record, so what the base writes through it changes the live
  // progress; storing it still takes a save.
  ItemUserData& Progress(GunSaveClass& record, int id) const override { return record.GetGunUserData(id); }
  // Also a reference: assigning an id to it changes the equipped gun in the record.
  int& Equipped(GunSaveClass& record) const override { return record.currentGunEquipped; }
  int HolderCount() const override;
  const ArmoryStyle& Style() const override;
  const char* ScreenName() const override { return "GunUIUX"; }
  // The base's version does nothing, so only a screen with a money label needs this override.
  void WriteMoneyLabel(const GunSaveClass& record) override;

 private:
  // True from CheckLevelUp until the next OnUpdate. With levelUnlocked at 5, the label reads 4
  // while this is set and 5 afterwards.
  bool levelUp = false;
  // Null when the scene has no navigation; the level rule still unlocks guns then, but their index
  // is passed to no one.
  engine::Ref<UIButtonNavigation> uiButtonNavigation;
};
