#pragma once
// The head hit box of an enemy on foot: off when the enemy dies, on again when it is reused.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

class EnemyHealth;

class HeadShot : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> head;

  void OnEnable() override;
  void DisableBoxCollider(EnemyHealth* health);

  template <class B>
  static void Describe(B& b) {
    b.Field("head", &HeadShot::head);
  }

 private:
  engine::Ref<EnemyHealth> enemyHealth;
};

class HeadShotBehavior : public engine::Component {
 public:
  void OnEnable() override;
};
