/*
 * Supplies the guns' prices, data and style to the shared armory screen, and adds the level rule,
 * the player level label and the unlock animation. OnStart runs CheckLevelUp before the two
 * refreshes, so the rows are drawn with a newly unlocked gun already open. After a level-up the
 * label first shows the previous level, and the next OnUpdate replaces it.
 */
#include "menus/gun_ui_ux.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "menus/menu_navigation.h"
#include "menus/sound_effect_menu_scene.h"

// The prices are 500 × 1.1^id rounded to a whole number: id 3 gives 665.5, so 666, and id 4 gives
// 732.05, so 732. Id 0 and unlisted ids cost 500.
float GunUIUX::CardPriceOf(int id) const {
  switch (id) {
    case 1:
      return 550;
    case 2:
      return 605;
    case 3:
      return 666;
    case 4:
      return 732;
    case 5:
      return 805;
    default:
      return 500;
  }
}

ArmoryItem GunUIUX::Item(int id) const {
  SaveAndLoad* save = SaveComponent();
  // An id outside gunList, an empty holder and a missing asset all give null, and so an item whose
  // present is false; callers test that before using its numbers.
  const GunDataSO* data = save ? DataOf(save->gunList, &Gun::gunDataSO, id) : nullptr;
  if (!data) return {};
  return {true,
          data->gun_Name,
          data->gun_MaxLevel,
          data->gun_BaseDamage,
          data->gun_LevelUnlock,
          data->gun_BaseUpgradePrice};
}

int GunUIUX::HolderCount() const {
  SaveAndLoad* save = SaveComponent();
  return save ? static_cast<int>(save->gunList.size()) : 0;
}

const ArmoryStyle& GunUIUX::Style() const {
  // The flags in order: the price pulses when the upgrade is affordable, pictures are not enabled
  // ahead of the locked test, and a locked row clears its level label.
  static const ArmoryStyle style{"LEVEL ?", "LEVEL ", true, false, false};
  return style;
}

void GunUIUX::WriteMoneyLabel(const GunSaveClass& record) {
  if (engine::Text* t = currentMoney_Txt.Get()) t->text = engine::format::Fixed(record.currentMoney, 0);
}

void GunUIUX::OnStart() {
  // Set before CheckLevelUp, which passes the unlocked gun's index to the navigation.
  uiButtonNavigation = UIButtonNavigation::instance();
  if (UIButtonNavigation* nav = uiButtonNavigation.Get())
    nav->onArmoryClicked.Add(this, &GunUIUX::AnimateUnlockedGun);
  else
    engine::Log::Warning("GunUIUX: no menu navigation in the scene; the unlock animation will not play.");
  saveAndLoad = SaveAndLoad::instance();
  CheckLevelUp();
  UpdateUI();
  UpdateShowCasePannelUI();
}

void GunUIUX::CheckLevelUp() {
  GunSaveClass* record = Record();
  if (!record) return;
  // The last two rows are the guns the rewarded offers unlock.
  const int rows = Rows();
  // With six rows i runs from 0 to 3; with fewer than three rows the loop does not run.
  for (int i = 0; i <= rows - 3; ++i) {
    const ArmoryItem item = Item(i);
    if (!item.present) {
      WarnNoData(i, "the level rule leaves it as it is");
      continue;
    }
    // Level indexes count from 0 and unlock levels from 1, so a gun with levelUnlock 4 matches
    // currentLevelIndex 3.
    if (item.levelUnlock - 1.0f != static_cast<float>(record->currentLevelIndex)) continue;
    GunUserData& progress = record->GetGunUserData(i);
    if (progress.unlocked) {
      SetBadge(false);
    } else {
      progress.unlocked = true;
      PulseBadge();
      if (UIButtonNavigation* nav = uiButtonNavigation.Get()) {
        nav->isGunUnlocked = true;
        nav->gunIndex = i;
      }
    }
  }
  if (record->isLevelUp) {
    if (engine::Text* t = player_Level_Txt.Get()) t->text = engine::format::Int(record->levelUnlocked - 1);
    levelUp = true;
    // Cleared and saved at once, so that the same level-up is not shown again at the next start.
    record->isLevelUp = false;
    SaveRecord();
  } else if (engine::Text* t = player_Level_Txt.Get()) {
    t->text = engine::format::Int(record->levelUnlocked);
  }
}

void GunUIUX::OnUpdate() {
  if (!levelUp) return;
  if (GunSaveClass* record = Record())
    if (engine::Text* t = player_Level_Txt.Get()) t->text = engine::format::Int(record->levelUnlocked);
  levelUp = false;
}

void GunUIUX::AnimateUnlockedGun(UIButtonNavigation* ui, int index) {
  // An index without a picture skips only the scaling; the sound and the unsubscription still
  // follow.
  if (index >= 0 && static_cast<std::size_t>(index) < gun_Images.size())
    if (engine::Image* picture = gun_Images[static_cast<std::size_t>(index)].Get())
      engine::Tween::Scale(&picture->gameObject(), 2.0f, 4.0f).SetEase(curve);
  if (SoundEffectMenuScene* sounds = SoundEffectMenuScene::instance()) sounds->UnlockGunSound();
  if (ui) ui->onArmoryClicked.Remove(this, &GunUIUX::AnimateUnlockedGun);
}

OUTPOST_REGISTER_COMPONENT(GunUIUX);
