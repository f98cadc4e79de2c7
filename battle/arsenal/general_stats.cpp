/*
 * Fills the battle numbers at wake from fixed starting speeds, the save record and the equipped
 * items' data, then changes them as bonuses arrive. Each damage is a base value scaled by its
 * saved level. The shot interval is held twice: bonuses shorten the working copy,
 * temp_GunFireRate, which is then published as currentGunFireRate. The charge text pulses on
 * endless tweens, so they are killed before each new pulse and when the component is disabled.
 */
#include "battle/arsenal/general_stats.h"

#include <cmath>
#include <string>

#include "battle/enemies/bonus.h"
#include "battle/enemies/enemy_tags.h"
#include "core/save_and_load.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"

void GeneralStats::OnWake() {
  engine::Time::SetTargetFrameRate(60);
  specialWeaponCounter = 1;
  rocketSpeed = 70;
  bulletSpeed = 280;
  saveAndLoad = SaveAndLoad::instance();
  LoadPlayerData();
}

void GeneralStats::OnDisable() {
  if (release_Txt) engine::Tweens::KillAll(&release_Txt->gameObject(), false, true);
}

void GeneralStats::SpecialWeaponReleaseAnim() {
  // A one-shot permit: it is cleared at the end, so it must be raised again before another pulse
  // can start. Without a text the method leaves early and the permit stays raised.
  if (!canAnimateText) return;
  engine::Text* text = release_Txt.Get();
  if (!text) return;
  engine::SceneObject& object = text->gameObject();
  object.SetActive(true);
  textRectTransform = object.GetComponent<engine::RectTransform>();
  // The pulses of earlier charges are endless: stop them and start from the text's own look, or
  // they pile up over a mission and fight over the same scale and colour.
  engine::Tweens::KillAll(&object, false, true);
  // Taken once, before the first pulse has touched the text; a later capture could store a
  // half-grown scale or a blended colour as the resting look.
  if (!releaseLookTaken_) {
    releaseScale_ = object.transform().LocalScale();
    releaseColor_ = text->color;
    releaseLookTaken_ = true;
  }
  object.transform().SetLocalScale(releaseScale_);
  text->color = releaseColor_;
  engine::Tween::Scale(&object, engine::Vec3(1.5f), 1).SetEase(curve).SetLoops(-1, engine::LoopType::Yoyo);
  engine::Tween::Colour(text, color, 1).SetLoops(-1, engine::LoopType::Yoyo);
  canAnimateText = false;
}

float GeneralStats::DamageAtLevel(float baseDamage, int level) {
  // Level 1 returns the base unchanged, since the exponent is 0; base 100 at level 11 gives 100 ×
  // 1.02^10, about 121.9.
  return baseDamage * std::pow(1.02f, static_cast<float>(level - 1));
}

void GeneralStats::LoadPlayerData() {
  SaveAndLoad* save = saveAndLoad.Get();
  if (!save) {
    engine::Log::Warning(Where() + ": no save record; damages and shot interval stay 0");
    return;
  }
  GunSaveClass& record = save->gunSaveClass;

  // The equipped id comes from the save file: one outside the holder list falls back to the
  // first gun instead of reading past the list.
  int gunId = record.currentGunEquipped;
  if (gunId < 0 || gunId >= static_cast<int>(save->gunList.size())) {
    engine::Log::Warning(Where() + ": equipped gun " + std::to_string(gunId) + " has no holder; using gun 0");
    gunId = 0;
  }
  // With an empty list gun 0 does not exist either, so the range is tested again and the warning
  // branch runs.
  const Gun* gun = gunId < static_cast<int>(save->gunList.size()) ? save->gunList[gunId].Get() : nullptr;
  if (gun && gun->gunDataSO) {
    const GunDataSO& data = *gun->gunDataSO.get();
    currentgunDamage = DamageAtLevel(data.gun_BaseDamage, record.GetGunUserData(gunId).level);
    currentGunFireRate = temp_GunFireRate = data.gun_fireRate;
  } else {
    engine::Log::Warning(Where() + ": gun " + std::to_string(gunId) + " has no data");
  }

  auto specialDamage = [&](int id, float& out) {
    const SpecialWeapon* holder =
        id < static_cast<int>(save->specialWeaponList.size()) ? save->specialWeaponList[id].Get() : nullptr;
    // The output is written only on success: a weapon without data keeps its old damage, and the
    // other two are still loaded.
    if (!holder || !holder->specialWeaponSO) {
      engine::Log::Warning(Where() + ": special weapon " + std::to_string(id) + " has no data");
      return;
    }
    out = DamageAtLevel(holder->specialWeaponSO.get()->specialWP_BaseDamage,
                        record.GetSpecialWeaponUserData(id).level);
  };
  specialDamage(0, currentRocketDamage);
  specialDamage(1, currentGrenadeDamage);
  specialDamage(2, currentAirStrikeDamage);
}

void GeneralStats::IncreaseFireRate(Bonus* action) {
  if (action) {
    const engine::SceneObject& bonus = action->gameObject();
    bool reduced = false;
    if (bonus.CompareTag(Tags::Bonus_20)) {
      // Bonuses compound on the already shortened interval: 0.2 s becomes 0.16 s with Bonus_20,
      // then 0.136 s with Bonus_15.
      temp_GunFireRate = temp_GunFireRate + temp_GunFireRate * -0.2f;
      reduced = true;
    } else if (bonus.CompareTag(Tags::Bonus_15)) {
      temp_GunFireRate = temp_GunFireRate + temp_GunFireRate * -0.15f;
      reduced = true;
    }
    // The floor applies only after a reduction: 0.06 s cut by 20% would be 0.048 s and is raised
    // to 0.05 s.
    if (reduced && static_cast<double>(temp_GunFireRate) <= 0.05) temp_GunFireRate = 0.05f;
  }
  currentGunFireRate = temp_GunFireRate;
}

OUTPOST_REGISTER_COMPONENT(GeneralStats);
