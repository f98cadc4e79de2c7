#pragma once
// One stage of a level: enables its waves one after another as each wave's enemies die out, then,
// after a delay in which the player may walk on, hands control back to the level.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

class LevelController;

class StageController : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> waveInStage;  // plain waves in play order, inactive
  bool canPlayerMove = false;  // after this stage the player walks to the next firing position
  int currentWave = 0;
  int maxWave = 0;
  bool isBossDefeated = false;
  engine::Ref<LevelController> levelController;

  void OnEnable() override;

  // A wave's live-enemy list has emptied.
  void EndWave();
  // Ends the stage; once per enabling, and never for a stage that is not active.
  void EndSatage();
  bool IsEnding() const { return ending_; }

  template <class B>
  static void Describe(B& b) {
    b.Field("waveInStage", &StageController::waveInStage)
        .Field("canPlayerMove", &StageController::canPlayerMove);
    b.Field("isBossDefeated", &StageController::isBossDefeated);
    b.Field("levelController", &StageController::levelController);
  }

 private:
  void StartWave();
  static engine::Routine WaitForFirstWave(StageController* self, float time);
  static engine::Routine WaitForNextStage(StageController* self, float time);

  bool ending_ = false;
};
