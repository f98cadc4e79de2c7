/*
 * Takes hits through TakeDamage, while OnUpdate heals the player and fades the hurt overlay frame
 * by frame. The two meet in timeSinceLastDamage and canRegenerateHeal, which a hit resets, and in
 * isHealing, which HurtFlash raises for OnUpdate to act on. OnStart has to run before the first
 * hit, since it fills currentHp and connects the mission to the failure event.
 */
#include "battle/player/player_health.h"

#include <algorithm>

#include "battle/mission/game_manager.h"
#include "battle/player/player_controller.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"

OUTPOST_REGISTER_COMPONENT(PlayerHealth);

void PlayerHealth::OnStart() {
  if (GameManager* game = GameManager::instance())
    OnLevelFailed.Add(game, &GameManager::MissionFailed_Revive);
  currentHp = maxHp;
  if (hurtImage) originalColor = hurtImage->color;
}

void PlayerHealth::TakeDamage(float damage) {
  canRegenerateHeal = false;
  timeSinceLastDamage = 0;
  // Read before the subtraction, so a hit on a player already at or below 0 does not count as a
  // new fall.
  const bool wasAlive = currentHp > 0;
  currentHp -= damage;
  UpdateHealthBar(maxHp, currentHp);
  if (currentHp <= 0) {
    // isPlayerDead is not cleared again, so the death animation is triggered at most once.
    if (!isPlayerDead) {
      if (PlayerController* player = PlayerController::instance(); player && player->playerAnim)
        player->playerAnim->SetTrigger("isDead");
      isPlayerDead = true;
    }
    if (OnLevelFailed.HasHandlers()) {
      reviveOffered_ = true;
      OnLevelFailed.Raise(this);
    } else if (reviveOffered_ && wasAlive && GameManager::canPlay && !failureSent_) {
      // The one revive was taken and the player fell again in play: this fall ends the mission
      // (once) instead of leaving it running with the player at no hit points.
      failureSent_ = true;
      if (GameManager* game = GameManager::instance()) game->MissionFailed();
    }
    return;
  }
  if (currentHp <= 100 && hurtImage) {
    engine::Color c = originalColor;
    c.a = 1;
    hurtImage->color = c;
    hurtImage->SetEnabled(true);
    StartRoutine(HurtFlash(this));
  }
}

engine::Routine PlayerHealth::HurtFlash(PlayerHealth* self) {
  self->isHealing = true;
  if (self->hurtImage) self->hurtImage->SetEnabled(true);
  co_await engine::WaitGameSeconds(self->hurtTime);
  self->fadingIndex = 0;
  if (self->hurtImage) self->hurtImage->SetEnabled(false);
  self->isHealing = false;
}

void PlayerHealth::OnUpdate() {
  const float dt = engine::Time::DeltaTime();
  if (isHealing && hurtImage) {
    fadingIndex += dt;
    engine::Color c = hurtImage->color;
    // fadingIndex is itself a running sum, so the fade speeds up: at 60 frames a second, from
    // alpha 1 and index 0, alpha is about 0.08 after ten frames and below 0 on the eleventh.
    c.a -= fadingIndex;
    hurtImage->color = c;
    if (c.a <= 0) isHealing = false;
  }
  timeSinceLastDamage += dt;
  if (timeSinceLastDamage >= 1) canRegenerateHeal = true;
  if (canRegenerateHeal && currentHp < maxHp) {
    UpdateHealthBar(maxHp, currentHp);
    // Five points a second: climbing from 40 to 100 takes 12 s, and the cap stops the last step
    // from overshooting maxHp.
    currentHp = std::min(maxHp, currentHp + healAmount * dt);
  }
}

void PlayerHealth::UpdateHealthBar(float maxHP, float currentHP) {
  if (!slider) {
    engine::Log::Warning(gameObject().Name());
    return;
  }
  if (maxHP <= 0) {
    if (!warnedBarRange_)
      engine::Log::Warning("PlayerHealth: full hit points are not above 0; the bar shows empty.");
    warnedBarRange_ = true;
    slider->SetValue(0);
    return;
  }
  slider->SetValue(currentHP / maxHP);
}
