#pragma once
// Plain records kept with the item data; nothing in the game reads or writes them yet.
#include <string>
#include <vector>

struct LevelProperty {
  int LevelIndex = 0;
  std::string LevelName;
  bool UnLockByDefault = false;
};

struct GunProperty {
  int GunIndex = 0;
  std::string GunName;
  int GunLevel = 0;
  float GunBaseDamage = 0;
  float BaseUnlockPrice = 0;
  bool UnLockByDefault = false;
  int BaseCardRequire = 0;
  float GunFireRate = 0;
};

struct ShopUpgradeSystem {
  struct GunLevelData {
    float unlockCost = 0;
    float damage = 0;
  };
  struct ShopItem {
    std::string gunName;
    bool isUnlocked = false;
    float unlockCost = 0;
    int unlockLevel = 0;
    std::vector<GunLevelData> gunLevelsData;
  };
  struct ShopData {
    std::vector<ShopItem> shopItems;
  };
};
