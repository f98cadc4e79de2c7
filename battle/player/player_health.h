#pragma once
// The player's hit points: a bar, a hurt flash on each non-lethal hit, regeneration from a second
// after the last hit, the death trigger and the failure event through which the mission offers
// its revive.
#include "battle/enemies/idamageable.h"
#include "core/singleton.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"

class PlayerHealth : public Singleton<PlayerHealth>, public IDamageable {
 public:
  float maxHp = 100;
  float currentHp = 100;
  engine::Ref<engine::Image> hurtImage;
  engine::Ref<engine::Slider> slider;
  engine::Event<PlayerHealth*> OnLevelFailed;  // raised on every lethal hit

  void OnStart() override;
  void OnUpdate() override;

  void TakeDamage(float damage) override;
  void UpdateHealthBar(float maxHP, float currentHP);

  bool IsPlayerDead() const { return isPlayerDead; }

  template <class B>
  static void Describe(B& b) {
    b.Field("maxHp", &PlayerHealth::maxHp).Field("hurtImage", &PlayerHealth::hurtImage);
    b.Field("slider", &PlayerHealth::slider);
  }

 private:
  static engine::Routine HurtFlash(PlayerHealth* self);

  float hurtTime = 1.5f;
  float fadingIndex = 0;
  bool isHealing = false;  // the overlay is fading
  bool canRegenerateHeal = true;
  float timeSinceLastDamage = 0;
  float healAmount = 5;
  bool isPlayerDead = false;
  engine::Color originalColor{};
  bool reviveOffered_ = false;  // the failure event has reached the mission once
  bool failureSent_ = false;    // a later fall has ended the mission
  bool warnedBarRange_ = false;
};
