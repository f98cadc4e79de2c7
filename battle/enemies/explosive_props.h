#pragma once
// Explosive props that the level templates place among the enemies: a bomb and an oil barrel. Each
// has an enemy health; its death sets it off once, and the blast damages every enemy around it.
#include "battle/enemies/enemy_base.h"
#include "core/audio_source_pools.h"
#include "engine/core/asset.h"
#include "engine/core/object.h"

class EnemyHealth;
class GeneralStats;

// What the two props share: they neither move nor attack, and their death sets them off once per
// time they are enabled.
class ExplosiveProp : public EnemyBase {
 public:
  void OnEnable() override;
  void EnemyMovement() override {}
  void EnemyAttack(float /*attackSpeed*/, float /*bulletSpeed*/) override {}
  void Explode(EnemyHealth* health);

 protected:
  // The blast itself, run by the first Explode after each enable.
  virtual void Detonate(EnemyHealth* health) = 0;

 private:
  bool hasExploded = false;
};

class BombBehavior : public ExplosiveProp {
 public:
  engine::AssetRef<engine::AudioClip> grenade_Explosion_SFX;

  template <class B>
  static void Describe(B& b) {
    EnemyBase::Describe(b);
    b.Field("grenade_Explosion_SFX", &BombBehavior::grenade_Explosion_SFX);
  }

 protected:
  void Detonate(EnemyHealth* health) override;
};

class OilBarrelBehavior : public ExplosiveProp {
 public:
  engine::AssetRef<engine::AudioClip> barrelExplode;

  void OnEnable() override;

  template <class B>
  static void Describe(B& b) {
    EnemyBase::Describe(b);
    b.Field("barrelExplode", &OilBarrelBehavior::barrelExplode);
  }

 protected:
  void Detonate(EnemyHealth* health) override;

 private:
  engine::Ref<GeneralStats> generalStats;
  engine::Ref<AudioSourcePooling> audioSourcePooling;
};
