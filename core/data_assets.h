/*
 * Defines three asset types that hold plain numbers and names, and describes each field to a
 * builder under a string name. The numeric fields carry a range from item_limits, shared by the
 * three types so that guns, special weapons and troops are held to the same bounds. The limits are
 * doubles and serve both the int and the float fields.
 */
#pragma once
// Designer-authored numbers of each main gun, special weapon and troop. The game only reads them.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/reflect.h"

// What content may give an item: room for any balance, none for a price that overflows, a gun
// that never fires or a damage that heals.
namespace item_limits {
constexpr double kMaxIndex = 1000;
// Bounds both an item's top level and the level that unlocks it. It equals
// GunSaveClass::kMaxItemLevel; if it were raised alone, an item level above 1000 would be written
// to the save but read back as 1.
constexpr double kMaxLevel = 1000;
constexpr double kMaxDamage = 100000;
// Below 2^24 (16,777,216), so a float price holds every whole number up to this limit exactly.
constexpr double kMaxPrice = 10000000;
// At 0.01 seconds between shots a gun fires at most 100 times a second; a lower bound of 0 would
// admit an interval of no length.
constexpr double kMinShotInterval = 0.01;  // seconds
constexpr double kMaxShotInterval = 10;
}  // namespace item_limits

// The only one of the three types with a firing interval.
class GunDataSO : public engine::Asset {
 public:
  int gun_Index = 0;
  std::string gun_Name;
  bool gun_unlockByDefault = false;
  int gun_MaxLevel = 0;
  float gun_BaseDamage = 0;
  float gun_LevelUnlock = 0;  // level number counted from 1, a whole number
  float gun_BaseUpgradePrice = 0;
  float gun_fireRate = 0;  // seconds between shots
  float gun_CardPrice = 0;

  template <class B>
  static void Describe(B& b) {
    using namespace item_limits;
    b.Field("gun_Index", &GunDataSO::gun_Index).Within(0, kMaxIndex).Field("gun_Name", &GunDataSO::gun_Name);
    b.Field("gun_unlockByDefault", &GunDataSO::gun_unlockByDefault);
    // Starts at 1, so the member's initial 0 is outside the range and does not count as a valid
    // top level.
    b.Field("gun_MaxLevel", &GunDataSO::gun_MaxLevel).Within(1, kMaxLevel);
    b.Field("gun_BaseDamage", &GunDataSO::gun_BaseDamage).Within(0, kMaxDamage);
    b.Field("gun_LevelUnlock", &GunDataSO::gun_LevelUnlock).Within(0, kMaxLevel);
    b.Field("gun_BaseUpgradePrice", &GunDataSO::gun_BaseUpgradePrice).Within(0, kMaxPrice);
    // The initial 0 is out of range here too, as the interval must be at least 0.01.
    b.Field("gun_fireRate", &GunDataSO::gun_fireRate).Within(kMinShotInterval, kMaxShotInterval);
    b.Field("gun_CardPrice", &GunDataSO::gun_CardPrice).Within(0, kMaxPrice);
  }
};

// Has the gun's fields except the firing interval, under its own prefix.
class SpecialWeaponSO : public engine::Asset {
 public:
  int specialWP_Index = 0;
  std::string specialWP_Name;
  bool gun_unlockByDefault = false;  // keeps the gun prefix
  int specialWP_MaxLevel = 0;
  float specialWP_BaseDamage = 0;
  float specialWP_LevelUnlock = 0;
  float specialWP_BaseUpgradePrice = 0;
  float specialWP_CardPrice = 0;

  template <class B>
  static void Describe(B& b) {
    using namespace item_limits;
    b.Field("specialWP_Index", &SpecialWeaponSO::specialWP_Index).Within(0, kMaxIndex);
    b.Field("specialWP_Name", &SpecialWeaponSO::specialWP_Name);
    // The described name matches the member, gun prefix included; it is a separate string, so
    // renaming the member alone leaves it unchanged.
    b.Field("gun_unlockByDefault", &SpecialWeaponSO::gun_unlockByDefault);
    b.Field("specialWP_MaxLevel", &SpecialWeaponSO::specialWP_MaxLevel).Within(1, kMaxLevel);
    b.Field("specialWP_BaseDamage", &SpecialWeaponSO::specialWP_BaseDamage).Within(0, kMaxDamage);
    b.Field("specialWP_LevelUnlock", &SpecialWeaponSO::specialWP_LevelUnlock).Within(0, kMaxLevel);
    b.Field("specialWP_BaseUpgradePrice", &SpecialWeaponSO::specialWP_BaseUpgradePrice).Within(0, kMaxPrice);
    b.Field("specialWP_CardPrice", &SpecialWeaponSO::specialWP_CardPrice).Within(0, kMaxPrice);
  }
};

// Same fields and ranges as a special weapon, but the unlock flag carries the troop prefix.
class TroopSO : public engine::Asset {
 public:
  int troop_Index = 0;
  std::string troop_Name;
  bool troop_unlockByDefault = false;
  int troop_MaxLevel = 0;
  float troop_BaseDamage = 0;
  float troop_LevelUnlock = 0;
  float troop_BaseUpgradePrice = 0;
  float troop_CardPrice = 0;

  template <class B>
  static void Describe(B& b) {
    using namespace item_limits;
    b.Field("troop_Index", &TroopSO::troop_Index)
        .Within(0, kMaxIndex)
        .Field("troop_Name", &TroopSO::troop_Name);
    b.Field("troop_unlockByDefault", &TroopSO::troop_unlockByDefault);
    b.Field("troop_MaxLevel", &TroopSO::troop_MaxLevel).Within(1, kMaxLevel);
    b.Field("troop_BaseDamage", &TroopSO::troop_BaseDamage).Within(0, kMaxDamage);
    b.Field("troop_LevelUnlock", &TroopSO::troop_LevelUnlock).Within(0, kMaxLevel);
    b.Field("troop_BaseUpgradePrice", &TroopSO::troop_BaseUpgradePrice).Within(0, kMaxPrice);
    b.Field("troop_CardPrice", &TroopSO::troop_CardPrice).Within(0, kMaxPrice);
  }
};
