#pragma once
// Hit points of every damageable enemy object (enemies, drone bullets, explosive props): takes the
// player's damage, plays the death its tag asks for, counts the kill once per life and tells the
// rest of the battle through its two events.
#include <set>
#include <string>

#include "battle/enemies/idamageable.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/slider.h"

namespace engine {
class Animator;
class BoxCollider;
class NavAgent;
}  // namespace engine
class AudioSourcePooling;
class GameManager;

class EnemyHealth : public engine::Component, public IDamageable {
 public:
  // Every hit that leaves hit points above zero.
  engine::Event<> OnGetHit;
  // The death of an enemy whose tag has a death rule that reports it (not drone bullets).
  engine::Event<EnemyHealth*> OnEnemyDead;
  engine::Ref<engine::Slider> slider;  // world-space bar above the enemy
  float maxHp = 100;
  float currentHp = 0;
  engine::AssetRef<engine::AudioClip> enemyDead1_SFX, enemyDead2_SFX, enemyDead3_SFX, enemyDead4_SFX,
      enemyDead5_SFX;
  engine::AssetRef<engine::AudioClip> heavyEnemyDead_SFX;

  void OnEnable() override;

  void TakeDamage(float damageAmount) override;
  void UpdateHealthBar(float maxHP, float currentHP);

  // Counts the enables: a death handler that re-issues this same pooled object synchronously
  // starts a new life, which the rest of the old death must leave alone.
  int LifeCount() const { return life_; }

  template <class B>
  static void Describe(B& b) {
    b.Field("slider", &EnemyHealth::slider).Field("maxHp", &EnemyHealth::maxHp);
    b.Field("enemyDead1_SFX", &EnemyHealth::enemyDead1_SFX)
        .Field("enemyDead2_SFX", &EnemyHealth::enemyDead2_SFX);
    b.Field("enemyDead3_SFX", &EnemyHealth::enemyDead3_SFX)
        .Field("enemyDead4_SFX", &EnemyHealth::enemyDead4_SFX);
    b.Field("enemyDead5_SFX", &EnemyHealth::enemyDead5_SFX);
    b.Field("heavyEnemyDead_SFX", &EnemyHealth::heavyEnemyDead_SFX);
  }

 private:
  void ApplyDeathRule();
  void CountKill(int lifeAtDeath);
  void WarnOnce(const std::string& what);
  static engine::Routine WaitForDead(EnemyHealth* self);

  engine::Ref<engine::NavAgent> agent;
  engine::Ref<engine::BoxCollider> boxCollider;
  engine::Ref<engine::Animator> anim;
  engine::Ref<AudioSourcePooling> audioSourcePooling;
  engine::Ref<GameManager> gameManager;
  int life_ = 0;
  std::set<std::string> warned_;
};
