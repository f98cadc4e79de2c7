/*
 * Shows a list of buyable items with a show-case panel for one of them, and carries out buying
 * cards, unlocking, equipping and upgrading. The actions fetch the save record, change it in
 * memory, call SaveRecord and then rebuild the controls from the record, so what is shown follows
 * from the stored state. Row code runs over the range that Rows allows, and missing controls are
 * skipped. One template serves three screens, which differ through hooks such as Item, Progress,
 * Equipped and Style.
 */
#include "menus/armory_screen.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "menus/gun_ui_ux.h"
#include "menus/pop_up_ui.h"
#include "menus/special_wp_ui_ux.h"
#include "menus/troop_ui_ux.h"

namespace armory {

// Level 1 needs 3 cards, level 2 needs 5 and level 3 needs 10. The first is a case of its own
// because the formula would give 0 there.
int CardsRequired(int level) {
  // In 64 bits and capped, so no level can overflow the price.
  if (level == 1) return 3;
  const long long cards = 5LL * level - 5;
  return static_cast<int>(std::clamp<long long>(cards, INT_MIN, INT_MAX));
}

// Compound growth: base 100, factor 1.5 and exponent 2 give 225. An exponent of 0 gives the base
// itself.
float Grown(float base, float factor, int exponent) {
  return base * static_cast<float>(std::pow(static_cast<double>(factor), exponent));
}

}  // namespace armory

namespace {

using engine::format::Fixed;
using engine::format::Int;

// Row controls may be missing (a null in content): each write skips what is not there.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
  // An index outside the list gives null just like an empty entry, so the helpers below need a
  // single check.
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)].Get()
                                                             : nullptr;
}
void SetText(engine::Text* t, std::string text) {
  if (t) t->text = std::move(text);
}
void SetText(const engine::Ref<engine::Text>& t, std::string text) {
  SetText(t.Get(), std::move(text));
}
void Enable(engine::Image* image, bool on) {
  if (image) image->SetEnabled(on);
}
void Show(engine::SceneObject* object, bool on) {
  if (object) object->SetActive(on);
}
void Show(const engine::Ref<engine::SceneObject>& object, bool on) {
  Show(object.Get(), on);
}
void Interactable(engine::Button* button, bool on) {
  if (button) button->interactable = on;
}
void Interactable(const engine::Ref<engine::Button>& button, bool on) {
  Interactable(button.Get(), on);
}

}  // namespace

// The row count is the size of the shortest list, the holder list included: with ten names but
// eight buy buttons, it is 8. That keeps one index valid in every list checked here. A list added
// to the screen should be added here too if RefreshRow depends on it.
template <class Base>
int ArmoryScreen<Base>::Rows() const {
  std::size_t rows = gunName_Txt.size();
  auto limit = [&](std::size_t n) { rows = std::min(rows, n); };
  for (const auto* list : {&gunLevel_Txt, &gunCard_Txt, &inventoryCard_Txt, &cardPrices,
                           &moneyRequireToUpgrade_Txt, &levelRequireToUnlock_Txt})
    limit(list->size());
  for (const auto* list : {&gun_Images, &iconBehind_Img, &LockImage, &CardLockImage, &CardImages})
    limit(list->size());
  for (const auto* list :
       {&lockPannel, &UnlockGun_Pannel, &equipped_Image, &upgrade_Icon, &upgrade_OutSide_Button})
    limit(list->size());
  for (const auto* list : {&Unlock_Btt, &BuyCard_Btt, &showGunPannel_Btt}) limit(list->size());
  limit(static_cast<std::size_t>(std::max(0, HolderCount())));
  // Rows is called by every refresh and every ValidRow check, so the flag keeps the message to one
  // per screen object.
  if (rows < gunName_Txt.size() && !shortfallLogged_) {
    shortfallLogged_ = true;
    engine::Log::Error(std::string(ScreenName()) + ": " + std::to_string(gunName_Txt.size()) +
                       " rows named, but the row controls or the item list cover only " +
                       std::to_string(rows) + "; the screen shows those.");
  }
  return static_cast<int>(rows);
}

