#pragma once
// One holder per item; the save component lists them in item-id order (the position is the id,
// the holder's own index plays no part).
#include "core/data_assets.h"
#include "engine/core/component.h"

class Gun : public engine::Component {
 public:
  int index = 0;
  engine::AssetRef<GunDataSO> gunDataSO;
  template <class B>
  static void Describe(B& b) {
    b.Field("index", &Gun::index).Field("gunDataSO", &Gun::gunDataSO);
  }
};

class SpecialWeapon : public engine::Component {
 public:
  int index = 0;
  engine::AssetRef<SpecialWeaponSO> specialWeaponSO;
  template <class B>
  static void Describe(B& b) {
    b.Field("index", &SpecialWeapon::index).Field("specialWeaponSO", &SpecialWeapon::specialWeaponSO);
  }
};

class Troop : public engine::Component {
 public:
  int index = 0;
  engine::AssetRef<TroopSO> troopSO;
  template <class B>
  static void Describe(B& b) {
    b.Field("index", &Troop::index).Field("troopSO", &Troop::troopSO);
  }
};
