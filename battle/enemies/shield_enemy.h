#pragma once
// The shield trooper: runs close to its target and strikes it directly, with no projectile, so the
// barrier does not stop it.
#include "battle/enemies/trooper_base.h"
#include "engine/core/asset.h"

class ShieldEnemy : public TrooperBase {
 public:
  engine::AssetRef<engine::AudioClip> shieldAttack_SFX;

  void OnEnable() override;
  void OnUpdate() override;
  void EnemyMovement() override;
  void EnemyAttack(float attackSpeed, float bulletSpeed) override;

  template <class B>
  static void Describe(B& b) {
    EnemyBase::Describe(b);
    b.Field("shieldAttack_SFX", &ShieldEnemy::shieldAttack_SFX);
  }
};
