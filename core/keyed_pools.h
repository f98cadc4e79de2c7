/*
 * Three singleton components of the same shape, each pairing a described table of rows with a map
 * from kind to list that OnStart builds from it. Callers ask a getter for a kind, set the object
 * up and activate it, which is what makes it busy; switching it off again returns it, with no call
 * back to the pool.
 */
#pragma once
// Pools filled before their first frame from a designer table of (kind, template, amount). When a
// kind is all busy it grows by one copy of the first table entry of that kind.
#include <map>
#include <vector>

#include "core/pool_kinds.h"
#include "core/pooled_copies.h"
#include "core/singleton.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

// The pool behind SpawnPooledEffect, which places the object it gets and then activates it.
class EffectPool : public Singleton<EffectPool> {
 public:
  struct EffectInfo {
    EnumforPooling::ObjectList effectType = EnumforPooling::MachineGunEffect;
    engine::Ref<engine::SceneObject> effectTemplate;
    int effectAmount = 0;
    template <class B>
    static void Describe(B& b) {
      b.Field("effectType", &EffectInfo::effectType).Field("effectTemplate", &EffectInfo::effectTemplate);
      // The range covers one row's starting copies, 0 to 1000; growth during play is not held to
      // it.
      b.Field("effectAmount", &EffectInfo::effectAmount).Within(0, kMaxPoolAmount);
    }
  };
  // Row order matters when a kind appears twice, since growth copies the first matching row.
  std::vector<EffectInfo> effectInfos;
  // A missing key and an empty list differ: the first gives null at once, the second still tries
  // to grow from the table.
  std::map<EnumforPooling::ObjectList, KeptPooledList> effectPools;

  // A free effect object (own active flag off), still inactive; none when the kind has no list.
  engine::SceneObject* GetEffectPool(EnumforPooling::ObjectList kind);
  void InitializeEffectPool(const EffectInfo& info);

  void OnStart() override;

  template <class B>
  static void Describe(B& b) {
    // Just the table is described; the map is working state, rebuilt from it at start.
    b.Field("effectInfos", &EffectPool::effectInfos);
  }
};

class EnemyBulletPool : public Singleton<EnemyBulletPool> {
 public:
  struct EnemyBulletInfo {
    EnumForEnemyBullet::ObjectList enemyBulletType = EnumForEnemyBullet::TroopEnemyBullet;
    engine::Ref<engine::SceneObject> enemyBulletTemplate;
    int bulletAmount = 0;
    template <class B>
    static void Describe(B& b) {
      b.Field("enemyBulletType", &EnemyBulletInfo::enemyBulletType);
      b.Field("enemyBulletTemplate", &EnemyBulletInfo::enemyBulletTemplate);
      b.Field("bulletAmount", &EnemyBulletInfo::bulletAmount).Within(0, kMaxPoolAmount);
    }
  };
  std::vector<EnemyBulletInfo> bulletInfos;
  std::map<EnumForEnemyBullet::ObjectList, KeptPooledList> enemyBulletPools;

  engine::SceneObject* GetEnemyBulletPool(EnumForEnemyBullet::ObjectList kind);
  // Gives the row's kind a new list before filling it, so calling it again for a kind does not add
  // to the old list.
  void InitializeEnemyBulletPool(const EnemyBulletInfo& info);

  void OnStart() override;

  template <class B>
  static void Describe(B& b) {
    b.Field("bulletInfos", &EnemyBulletPool::bulletInfos);
  }
};

class EnemyPool : public Singleton<EnemyPool> {
 public:
  struct EnemyInfo {
    EnumForEnemyType::ObjectList enemyType = EnumForEnemyType::TroopEnemy;
    engine::Ref<engine::SceneObject> enemyTemplate;
    int enemyAmount = 0;
    template <class B>
    static void Describe(B& b) {
      b.Field("enemyType", &EnemyInfo::enemyType).Field("enemyTemplate", &EnemyInfo::enemyTemplate);
      b.Field("enemyAmount", &EnemyInfo::enemyAmount).Within(0, kMaxPoolAmount);
    }
  };
  std::vector<EnemyInfo> enemyInfos;
  std::map<EnumForEnemyType::ObjectList, KeptPooledList> enemyPools;

  // Returns an inactive enemy, or null when the kind has no list or no template to grow from;
  // callers need to check.
  engine::SceneObject* GetEnemyPool(EnumForEnemyType::ObjectList kind);
  void InitializeEnemyPool(const EnemyInfo& info);

  void OnStart() override;

  template <class B>
  static void Describe(B& b) {
    b.Field("enemyInfos", &EnemyPool::enemyInfos);
  }
};
