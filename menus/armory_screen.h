#pragma once
// What the three armory screens share: the armory rules (cards required, card prices, upgrade
// price and damage growth, spending checks, the level cap), the row and show-case refreshes and
// the operations behind the rows and the show-case. Each screen is this class on its own base
// (a plain component, or its own Singleton) and names the controls in content with its own
// field names; the members here carry the gun screen's names.
#include <string>
#include <vector>

#include "core/gun_save_class.h"
#include "core/save_and_load.h"
#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace armory {

// Cards needed to upgrade from `level`: 3 at level 1, then 5 per level minus 5.
int CardsRequired(int level);
// base × factor^(level − 1), in single precision.
float Grown(float base, float factor, int exponent);
inline float UpgradePrice(float base, int level) {
  return Grown(base, 1.1f, level - 1);
}
inline float Damage(float base, int level) {
  return Grown(base, 1.02f, level - 1);
}

}  // namespace armory

// The designer's numbers of one item, as the armory reads them from its data asset.
struct ArmoryItem {
  bool present = false;  // false when the holder or its data asset is missing
  std::string name;
  int maxLevel = 0;
  float baseDamage = 0;
  float levelUnlock = 0;
  float baseUpgradePrice = 0;
};

// How one screen differs from the others in its refreshes.
struct ArmoryStyle {
  const char* lockedShowCaseLevel;    // "LEVEL ?"
  const char* unlockedShowCaseLevel;  // "LEVEL " + level
  bool pulseWhenAffordable;           // else the price pulses when the money falls short
  bool picturesEnabledBeforeBranch;   // the picture and backdrop are enabled before the locked test
  bool lockedRowClearsName;           // else a locked row clears its level label
};

template <class Base>
class ArmoryScreen : public Base {
 public:
  // Row controls: element i belongs to the item with id i; the name labels give the row count.
  std::vector<engine::Ref<engine::Text>> gunName_Txt, gunLevel_Txt, gunCard_Txt, inventoryCard_Txt,
      cardPrices, moneyRequireToUpgrade_Txt, levelRequireToUnlock_Txt;
  std::vector<engine::Ref<engine::Image>> gun_Images, iconBehind_Img, LockImage, CardLockImage, CardImages;
  std::vector<engine::Ref<engine::SceneObject>> lockPannel, UnlockGun_Pannel, equipped_Image, upgrade_Icon,
      upgrade_OutSide_Button;
  std::vector<engine::Ref<engine::Button>> Unlock_Btt, BuyCard_Btt, showGunPannel_Btt;
  // The show-case pop-up.
  engine::Ref<engine::SceneObject> gunShowPannel;
  engine::Ref<engine::Image> gunShowCase_Img;
  engine::Ref<engine::Text> gunName_ShowCase_Txt, gunLevel_ShowCase_Txt, gunDamage_ShowCase_Txt,
      gunNextDamage_ShowCase_Txt, equip_Txt, upgradePrice_Txt;
  engine::Ref<engine::Button> equip_Btt, equipped_Btt, upgrade_Btt;
  // The badge on the navigation, and the ease of the price pulse (and the gun screen's unlock animation).
  engine::Ref<engine::SceneObject> iconUnlocked;
  engine::AnimationCurve curve;

  // --- Calculations (the show-case item is `shownIndex`).
  int GetCardRequireNumber(int level) const { return armory::CardsRequired(level); }
  float GetCardPrice(int index) const { return CardPriceOf(index); }
  float GetUpgradePrice() const { return GetUpgradePrice(shownIndex); }
  float GetUpgradePrice(int index) const;
  float ShownDamage() const;
  float ShownNextDamage() const;

  // --- Refreshes.
  void UpdateUI();
  void UpdateShowCasePannelUI();

  // The number of rows every row array and the holder list can serve (a shortfall is logged once).
  int Rows() const;

 protected:
  // --- What each category supplies.
  virtual float CardPriceOf(int id) const = 0;
  virtual ArmoryItem Item(int id) const = 0;
  virtual ItemUserData& Progress(GunSaveClass& record, int id) const = 0;
  virtual int& Equipped(GunSaveClass& record) const = 0;
  virtual int HolderCount() const = 0;
  virtual const ArmoryStyle& Style() const = 0;
  virtual const char* ScreenName() const = 0;
  virtual void WriteMoneyLabel(const GunSaveClass&) {}

  // --- The operations, under each screen's own names.
  void BuyCardAt(int index);
  void UnlockAt(int index);
  void EquipAt(int index);
  void EquipShown();
  void UpgradeAt(int index);
  void ShowPannelAt(int index);
  void CloseShowPannel();

  // The special-weapon and troop level rule: every item whose unlock level has been reached is
  // unlocked; the badge shows (pulsing when `newUnlockPulses`) for a new unlock, and for an item
  // already unlocked it shows when `badgeForReached`, else it hides. The last row decides.
  void UnlockEveryReachedItem(bool newUnlockPulses, bool badgeForReached);
  // The level rule's badge: on, and pulsing for ever.
  void PulseBadge();
  void SetBadge(bool on);
  SaveAndLoad* SaveComponent() const { return saveAndLoad ? saveAndLoad.Get() : SaveAndLoad::instance(); }
  // The data asset of item `id` in a holder list, or null.
  template <class Holder, class Data>
  const Data* DataOf(const std::vector<engine::Ref<Holder>>& list, engine::AssetRef<Data> Holder::* asset,
                     int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= list.size()) return nullptr;
    const Holder* holder = list[static_cast<std::size_t>(id)].Get();
    return holder ? (holder->*asset).get() : nullptr;
  }
  // The live record, or null (logged) when the scene has no save component.
  GunSaveClass* Record() const;
  void SaveRecord() const;
  bool ValidRow(int index, const char* operation) const;
  // A step that needs item `id`'s data asset is skipped, and says so.
  void WarnNoData(int id, const char* consequence) const;

  void OnDestroy() override;

  int shownIndex = 0;  // the item on the show-case
  engine::Ref<SaveAndLoad> saveAndLoad;

 private:
  void RefreshRow(GunSaveClass& record, int i);
  mutable bool shortfallLogged_ = false;
};
