#pragma once
// Explosive props that the level templates place among the enemies: a bomb and an oil barrel. Each
// has an enemy health; its death sets it off once, and the blast damages every enemy around it.
#include "battle/enemies/enemy_base.h"
#include "core/audio_source_pools.h"
#include "engine/core/asset.h"
#include "engine/core/object.h"

class EnemyHealth;
class GeneralStats;

class BombBehavior : public EnemyBase {
 public:
  engine::AssetRef<engine::AudioClip> grenade_Explosion_SFX;

  void OnEnable() override;
  void EnemyMovement() override {}
  void EnemyAttack(float /*attackSpeed*/, float /*bulletSpeed*/) override {}
  void Explode(EnemyHealth* health);

  template <class B>
  static void Describe(B& b) {
    EnemyBase::Describe(b);
    b.Field("grenade_Explosion_SFX", &BombBehavior::grenade_Explosion_SFX);
  }

 private:
  bool hasExploded = false;
};

class OilBarrelBehavior : public EnemyBase {
 public:
  engine::AssetRef<engine::AudioClip> barrelExplode;

  void OnEnable() override;
  void EnemyMovement() override {}
  void EnemyAttack(float /*attackSpeed*/, float /*bulletSpeed*/) override {}
  void Explode(EnemyHealth* health);

  template <class B>
  static void Describe(B& b) {
    EnemyBase::Describe(b);
    b.Field("barrelExplode", &OilBarrelBehavior::barrelExplode);
  }

 private:
  bool hasExploded = false;
  engine::Ref<GeneralStats> generalStats;
  engine::Ref<AudioSourcePooling> audioSourcePooling;
};
