#pragma once
// The drone: flies by tweens to a hover point above and ahead of the player, sways from side to
// side around it tipping into each move, shoots a pooled drone bullet at the player every 4 s from
// 10 s after it appears, and leaves a wreck whose parts fly apart when it dies.
#include "battle/enemies/enemy_base.h"
#include "core/audio_source_pools.h"
#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

class EnemyHealth;

class DroneEnemy : public EnemyBase {
 public:
  engine::Ref<engine::SceneObject> destroyed_Body;
  engine::Ref<engine::SceneObject> drone_Gun;
  engine::Ref<engine::SceneObject> firePoint;
  engine::AssetRef<engine::AudioClip> droneFire_SFX;

  void OnEnable() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void EnemyMovement() override {}
  void EnemyAttack(float attackSpeed, float bulletSpeed) override;
  void InstantiateDestroyedBody(EnemyHealth* health);

  engine::Vec3 HoverPoint() const { return endPosition; }

  template <class B>
  static void Describe(B& b) {
    EnemyBase::Describe(b);
    b.Field("destroyed_Body", &DroneEnemy::destroyed_Body)
        .Field("drone_Gun", &DroneEnemy::drone_Gun)
        .Field("firePoint", &DroneEnemy::firePoint)
        .Field("droneFire_SFX", &DroneEnemy::droneFire_SFX);
  }

 private:
  static engine::Routine DroneLoop(DroneEnemy* self);
  // Seconds for a move to `target`: a tenth of the distance, within [lowest, 10].
  float MoveDuration(const engine::Vec3& target, float lowest) const;
  // Tips the drone 15 degrees toward `along` for the first second of a move of `seconds`, and back
  // during its last second; returns the rotation before the lean.
  engine::Quat Lean(const engine::Vec3& along, float seconds);
  // One sway to `sign`'s side of the hover point; returns its seconds.
  float Sway(engine::Quat& rotationBefore);

  engine::Vec3 playerPos{0};
  engine::Ref<EnemyHealth> enemyHealth;
  engine::Vec3 endPosition{0};
  engine::Vec3 randomPos{0};
  engine::Vec3 rotateAxis{0};
  engine::Quat startRotation{1, 0, 0, 0};
  engine::Quat startRotation_while{1, 0, 0, 0};
  engine::Quat leanRotation{1, 0, 0, 0};
  float idleTime = 0;
  float sign = 1;
  engine::Vec3 direction2{0};
  engine::Vec3 directionToPlayer{0};
  engine::Vec3 offSet{0, 1, 0};
  engine::Ref<AudioSourcePooling> audioSourcePooling;
};
