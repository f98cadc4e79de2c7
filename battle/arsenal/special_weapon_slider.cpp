/*
 * Turns the charge counter in GeneralStats into the bar's fill, the ready flag and the one-time
 * ready signals. OnUpdate polls the counter; canAnimate and isTriggered are latches that keep the
 * signals from repeating while the bar stays full. A shot drops the counter, the next update
 * re-arms both latches, and the weapon's colour event brings back the fill colour saved in
 * OnStart.
 */
#include "battle/arsenal/special_weapon_slider.h"

#include "battle/arsenal/general_stats.h"
#include "core/save_and_load.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"

OUTPOST_REGISTER_COMPONENT(SpecialWeaponSlider);
OUTPOST_REGISTER_COMPONENT(SpecialWeaponPosition);

int EquippedSpecialWeapon() {
  SaveAndLoad* save = SaveAndLoad::instance();
  return save ? save->gunSaveClass.currentSpecialWeaponEquipped : 0;
}

void SpecialWeaponPosition::OnWake() {
  currentSpecialWeapon_Index = EquippedSpecialWeapon();
  engine::SceneObject* holder = specialWeapon_Holder.Get();
  if (!holder) {
    engine::Log::Warning(Where() + ": specialWeapon_Holder is not set; no special weapon is shown");
    return;
  }
  // An index outside the holder is not corrected: it matches no child below, so the loop switches
  // them all off.
  if (currentSpecialWeapon_Index < 0 || currentSpecialWeapon_Index >= static_cast<int>(holder->ChildCount()))
    engine::Log::Warning(Where() + ": equipped special weapon " + std::to_string(currentSpecialWeapon_Index) +
                         " is not in the holder; none is shown");
  for (std::size_t i = 0; i < holder->ChildCount(); ++i)
    holder->Child(i)->SetActive(static_cast<int>(i) == currentSpecialWeapon_Index);
}

void SpecialWeaponSlider::OnStart() {
  currentSpecialWeapon_Index = EquippedSpecialWeapon();
  // With no holder or an index out of range, anim stays unset and the bar works without the
  // weapon's trigger.
  if (engine::SceneObject* holder = specialWeaponHolder.Get();
      holder && currentSpecialWeapon_Index >= 0 &&
      currentSpecialWeapon_Index < static_cast<int>(holder->ChildCount()))
    anim =
        holder->Child(static_cast<std::size_t>(currentSpecialWeapon_Index))->GetComponent<engine::Animator>();
  generalStats = GeneralStats::instance();
  // Must be read before OnUpdate first paints the fill green, or RestoreColor would give back
  // green.
  if (FillColor) origialColor = FillColor->color;
}

void SpecialWeaponSlider::OnUpdate() {
  GeneralStats* stats = generalStats.Get();
  if (!stats) return;
  if (stats->specialWeaponCounter >= 24) {
    playRocketAnim = true;
    if (FillColor) FillColor->color = engine::Color{0, 1, 0, 1};
    stats->isSpecialWeaponReady = true;
    // Holds an overshoot at the threshold, so 25 becomes 24 and the slider value below is computed
    // from 24.
    stats->specialWeaponCounter = 24;
    stats->canAnimateText = true;
    // canAnimate starts false, so the release animation needs an earlier update below 24.
    if (canAnimate) {
      stats->SpecialWeaponReleaseAnim();
      canAnimate = false;
    }
  } else {
    // The fill colour is not touched here; it returns through ChangeColor when the weapon fires.
    canAnimate = true;
    if (stats->release_Txt) stats->release_Txt->gameObject().SetActive(false);
    stats->canAnimateText = false;
    isTriggered = false;
    playRocketAnim = false;
  }
  if (rocketSlider) rocketSlider->SetValue(stats->specialWeaponCounter / stats->specialWeaponMaxCount);
  if (playRocketAnim && !isTriggered) {
    // A weapon without an animation component still counts as told, or the call would repeat
    // every frame of the charge.
    if (engine::Animator* a = anim.Get()) a->SetTrigger("isReady");
    isTriggered = true;
  }
}

void SpecialWeaponSlider::RestoreColor() {
  if (FillColor) FillColor->color = origialColor;
}

void SpecialWeaponSlider::ChangeColor(Rocket*) {
  RestoreColor();
}
void SpecialWeaponSlider::ChangeColor(GrenadeLauncher*) {
  RestoreColor();
}
void SpecialWeaponSlider::ChangeColor(AirStrikeLauncher*) {
  RestoreColor();
}
