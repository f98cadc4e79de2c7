#pragma once
// The fire-rate bonus target that a wave sets in front of the player: four hits destroy it and
// shorten the player's shot interval, once per bonus.
#include "core/audio_source_pools.h"
#include "engine/animation/animator.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

class GeneralStats;

class Bonus : public engine::Component {
 public:
  engine::AssetRef<engine::AudioClip> bonusDestroy_SFX;
  engine::Event<Bonus*> onBonusDestroy;

  void OnEnable() override;
  // A player bullet struck the target.
  void Hit();
  int Counter() const { return counter; }

  template <class B>
  static void Describe(B& b) {
    b.Field("bonusDestroy_SFX", &Bonus::bonusDestroy_SFX);
  }

 private:
  int counter = 0;
  engine::Ref<GeneralStats> generalStats;
  engine::Ref<AudioSourcePooling> audioSourcePooling;
  engine::Ref<engine::Animator> anim;
};
