#pragma once
// Contact rules of the enemies' projectiles: the pooled bullets (their own tag says their kind) and
// the tanks' shells. Each rule deals its damage and turns the projectile off; any other contact
// leaves it flying.
#include "core/audio_source_pools.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"

class EnemyBulletFunction : public engine::Component {
 public:
  engine::AssetRef<engine::AudioClip> tankBulletHit_SFX;
  engine::AssetRef<engine::AudioClip> droneBulletHit_SFX;

  void OnEnable() override;
  void OnContactEnter(const engine::Contact& contact) override;
  void OnTriggerEnter(engine::Collider& other) override;

  template <class B>
  static void Describe(B& b) {
    b.Field("tankBulletHit_SFX", &EnemyBulletFunction::tankBulletHit_SFX)
        .Field("droneBulletHit_SFX", &EnemyBulletFunction::droneBulletHit_SFX);
  }

 private:
  void Touch(engine::SceneObject& other);
  engine::Ref<AudioSourcePooling> audioSourcePooling;
};

class EnemyRocketBehavior : public engine::Component {
 public:
  engine::AssetRef<engine::AudioClip> tankBulletHit_SFX;

  void OnEnable() override;
  void OnContactEnter(const engine::Contact& contact) override;
  void OnTriggerEnter(engine::Collider& other) override;

  template <class B>
  static void Describe(B& b) {
    b.Field("tankBulletHit_SFX", &EnemyRocketBehavior::tankBulletHit_SFX);
  }

 private:
  void Touch(engine::SceneObject& other);
  engine::Ref<AudioSourcePooling> audioSourcePooling;
};
