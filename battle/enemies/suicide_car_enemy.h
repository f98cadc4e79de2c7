#pragma once
// The suicide car: drives at the place where the player stood when it appeared and explodes within
// 7 units of it. The blast is its death, through its own health.
#include "battle/enemies/enemy_base.h"
#include "core/audio_source_pools.h"
#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/navigation/navigation.h"

class SuicideCarEnemy : public EnemyBase {
 public:
  engine::AssetRef<engine::AudioClip> carExplode_SFX;

  void OnEnable() override;
  void OnUpdate() override;
  void EnemyMovement() override {}
  void EnemyAttack(float attackSpeed, float bulletSpeed) override;

  template <class B>
  static void Describe(B& b) {
    EnemyBase::Describe(b);
    b.Field("carExplode_SFX", &SuicideCarEnemy::carExplode_SFX);
  }

 private:
  engine::Vec3 playerPos{0};
  engine::Ref<engine::NavAgent> agent;
  engine::Ref<AudioSourcePooling> audioSourcePooling;
};
