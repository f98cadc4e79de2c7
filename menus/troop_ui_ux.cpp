#include "menus/troop_ui_ux.h"

ArmoryItem TroopUIUX::Item(int id) const {
  ArmoryItem item;
  SaveAndLoad* save = saveAndLoad.Get() ? saveAndLoad.Get() : SaveAndLoad::instance();
  if (!save || id < 0 || static_cast<std::size_t>(id) >= save->troopList.size()) return item;
  auto* holder = save->troopList[static_cast<std::size_t>(id)].Get();
  if (!holder || !holder->troopSO) return item;
  const auto& data = *holder->troopSO;
  item = {true,
          data.troop_Name,
          data.troop_MaxLevel,
          data.troop_BaseDamage,
          data.troop_LevelUnlock,
          data.troop_BaseUpgradePrice};
  return item;
}

int TroopUIUX::HolderCount() const {
  SaveAndLoad* save = saveAndLoad.Get() ? saveAndLoad.Get() : SaveAndLoad::instance();
  return save ? static_cast<int>(save->troopList.size()) : 0;
}

const ArmoryStyle& TroopUIUX::Style() const {
  static const ArmoryStyle style{"LEVEL ?", "LEVEL: ", false, true, true};
  return style;
}

void TroopUIUX::OnStart() {
  saveAndLoad = SaveAndLoad::instance();
  CheckGunUnlock();
  UpdateUI();
  UpdateShowCasePannelUI();
}

void TroopUIUX::CheckGunUnlock() {
  GunSaveClass* record = Record();
  if (!record) return;
  // Unlocks made here reach the file with the record's next save.
  const int rows = Rows();
  for (int i = 0; i < rows; ++i) {
    if (Item(i).levelUnlock - 1.0f > static_cast<float>(record->currentLevelIndex)) continue;
    ItemUserData& progress = record->GetTroopUserData(i);
    if (progress.unlocked) {
      SetBadge(true);
    } else {
      progress.unlocked = true;
      SetBadge(true);
    }
  }
}

OUTPOST_REGISTER_COMPONENT(TroopUIUX);
