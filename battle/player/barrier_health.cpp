/*
 * Counts the barrier's hits down, showing each on the bar with an effect and a sound, and switches
 * the object off when none are left.
 */
#include "battle/player/barrier_health.h"

#include "core/pooled_spawn.h"
#include "engine/core/reflect.h"

OUTPOST_REGISTER_COMPONENT(BarrierHealth);

void BarrierHealth::OnStart() {
  audioSourcePooling = AudioSourcePooling::instance();
}

void BarrierHealth::TakeDamage() {
  hitCounter -= 1;
  // Drawn after the count has dropped: the first hit shows 4 / 5 = 0.8.
  UpdateHealthBar(maxHP, 0);
  const engine::Vec3 at = transform().Position();
  SpawnPooledEffect(EnumforPooling::HeavyEnemyHit, at, {}, 0.5f);
  PlayPooledSound(barrier_Hit_SFX, at, 0.2f);
  if (hitCounter > 0) return;
  if (slider) slider->SetEnabled(false);
  PlayPooledSound(barrier_Destroy_SFX, at, 0.2f);
  SpawnPooledEffect(EnumforPooling::EnemyDestroy, at, {}, 0.6f);
  gameObject().SetActive(false);
}

void BarrierHealth::UpdateHealthBar(float maxHPValue, float /*currentHP*/) {
  if (slider && maxHPValue > 0) slider->SetValue(static_cast<float>(hitCounter) / maxHPValue);
}
