#pragma once
// The root of a level template: prepares the player for the two special levels, enables the
// stages one after another and raises the level's end after the last.
#include <set>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

class AudioSourcePooling;
class PlayerController;

class LevelController : public engine::Component {
 public:
  // Where the set-up puts the player on the air mission (index 4) and the tank mission (index 8).
  static constexpr int kAirMissionIndex = 4;
  static constexpr int kTankMissionIndex = 8;
  static inline const engine::Vec3 kAirMissionPlayerPosition{0, 70, -250};
  static inline const engine::Vec3 kTankMissionPlayerPosition{78.65f, 37.5f, 45.42f};

  int totalEnemyCount = 1;  // the level's kill target
  bool hasBossInThisLevel = false;
  std::vector<engine::Ref<engine::SceneObject>> stageInLevel;  // in play order, inactive in the template
  int currentStage = 0;
  int maxStage = 0;
  engine::AssetRef<engine::AudioClip> missionComplete_SFX;
  engine::Event<LevelController*> OnLevelEnd;

  void OnEnable() override;

  // Called by a stage when its end delay has run out.
  void EndStage();

  template <class B>
  static void Describe(B& b) {
    b.Field("totalEnemyCount", &LevelController::totalEnemyCount);
    b.Field("hasBossInThisLevel", &LevelController::hasBossInThisLevel);
    b.Field("stageInLevel", &LevelController::stageInLevel);
    b.Field("missionComplete_SFX", &LevelController::missionComplete_SFX);
  }

 private:
  void CheckLevel();
  void StartStage();
  void EndLevel();
  static engine::Routine WaitForFirstStage(LevelController* self, float time);
  void SetStageActive(int index, bool active);

  engine::Ref<AudioSourcePooling> audioSourcePooling;
  engine::Ref<PlayerController> playerController;
  int currentLevelIndex = 0;
  engine::Vec3 currentRotation{0};
  engine::Vec3 offset{20, -40, 0};
  engine::Quat offsetRotation{1, 0, 0, 0};
  engine::Quat newRotation{1, 0, 0, 0};
};