template <class Base>
bool ArmoryScreen<Base>::ValidRow(int index, const char* operation) const {
  if (index >= 0 && index < Rows()) return true;
  engine::Log::Warning(std::string(ScreenName()) + "." + operation + "(" + std::to_string(index) +
                       "): no such row; ignored.");
  return false;
}

template <class Base>
void ArmoryScreen<Base>::WarnNoData(int id, const char* consequence) const {
  engine::Log::Warning(std::string(ScreenName()) + ": item " + Int(id) + " has no data asset; " +
                       consequence + ".");
}

// Points into the save component itself, so callers change the live record, and SaveRecord is what
// writes it out. Null means no save component was found; callers then stop or return 0.
template <class Base>
GunSaveClass* ArmoryScreen<Base>::Record() const {
  SaveAndLoad* save = SaveComponent();
  if (!save) {
    engine::Log::Error(std::string(ScreenName()) + ": no save component in the scene.");
    return nullptr;
  }
  return &save->gunSaveClass;
}

template <class Base>
void ArmoryScreen<Base>::SaveRecord() const {
  if (SaveAndLoad* save = SaveComponent()) save->Save();
}

// The price of going up from the item's current level. It does not check the index, so that is up
// to the caller.
template <class Base>
float ArmoryScreen<Base>::GetUpgradePrice(int index) const {
  GunSaveClass* record = Record();
  if (!record) return 0;
  return armory::UpgradePrice(Item(index).baseUpgradePrice, Progress(*record, index).level);
}

template <class Base>
float ArmoryScreen<Base>::ShownDamage() const {
  GunSaveClass* record = Record();
  return record ? armory::Damage(Item(shownIndex).baseDamage, Progress(*record, shownIndex).level) : 0;
}

template <class Base>
float ArmoryScreen<Base>::ShownNextDamage() const {
  GunSaveClass* record = Record();
  return record ? armory::Damage(Item(shownIndex).baseDamage, Progress(*record, shownIndex).level + 1) : 0;
}

template <class Base>
void ArmoryScreen<Base>::UpdateUI() {
  GunSaveClass* record = Record();
  if (!record) return;
  WriteMoneyLabel(*record);
  const int rows = Rows();
  for (int i = 0; i < rows; ++i) RefreshRow(*record, i);
}

