#pragma once
// The tanks: the pooled tank that drives to a point ahead of the player, the air-mission tank that
// waits on the ground for the helicopter, and the boss whose end ends its stage. Each turns its
// turret toward the player and fires instantiated shells.
#include "battle/enemies/enemy_base.h"
#include "core/audio_source_pools.h"
#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/navigation/navigation.h"

class StageController;

// What the three tanks share: the turret, the muzzle and the shell.
class TankFamily : public EnemyBase {
 public:
  engine::Ref<engine::SceneObject> tankBulletTemplate;
  engine::Ref<engine::SceneObject> tankHead;
  engine::Ref<engine::SceneObject> firePoint;

  template <class B>
  static void Describe(B& b) {
    EnemyBase::Describe(b);
    b.Field("tankBulletTemplate", &TankFamily::tankBulletTemplate)
        .Field("tankHead", &TankFamily::tankHead)
        .Field("firePoint", &TankFamily::firePoint);
  }

 protected:
  // The turret's world rotation moves toward the muzzle-to-aim direction by rotateSpeed × frame time.
  void AimTurret();
  // One shell along `shotDirection`, with the firing sound and the muzzle flash.
  void FireShell(const engine::AssetRef<engine::AudioClip>& clip, float volume,
                 const engine::Vec3& shotDirection, float effectScale);

  engine::Vec3 playerPos{0};
  engine::Vec3 angleToRotate{0};
  engine::Quat targetAngle{1, 0, 0, 0};
  engine::Ref<AudioSourcePooling> audioSourcePooling;
};

class TankEnemy : public TankFamily {
 public:
  engine::AssetRef<engine::AudioClip> tankFire_SFX;

  void OnEnable() override;
  void OnUpdate() override;
  void EnemyMovement() override;
  void EnemyAttack(float attackSpeed, float bulletSpeed) override;

  template <class B>
  static void Describe(B& b) {
    TankFamily::Describe(b);
    b.Field("tankFire_SFX", &TankEnemy::tankFire_SFX);
  }

 private:
  float timer2 = 0;
  engine::Ref<engine::NavAgent> agent;
};

class TankEnemyAirMission : public TankFamily {
 public:
  engine::AssetRef<engine::AudioClip> tankAirMissionFire_SFX;

  void OnEnable() override;
  void OnUpdate() override;
  void EnemyMovement() override {}
  void EnemyAttack(float attackSpeed, float bulletSpeed) override;

  template <class B>
  static void Describe(B& b) {
    TankFamily::Describe(b);
    b.Field("tankAirMissionFire_SFX", &TankEnemyAirMission::tankAirMissionFire_SFX);
  }

 private:
  bool canAttackFirstTime = true;
};

class TankBossEnemy : public TankFamily {
 public:
  engine::AssetRef<engine::AudioClip> tankFire_SFX;
  engine::Ref<engine::SceneObject> healthSlider;
  engine::Ref<StageController> stageController;

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void EnemyMovement() override;
  void EnemyAttack(float attackSpeed, float bulletSpeed) override;

  template <class B>
  static void Describe(B& b) {
    TankFamily::Describe(b);
    b.Field("tankFire_SFX", &TankBossEnemy::tankFire_SFX)
        .Field("healthSlider", &TankBossEnemy::healthSlider)
        .Field("stageController", &TankBossEnemy::stageController);
  }

 private:
  static engine::Routine ShowHealthBar(TankBossEnemy* self);

  bool canMove = true;
  engine::Ref<engine::NavAgent> agent;
};
