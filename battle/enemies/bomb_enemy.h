#pragma once
// The bomb runner: runs straight at its target and blows itself up there. Its blast is its death,
// through its own health, so it counts one kill and leaves its wave like any other death.
#include "battle/enemies/enemy_base.h"
#include "battle/enemies/enemy_health.h"
#include "core/audio_source_pools.h"
#include "engine/animation/animator.h"
#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/navigation/navigation.h"

class BombEnemy : public EnemyBase {
 public:
  engine::AssetRef<engine::AudioClip> grenade_Explosion_SFX;

  void OnEnable() override;
  void OnUpdate() override;
  void EnemyMovement() override;
  void EnemyAttack(float attackSpeed, float bulletSpeed) override;

  template <class B>
  static void Describe(B& b) {
    EnemyBase::Describe(b);
    b.Field("grenade_Explosion_SFX", &BombEnemy::grenade_Explosion_SFX);
  }

 private:
  engine::Vec3 TargetPosition();

  engine::Vec3 playerPos{0};
  engine::Vec3 gatheringPoint2{0};
  engine::Ref<engine::NavAgent> agent;
  engine::Ref<engine::Animator> anim;
  engine::Ref<EnemyHealth> enemyHealth;
  engine::Ref<AudioSourcePooling> audioSourcePooling;
};