// Writes both the controls to show and the ones to hide in either branch, because a row may have
// been in the other state at the last refresh.
template <class Base>
void ArmoryScreen<Base>::RefreshRow(GunSaveClass& record, int i) {
  const ArmoryStyle& style = Style();
  // Item returns the design data by value, while progress refers to the record itself.
  const ArmoryItem item = Item(i);
  const ItemUserData& progress = Progress(record, i);
  const float money = record.currentMoney;
  const int required = armory::CardsRequired(progress.level);
  SetText(At(gunName_Txt, i), item.name);
  SetText(At(gunCard_Txt, i), Int(progress.cardObtained) + "/" + Int(required));
  // On screens with this style the pictures are switched on for every row first; the locked branch
  // below switches them off again.
  if (style.picturesEnabledBeforeBranch) {
    Enable(At(gun_Images, i), true);
    Enable(At(iconBehind_Img, i), true);
  }
  if (progress.unlocked) {
    SetText(At(gunLevel_Txt, i), "Lv." + Int(progress.level));
    Enable(At(gun_Images, i), true);
    Enable(At(iconBehind_Img, i), true);
    Show(At(lockPannel, i), false);
    // The unlocked row's own controls: a row unlocked while the screen is up shows them at once.
    Show(At(UnlockGun_Pannel, i), true);
    if (engine::Button* unlock = At(Unlock_Btt, i)) unlock->gameObject().SetActive(false);
    Enable(At(LockImage, i), false);
    Interactable(At(showGunPannel_Btt, i), true);
    const float cardPrice = CardPriceOf(i);
    SetText(At(cardPrices, i), engine::format::Shortest(cardPrice));
    Enable(At(CardLockImage, i), false);
    Enable(At(CardImages, i), true);
    // Exactly enough money is enough, matching the test in BuyCardAt.
    Interactable(At(BuyCard_Btt, i), cardPrice <= money);
    Show(At(equipped_Image, i), i == Equipped(record));
    // The outside upgrade button needs both cards and money. With enough cards but too little
    // money it is hidden, and its price text keeps the old value.
    if (progress.cardObtained >= required) {
      const float price = GetUpgradePrice(i);
      const bool affordable = money >= price;
      Show(At(upgrade_Icon, i), affordable);
      Show(At(upgrade_OutSide_Button, i), affordable);
      if (affordable) SetText(At(moneyRequireToUpgrade_Txt, i), Fixed(price, 0));
    } else {
      Show(At(upgrade_Icon, i), false);
      Show(At(upgrade_OutSide_Button, i), false);
      // The row refresh also leaves the show-case's upgrade control as a short-of-cards item would
      // have it; the next show-case refresh writes it again.
      Interactable(upgrade_Btt, false);
      // This is the price of the item in the show-case, not of row i, since the label belongs to
      // the panel.
      SetText(upgradePrice_Txt, Fixed(GetUpgradePrice(shownIndex), 0));
    }
    SetText(At(inventoryCard_Txt, i), "INVENTORY: " + Int(progress.cardObtained));
  } else {
    // Depending on the style, a locked row blanks either the name written above or its level
    // label.
    SetText(At(style.lockedRowClearsName ? gunName_Txt : gunLevel_Txt, i), "");
    Enable(At(gun_Images, i), false);
    Enable(At(iconBehind_Img, i), false);
    Show(At(UnlockGun_Pannel, i), false);
    Show(At(lockPannel, i), true);
    SetText(At(levelRequireToUnlock_Txt, i), engine::format::Shortest(item.levelUnlock));
    Show(At(equipped_Image, i), false);
    Show(At(upgrade_Icon, i), false);
    Enable(At(LockImage, i), true);
    Interactable(At(showGunPannel_Btt, i), false);
    // Without its data the item has no unlock level to reach.
    Interactable(At(Unlock_Btt, i),
                 item.present && item.levelUnlock <= static_cast<float>(record.playerLevel));
    SetText(At(cardPrices, i), "???");
    Interactable(At(BuyCard_Btt, i), false);
    Enable(At(CardLockImage, i), true);
    Enable(At(CardImages, i), false);
    SetText(At(inventoryCard_Txt, i), "LOCKED");
  }
}

// Rewrites the panel for shownIndex. A locked item returns early, leaving the picture and the
// upgrade price as they last were.
template <class Base>
void ArmoryScreen<Base>::UpdateShowCasePannelUI() {
  GunSaveClass* record = Record();
  if (!record) return;
  const ArmoryStyle& style = Style();
  const ItemUserData& progress = Progress(*record, shownIndex);
  if (!progress.unlocked) {
    SetText(gunName_ShowCase_Txt, "?");
    SetText(gunLevel_ShowCase_Txt, style.lockedShowCaseLevel);
    SetText(gunDamage_ShowCase_Txt, "???");
    SetText(gunNextDamage_ShowCase_Txt, "???");
    Interactable(equip_Btt, false);
    Interactable(upgrade_Btt, false);
    SetText(equip_Txt, "LOCK");
    return;
  }
  const ArmoryItem item = Item(shownIndex);
  // The picture is taken from the item's row, so the row image has to hold the right sprite. If
  // either image is missing, the old picture stays.
  if (engine::Image* shown = gunShowCase_Img.Get())
    if (engine::Image* picture = At(gun_Images, shownIndex)) shown->sprite = picture->sprite;
  SetText(gunName_ShowCase_Txt, item.name);
  SetText(gunLevel_ShowCase_Txt, style.unlockedShowCaseLevel + Int(progress.level));
  SetText(gunDamage_ShowCase_Txt, Fixed(ShownDamage(), 2));
  SetText(gunNextDamage_ShowCase_Txt, Fixed(ShownNextDamage(), 2));
  Interactable(equip_Btt, true);
  const float price = GetUpgradePrice();
  const bool enoughCards = progress.cardObtained >= armory::CardsRequired(progress.level);
  const bool affordable = enoughCards && record->currentMoney >= price;
  Interactable(upgrade_Btt, affordable);
  SetText(upgradePrice_Txt, Fixed(price, 0));
  // Both styles need enough cards. One pulses when the money is there too, the other when the
  // money is what is still lacking.
  const bool pulse = enoughCards && (style.pulseWhenAffordable ? affordable : !affordable);
  if (pulse) {
    if (engine::Text* label = upgradePrice_Txt.Get()) {
      // The callback keeps a Ref rather than a raw pointer and looks the object up again, since
      // the label may be gone by the time the tween completes.
      engine::Ref<engine::SceneObject> target(&label->gameObject());
      engine::Tween::Scale(target.Get(), 1.5f, 0.5f).SetEase(curve).OnComplete([target] {
        if (engine::SceneObject* o = target.Get()) engine::Tweens::KillAll(o);
      });
    }
  }
  // Settles the equip button, overriding the general enable above: the equipped item cannot be
  // equipped again.
  if (shownIndex == Equipped(*record)) {
    SetText(equip_Txt, "EQUIPPED");
    Interactable(equip_Btt, false);
    if (engine::Button* b = equipped_Btt.Get()) b->gameObject().SetActive(true);
    Interactable(equipped_Btt, false);
  } else {
    SetText(equip_Txt, "EQUIP");
    Interactable(equip_Btt, true);
    if (engine::Button* b = equipped_Btt.Get()) b->gameObject().SetActive(false);
    Interactable(equipped_Btt, false);
  }
}

