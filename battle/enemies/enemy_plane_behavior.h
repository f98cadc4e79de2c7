#pragma once
// The enemy plane: flies toward the player along the world's −z axis, ever faster, goes back to its
// start once it is 10 units behind the player, and drops an air-strike rocket every 1.5 s, one
// hundred in all.
#include "core/audio_source_pools.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class EnemyPlaneBehavior : public engine::Component {
 public:
  float speed = 10;
  engine::AssetRef<engine::AudioClip> dropBomb_SFX;

  void OnEnable() override;
  void OnUpdate() override;

  template <class B>
  static void Describe(B& b) {
    b.Field("speed", &EnemyPlaneBehavior::speed).Field("dropBomb_SFX", &EnemyPlaneBehavior::dropBomb_SFX);
  }

 private:
  static engine::Routine DropBombs(EnemyPlaneBehavior* self);
  void Drop();

  engine::Vec3 startPos{0};
  engine::Ref<AudioSourcePooling> audioSourcePooling;
};
