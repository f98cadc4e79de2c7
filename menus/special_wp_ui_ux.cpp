#include "menus/special_wp_ui_ux.h"

ArmoryItem SpecialWPUIUX::Item(int id) const {
  ArmoryItem item;
  SaveAndLoad* save = saveAndLoad.Get() ? saveAndLoad.Get() : SaveAndLoad::instance();
  if (!save || id < 0 || static_cast<std::size_t>(id) >= save->specialWeaponList.size()) return item;
  auto* holder = save->specialWeaponList[static_cast<std::size_t>(id)].Get();
  if (!holder || !holder->specialWeaponSO) return item;
  const auto& data = *holder->specialWeaponSO;
  item = {true,
          data.specialWP_Name,
          data.specialWP_MaxLevel,
          data.specialWP_BaseDamage,
          data.specialWP_LevelUnlock,
          data.specialWP_BaseUpgradePrice};
  return item;
}

int SpecialWPUIUX::HolderCount() const {
  SaveAndLoad* save = saveAndLoad.Get() ? saveAndLoad.Get() : SaveAndLoad::instance();
  return save ? static_cast<int>(save->specialWeaponList.size()) : 0;
}

const ArmoryStyle& SpecialWPUIUX::Style() const {
  static const ArmoryStyle style{"LEVEL: ?", "LEVEL: ", false, true, true};
  return style;
}

void SpecialWPUIUX::OnStart() {
  saveAndLoad = SaveAndLoad::instance();
  CheckUnlockGun();
  UpdateUI();
  UpdateShowCasePannelUI();
}

void SpecialWPUIUX::CheckUnlockGun() {
  GunSaveClass* record = Record();
  if (!record) return;
  // Unlocks made here reach the file with the record's next save.
  const int rows = Rows();
  for (int i = 0; i < rows; ++i) {
    if (Item(i).levelUnlock - 1.0f > static_cast<float>(record->currentLevelIndex)) continue;
    ItemUserData& progress = record->GetSpecialWeaponUserData(i);
    if (progress.unlocked) {
      SetBadge(false);
    } else {
      progress.unlocked = true;
      PulseBadge();
    }
  }
}

OUTPOST_REGISTER_COMPONENT(SpecialWPUIUX);
