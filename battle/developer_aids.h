#pragma once
// Small components of the play scene that no other code calls: a shell ejection on the mouse
// buttons (`FP_Shooting`) with its shells' sound (`Sound`), two keyboard aids for developers
// (`TestShot` plays the gun animations, `EnemyController` damages every enemy at once), a level
// picker (`LevelSelector`) and a component without behaviour (`ShieldBehavior`).
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

class FP_Shooting : public engine::Component {
 public:
  float ShootingSlowness = 0.2f;
  engine::Ref<engine::SceneObject> SpawnPositionCar;
  engine::Ref<engine::SceneObject> Cardridge, Cardridge01;

  void OnUpdate() override;

  template <class B>
  static void Describe(B& b) {
    b.Field("ShootingSlowness", &FP_Shooting::ShootingSlowness);
    b.Field("SpawnPositionCar", &FP_Shooting::SpawnPositionCar);
    b.Field("Cardridge", &FP_Shooting::Cardridge).Field("Cardridge01", &FP_Shooting::Cardridge01);
  }

 private:
  static engine::Routine Shooting(FP_Shooting* self, engine::Ref<engine::SceneObject> shell);

  bool beingHandled = false;
};

class Sound : public engine::Component {
 public:
  void OnStart() override;

 private:
  engine::Ref<engine::AudioSource> shell;
};

class TestShot : public engine::Component {
 public:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Animator> m_Animation;
};

class EnemyController : public engine::Component {
 public:
  void OnUpdate() override;
  // Every enabled enemy health of the scene takes 300 damage.
  void DestroyAll();
};

class LevelSelector : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> levels;
  int currentLevel = 0;
  engine::Ref<engine::SceneObject> levelSelectorPannel;

  void SetCurrentLevelActive();
  void SetAllLevelInactive();

  template <class B>
  static void Describe(B& b) {
    b.Field("levels", &LevelSelector::levels).Field("currentLevel", &LevelSelector::currentLevel);
    b.Field("levelSelectorPannel", &LevelSelector::levelSelectorPannel);
    b.Operation("SetCurrentLevelActive", &LevelSelector::SetCurrentLevelActive);
    b.Operation("SetAllLevelInactive", &LevelSelector::SetAllLevelInactive);
  }
};

class ShieldBehavior : public engine::Component {};
