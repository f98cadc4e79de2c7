#pragma once
// The rifle trooper: runs to a point ahead of its target, stops, and shoots pooled troop bullets at
// it on a fixed rhythm until it dies.
#include "battle/enemies/trooper_base.h"
#include "engine/core/asset.h"
#include "engine/core/scene_object.h"

class TroopEnemy : public TrooperBase {
 public:
  engine::Ref<engine::SceneObject> firePoint;
  engine::AssetRef<engine::AudioClip> troopFire_SFX;

  void OnEnable() override;
  void OnUpdate() override;
  void EnemyMovement() override;
  void EnemyAttack(float attackSpeed, float bulletSpeed) override;

  template <class B>
  static void Describe(B& b) {
    EnemyBase::Describe(b);
    b.Field("firePoint", &TroopEnemy::firePoint).Field("troopFire_SFX", &TroopEnemy::troopFire_SFX);
  }
};