// Sells one card for the row's card price. With too little money nothing changes, but the record
// is still saved and the rows refreshed.
template <class Base>
void ArmoryScreen<Base>::BuyCardAt(int index) {
  if (!ValidRow(index, "BuyCard")) return;
  GunSaveClass* record = Record();
  if (!record) return;
  ItemUserData& progress = Progress(*record, index);
  if (progress.level < 1) {
    // An item without stored progress would take the money and keep the card nowhere.
    engine::Log::Warning(std::string(ScreenName()) + ": item " + Int(index) +
                         " has no progress in the save record; the card is not sold.");
    return;
  }
  const float price = CardPriceOf(index);
  // With 50 money and a price of 50 the card is sold and 0 is left, so a purchase cannot take the
  // balance below zero while prices are not negative.
  if (record->currentMoney >= price) {
    progress.cardObtained += 1;
    record->currentMoney -= price;
  }
  SaveRecord();
  UpdateUI();
}

// Tests the row but not the player's level; the level rule is applied in RefreshRow, which decides
// when the unlock button is interactable.
template <class Base>
void ArmoryScreen<Base>::UnlockAt(int index) {
  if (!ValidRow(index, "Unlock")) return;
  GunSaveClass* record = Record();
  if (!record) return;
  Progress(*record, index).unlocked = true;
  Interactable(At(Unlock_Btt, index), false);
  SaveRecord();
  UpdateUI();
}

template <class Base>
void ArmoryScreen<Base>::EquipAt(int index) {
  // The battle takes the equipped item from the holder list by this id.
  if (index < 0 || index >= HolderCount()) {
    engine::Log::Warning(std::string(ScreenName()) + ": no item " + Int(index) + " to equip; ignored.");
    return;
  }
  GunSaveClass* record = Record();
  if (!record) return;
  Equipped(*record) = index;
  SaveRecord();
  UpdateUI();
}

// Equips whatever shownIndex points at, which ShowPannelAt sets, and refreshes the panel as well
// because its equip button has to change to EQUIPPED.
template <class Base>
void ArmoryScreen<Base>::EquipShown() {
  GunSaveClass* record = Record();
  if (!record) return;
  Equipped(*record) = shownIndex;
  SaveRecord();
  UpdateUI();
  UpdateShowCasePannelUI();
}

