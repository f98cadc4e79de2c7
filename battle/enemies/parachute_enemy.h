#pragma once
// The parachute trooper and its canopy: it falls under the canopy, lands on the ground, walks to a
// point ahead of where the player stood when it appeared, and shoots from there. It has no
// navigation agent while it falls: an enabled agent would snap the falling body onto the mesh,
// and the enemy health switches on any agent it finds when a life starts. So each landing adds
// one and each life's end removes it.
#include "battle/enemies/trooper_base.h"
#include "engine/core/asset.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

class ParachuteEnemy : public TrooperBase {
 public:
  engine::Ref<engine::SceneObject> firePoint;
  engine::Ref<engine::SceneObject> parachute;
  engine::AssetRef<engine::AudioClip> troopFire_SFX;

  void OnWake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnContactEnter(const engine::Contact& contact) override;
  void EnemyMovement() override;
  void EnemyAttack(float attackSpeed, float bulletSpeed) override;

  // A shot canopy: the trooper drops and takes 1000 damage a second later, if still in this life.
  void CanopyShot();
  bool OnAir() const { return onAir; }

  template <class B>
  static void Describe(B& b) {
    EnemyBase::Describe(b);
    b.Field("firePoint", &ParachuteEnemy::firePoint)
        .Field("parachute", &ParachuteEnemy::parachute)
        .Field("troopFire_SFX", &ParachuteEnemy::troopFire_SFX);
  }

 private:
  static engine::Routine Land(ParachuteEnemy* self);
  static engine::Routine DelayedCanopyKill(ParachuteEnemy* self);

  float timer2 = 0;
  bool onAir = true;
  // The falling drag of the template, restored at each enable.
  float fallDrag = 0;
  float fallAngularDrag = 0.05f;
  engine::RoutineHandle landing;
};

class ParachuteBaloBehavior : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> parachute_Enemy;

  void OnContactEnter(const engine::Contact& contact) override;
  void OnTriggerEnter(engine::Collider& other) override;

  template <class B>
  static void Describe(B& b) {
    b.Field("parachute_Enemy", &ParachuteBaloBehavior::parachute_Enemy);
  }

 private:
  void Touch(engine::SceneObject& other);
};
