/*
 * Feeds the shared armory screen with troop data from the save component, with the same flow as
 * the special-weapon screen.
 */
#include "menus/troop_ui_ux.h"

ArmoryItem TroopUIUX::Item(int id) const {
  SaveAndLoad* save = SaveComponent();
  const auto* data = save ? DataOf(save->troopList, &Troop::troopSO, id) : nullptr;
  // An empty item stands for a missing save component or unknown `id`.
  if (!data) return {};
  return {true,
          data->troop_Name,
          data->troop_MaxLevel,
          data->troop_BaseDamage,
          data->troop_LevelUnlock,
          data->troop_BaseUpgradePrice};
}

int TroopUIUX::HolderCount() const {
  SaveAndLoad* save = SaveComponent();
  return save ? static_cast<int>(save->troopList.size()) : 0;
}

const ArmoryStyle& TroopUIUX::Style() const {
  // Built on the first call and kept, so the returned reference stays valid.
  static const ArmoryStyle style{"LEVEL ?", "LEVEL: ", false, true, true};
  return style;
}

void TroopUIUX::OnStart() {
  saveAndLoad = SaveAndLoad::instance();
  // Unlocks first, so both updates show the result.
  CheckGunUnlock();
  UpdateUI();
  UpdateShowCasePannelUI();
}

void TroopUIUX::CheckGunUnlock() {
  UnlockEveryReachedItem(false, true);
}

OUTPOST_REGISTER_COMPONENT(TroopUIUX);
