#include "battle/mission/stage_controller.h"

#include <string>

#include "battle/mission/level_controller.h"
#include "battle/player/player_controller.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {
// False while the object or one of its ancestors is on its way out (a destroyed level, a scene
// unload): a stage end then would walk the player or start routines on objects being torn down.
bool BeingDestroyed(const engine::SceneObject& object) {
  for (const engine::SceneObject* o = &object; o; o = o->Parent())
    if (o->IsDestroyRequested()) return true;
  return false;
}
}  // namespace

void StageController::OnEnable() {
  ending_ = false;
  currentWave = 0;
  maxWave = static_cast<int>(waveInStage.size());
  if (!levelController) levelController = gameObject().GetComponentInParent<LevelController>();
  StartRoutine(WaitForFirstWave(this, 0.5f));
}

engine::Routine StageController::WaitForFirstWave(StageController* self, float time) {
  co_await engine::WaitGameSeconds(time);
  self->StartWave();
}

void StageController::StartWave() {
  if (waveInStage.empty()) {
    engine::Log::Warning(Where() + ": the stage has no waves; it ends at once");
    EndSatage();
    return;
  }
  engine::SceneObject* wave = currentWave < maxWave ? waveInStage[currentWave].Get() : nullptr;
  if (!wave) {
    engine::Log::Warning(Where() + ": wave " + std::to_string(currentWave) + " is missing; skipping it");
    EndWave();
    return;
  }
  wave->SetActive(true);
}

void StageController::EndWave() {
  // A straggler of a stage that has been switched off must not start its next wave.
  if (!gameObject().ActiveInHierarchy()) return;
  if (currentWave < maxWave - 1) {
    currentWave += 1;
    StartWave();
    return;
  }
  LevelController* level = levelController.Get();
  if (level && level->hasBossInThisLevel) return;  // the boss's end ends the stage
  EndSatage();
}

void StageController::EndSatage() {
  if (!gameObject().ActiveInHierarchy() || BeingDestroyed(gameObject())) return;
  if (ending_) return;
  ending_ = true;
  float delay = 1.5f;
  if (canPlayerMove) {
    if (PlayerController* player = PlayerController::instance()) {
      player->currentStage += 1;
      player->MoveToNextStage();
    } else {
      engine::Log::Warning(Where() + ": no player controller to walk to the next stage");
    }
    delay = 5;
  }
  StartRoutine(WaitForNextStage(this, delay));
}

engine::Routine StageController::WaitForNextStage(StageController* self, float time) {
  co_await engine::WaitGameSeconds(time);
  if (LevelController* level = self->levelController.Get())
    level->EndStage();
  else
    engine::Log::Warning(self->Where() + ": the stage belongs to no level; the level cannot go on");
}

OUTPOST_REGISTER_COMPONENT(StageController);
