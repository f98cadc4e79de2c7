#pragma once
// Designer-authored numbers of each main gun, special weapon and troop. The game only reads them.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/reflect.h"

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
    b.Field("gun_Index", &GunDataSO::gun_Index).Field("gun_Name", &GunDataSO::gun_Name);
    b.Field("gun_unlockByDefault", &GunDataSO::gun_unlockByDefault)
        .Field("gun_MaxLevel", &GunDataSO::gun_MaxLevel);
    b.Field("gun_BaseDamage", &GunDataSO::gun_BaseDamage)
        .Field("gun_LevelUnlock", &GunDataSO::gun_LevelUnlock);
    b.Field("gun_BaseUpgradePrice", &GunDataSO::gun_BaseUpgradePrice)
        .Field("gun_fireRate", &GunDataSO::gun_fireRate);
    b.Field("gun_CardPrice", &GunDataSO::gun_CardPrice);
  }
};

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
    b.Field("specialWP_Index", &SpecialWeaponSO::specialWP_Index);
    b.Field("specialWP_Name", &SpecialWeaponSO::specialWP_Name);
    b.Field("gun_unlockByDefault", &SpecialWeaponSO::gun_unlockByDefault);
    b.Field("specialWP_MaxLevel", &SpecialWeaponSO::specialWP_MaxLevel);
    b.Field("specialWP_BaseDamage", &SpecialWeaponSO::specialWP_BaseDamage);
    b.Field("specialWP_LevelUnlock", &SpecialWeaponSO::specialWP_LevelUnlock);
    b.Field("specialWP_BaseUpgradePrice", &SpecialWeaponSO::specialWP_BaseUpgradePrice);
    b.Field("specialWP_CardPrice", &SpecialWeaponSO::specialWP_CardPrice);
  }
};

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
    b.Field("troop_Index", &TroopSO::troop_Index).Field("troop_Name", &TroopSO::troop_Name);
    b.Field("troop_unlockByDefault", &TroopSO::troop_unlockByDefault)
        .Field("troop_MaxLevel", &TroopSO::troop_MaxLevel);
    b.Field("troop_BaseDamage", &TroopSO::troop_BaseDamage)
        .Field("troop_LevelUnlock", &TroopSO::troop_LevelUnlock);
    b.Field("troop_BaseUpgradePrice", &TroopSO::troop_BaseUpgradePrice);
    b.Field("troop_CardPrice", &TroopSO::troop_CardPrice);
  }
};