template <class Base>
void ArmoryScreen<Base>::UpgradeAt(int index) {
  if (!ValidRow(index, "Upgrade")) return;
  GunSaveClass* record = Record();
  if (!record) return;
  ItemUserData& progress = Progress(*record, index);
  // Stored progress starts at level 1. Below that CardsRequired would go negative, for instance -5
  // at level 0, and the card test would pass with no cards.
  if (progress.level < 1) {
    engine::Log::Warning(std::string(ScreenName()) + ": item " + Int(index) +
                         " has no progress in the save record; no upgrade.");
    return;
  }
  const ArmoryItem item = Item(index);
  if (progress.level > item.maxLevel) {
    Interactable(upgrade_Btt, false);
    Show(At(upgrade_OutSide_Button, index), false);
    SetText(upgradePrice_Txt, "MAX LEVEL");
    SaveRecord();
    return;
  }
  const int required = armory::CardsRequired(progress.level);
  // Both costs are read before the level changes, since each depends on it.
  const float price = GetUpgradePrice(index);
  // At level 2 with 7 cards, the upgrade takes 5, leaves 2 and moves to level 3, where the next
  // one needs 10. Money and cards are tested together, so neither is spent alone.
  if (progress.cardObtained >= required && record->currentMoney >= price) {
    record->currentMoney -= price;
    progress.cardObtained -= required;
    progress.level += 1;
  }
  SaveRecord();
  // The order matters: a row that is short of cards disables the show-case's upgrade button, and
  // UpdateShowCasePannelUI then sets it properly for the shown item.
  UpdateUI();
  UpdateShowCasePannelUI();
}

template <class Base>
void ArmoryScreen<Base>::ShowPannelAt(int index) {
  if (!ValidRow(index, "ShowPannel")) return;
  // Set before the panel is refreshed, because the refresh and the price and damage helpers read
  // it.
  shownIndex = index;
  if (engine::SceneObject* panel = gunShowPannel.Get()) {
    panel->SetActive(true);
    PopUpUI::OpenPopUp(panel);
  }
  UpdateShowCasePannelUI();
}

template <class Base>
void ArmoryScreen<Base>::CloseShowPannel() {
  if (engine::SceneObject* panel = gunShowPannel.Get()) {
    panel->SetActive(false);
    PopUpUI::ClosePopUp(panel);
  }
}

// Applies the level rule to every row and shows the unlock badge. newUnlockPulses chooses between
// a pulsing and a still badge for a fresh unlock; badgeForReached says whether the badge is on for
// items already unlocked.
template <class Base>
void ArmoryScreen<Base>::UnlockEveryReachedItem(bool newUnlockPulses, bool badgeForReached) {
  GunSaveClass* record = Record();
  if (!record) return;
  // Unlocks made here reach the file with the record's next save.
  const int rows = Rows();
  for (int i = 0; i < rows; ++i) {
    const ArmoryItem item = Item(i);
    if (!item.present) {
      WarnNoData(i, "the level rule leaves it as it is");
      continue;
    }
    // The unlock level counts from 1 and the level index from 0: an item with levelUnlock 5 is
    // skipped at index 3 and unlocked at index 4.
    if (item.levelUnlock - 1.0f > static_cast<float>(record->currentLevelIndex)) continue;
    ItemUserData& progress = Progress(*record, i);
    if (progress.unlocked) {
      SetBadge(badgeForReached);
    } else {
      progress.unlocked = true;
      if (newUnlockPulses)
        PulseBadge();
      else
        SetBadge(true);
    }
  }
}

template <class Base>
void ArmoryScreen<Base>::SetBadge(bool on) {
  Show(iconUnlocked, on);
}

// A loop count of -1 repeats without end, and Yoyo runs the scaling forwards and backwards, so the
// badge keeps pulsing until its tweens are killed.
template <class Base>
void ArmoryScreen<Base>::PulseBadge() {
  engine::SceneObject* badge = iconUnlocked.Get();
  if (!badge) return;
  badge->SetActive(true);
  engine::Tween::Scale(badge, 1.5f, 1.0f)
      .SetEase(engine::Ease::InOutQuart)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

template <class Base>
void ArmoryScreen<Base>::OnDestroy() {
  // The badge's pulse never ends on its own: it goes with the screen, like the show-case's tweens.
  if (engine::SceneObject* panel = gunShowPannel.Get()) engine::Tweens::KillAll(panel);
  if (engine::SceneObject* badge = iconUnlocked.Get()) engine::Tweens::KillAll(badge);
}

// The template's bodies live in this .cpp, so each base in use needs an instantiation here; a new
// screen with another base would otherwise fail to link.
template class ArmoryScreen<engine::Component>;
template class ArmoryScreen<Singleton<SpecialWPUIUX>>;
template class ArmoryScreen<Singleton<TroopUIUX>>;
