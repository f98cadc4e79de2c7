/*
 * Supplies the shared armory screen with special-weapon data from the save component and runs the
 * level rule before the first draw.
 */
#include "menus/special_wp_ui_ux.h"

ArmoryItem SpecialWPUIUX::Item(int id) const {
  SaveAndLoad* save = SaveComponent();
  const auto* data = save ? DataOf(save->specialWeaponList, &SpecialWeapon::specialWeaponSO, id) : nullptr;
  // No save component or no data for `id` gives an empty item.
  if (!data) return {};
  // Filled by position, so the order must follow ArmoryItem.
  return {true,
          data->specialWP_Name,
          data->specialWP_MaxLevel,
          data->specialWP_BaseDamage,
          data->specialWP_LevelUnlock,
          data->specialWP_BaseUpgradePrice};
}

int SpecialWPUIUX::HolderCount() const {
  SaveAndLoad* save = SaveComponent();
  return save ? static_cast<int>(save->specialWeaponList.size()) : 0;
}

const ArmoryStyle& SpecialWPUIUX::Style() const {
  static const ArmoryStyle style{"LEVEL: ?", "LEVEL: ", false, true, true};
  return style;
}

void SpecialWPUIUX::OnStart() {
  saveAndLoad = SaveAndLoad::instance();
  // Comes before both updates, so they draw items this rule has just unlocked.
  CheckUnlockGun();
  UpdateUI();
  UpdateShowCasePannelUI();
}

void SpecialWPUIUX::CheckUnlockGun() {
  UnlockEveryReachedItem(true, false);
}

OUTPOST_REGISTER_COMPONENT(SpecialWPUIUX);
