#include "battle/player/barrier_health.h"

#include "battle/arsenal/shot_feedback.h"
#include "engine/core/reflect.h"

OUTPOST_REGISTER_COMPONENT(BarrierHealth);

void BarrierHealth::OnStart() {
  audioSourcePooling = AudioSourcePooling::instance();
}

void BarrierHealth::TakeDamage() {
  hitCounter -= 1;
  UpdateHealthBar(maxHP, 0);
  const engine::Vec3 at = transform().Position();
  shot_feedback::Effect(EnumforPooling::HeavyEnemyHit, at, 0.5f);
  shot_feedback::Sound(barrier_Hit_SFX, at, 0.2f);
  if (hitCounter > 0) return;
  if (slider) slider->SetEnabled(false);
  shot_feedback::Sound(barrier_Destroy_SFX, at, 0.2f);
  shot_feedback::Effect(EnumforPooling::EnemyDestroy, at, 0.6f);
  gameObject().SetActive(false);
}

void BarrierHealth::UpdateHealthBar(float maxHPValue, float /*currentHP*/) {
  if (slider && maxHPValue > 0) slider->SetValue(static_cast<float>(hitCounter) / maxHPValue);
}
