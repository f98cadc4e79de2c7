#include "battle/arsenal/special_weapon_base.h"

#include "battle/arsenal/general_stats.h"
#include "battle/arsenal/weapon_base.h"
#include "engine/core/reflect.h"

OUTPOST_REGISTER_COMPONENT(SpecialWeaponBase);

void SpecialWeaponBase::OnStart() {
  generalStats = GeneralStats::instance();
  audioSourcePooling = AudioSourcePooling::instance();
}

engine::Vec3 SpecialWeaponBase::Aim() {
  layerMask = 72;
  targetPosition = CentreAimPoint(transform().Position(), static_cast<std::uint32_t>(layerMask));
  return targetPosition;
}
