#pragma once
// The barrier in front of the player: takes the enemy bullets and shells that strike it and breaks
// at the fifth hit.
#include "core/audio_source_pools.h"
#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/ui/slider.h"

class BarrierHealth : public engine::Component {
 public:
  engine::Ref<engine::Slider> slider;
  engine::AssetRef<engine::AudioClip> barrier_Destroy_SFX, barrier_Hit_SFX;

  void OnStart() override;
  // One hit, whatever struck it.
  void TakeDamage();
  // Shows the hits left; `currentHP` is not used.
  void UpdateHealthBar(float maxHP, float currentHP);

  int HitsLeft() const { return hitCounter; }

  template <class B>
  static void Describe(B& b) {
    b.Field("slider", &BarrierHealth::slider);
    b.Field("barrier_Destroy_SFX", &BarrierHealth::barrier_Destroy_SFX)
        .Field("barrier_Hit_SFX", &BarrierHealth::barrier_Hit_SFX);
  }

 private:
  float maxHP = 5;
  int hitCounter = 5;
  engine::Ref<AudioSourcePooling> audioSourcePooling;
};
