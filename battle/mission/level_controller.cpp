/*
 * Runs a level as a chain of stages, with one stage object switched on at a time. Enabling it
 * hands the kill target to the mission controller, subscribes that controller to the level's end,
 * places the player for the level index and starts a short wait. After the wait the first stage
 * goes on; each EndStage call then moves to the next one, and the last raises OnLevelEnd, which
 * leads to the reward or is held while a revive offer is up.
 */
#include "battle/mission/level_controller.h"

#include <string>

#include "battle/arsenal/general_stats.h"
#include "battle/mission/game_manager.h"
#include "battle/player/player_controller.h"
#include "core/audio_source_pools.h"
#include "core/pooled_spawn.h"
#include "core/save_and_load.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

void LevelController::OnEnable() {
  GameManager* gm = GameManager::instance();
  if (gm) {
    // Written before the bar is redrawn, because UpdateProgressBar divides the kill count by it.
    gm->totalEnemyInLevel = totalEnemyCount;
    gm->UpdateProgressBar();
  } else {
    engine::Log::Warning(Where() + ": no mission controller: the level's end reaches nobody");
  }
  playerController = PlayerController::instance();
  // The Has test keeps a second enable from subscribing twice; EndMission removes itself when it
  // runs.
  if (gm && !OnLevelEnd.Has(gm, &GameManager::EndMission)) OnLevelEnd.Add(gm, &GameManager::EndMission);
  GameManager::canPlay = true;
  audioSourcePooling = AudioSourcePooling::instance();
  currentStage = 0;
  maxStage = static_cast<int>(stageInLevel.size());
  // Counted in game time, which stands still until the hold-to-play button starts the clock, so no
  // stage begins under that panel.
  StartRoutine(WaitForFirstStage(this, 0.05f));
  CheckLevel();
}

void LevelController::CheckLevel() {
  SaveAndLoad* save = SaveAndLoad::instance();
  currentLevelIndex = save ? save->gunSaveClass.currentLevelIndex : 0;
  PlayerController* player = playerController.Get();
  GeneralStats* stats = GeneralStats::instance();
  if ((currentLevelIndex == 4 || currentLevelIndex == 8) && !stats)
    engine::Log::Warning(Where() + ": no battle statistics: the mission's projectile speeds are not set");
  if (!player) {
    engine::Log::Warning(Where() + ": no player controller: the player is not prepared for the level");
  }

  if (currentLevelIndex == 4) {
    // The air mission: the player rides the helicopter.
    if (player) player->HelicopterCamera();
    if (stats) {
      stats->bulletSpeed = 500;
      stats->rocketSpeed = 100;
    }
    // Leaves only after the projectile speeds are set, so they apply even without a player.
    if (!player) return;
    player->transform().SetPosition(kAirMissionPlayerPosition);
    player->x = 0;
    player->y = 0;
    player->offSetX = 0;
    player->offSetY = 5;
  } else if (currentLevelIndex == 8) {
    // The protected-tank mission: a high post looking down on the tank's road.
    if (player) player->canZoom = true;
    if (stats) {
      stats->bulletSpeed = 500;
      stats->rocketSpeed = 100;
    }
    if (!player) return;
    engine::Transform& t = player->transform();
    t.SetPosition(kTankMissionPlayerPosition);
    currentRotation = t.EulerAngles();
    offsetRotation = engine::math::Euler(offset);
    // Current first: the offset turns the player about its own axes.
    newRotation = t.Rotation() * offsetRotation;
    t.SetRotation(newRotation);
    player->yaw = -40;
    player->pitch = 20;
    player->x = -70;
    player->y = 0;
    player->offSetX = 30;
    player->offSetY = 10;
  } else if (player) {
    player->x = 0;
    player->y = 0;
    player->offSetX = 0;
    player->offSetY = 0;
  }
}

engine::Routine LevelController::WaitForFirstStage(LevelController* self, float time) {
  co_await engine::WaitGameSeconds(time);
  self->StartStage();
}

void LevelController::StartStage() {
  if (stageInLevel.empty()) {
    engine::Log::Warning(Where() + ": the level has no stages; it ends at once");
    EndLevel();
    return;
  }
  SetStageActive(currentStage, true);
}

void LevelController::EndStage() {
  SetStageActive(currentStage, false);
  // With three stages, ending index 2 meets 2 >= 3 - 1 and ends the level; ending index 0 or 1
  // moves on.
  if (currentStage >= maxStage - 1) {
    EndLevel();
    return;
  }
  currentStage += 1;
  SetStageActive(currentStage, true);
}

void LevelController::EndLevel() {
  PlayPooledSound(missionComplete_SFX, transform().Position(), 1.0f);
  if (OnLevelEnd.HasHandlers()) OnLevelEnd.Raise(this);
  // Comes after the handlers, so the player returns to the origin even when the mission's
  // completion is held.
  if (PlayerController* player = playerController.Get())
    player->transform().SetPositionAndRotation(engine::Vec3(0), engine::math::Euler(0, 0, 0));
}

void LevelController::SetStageActive(int index, bool active) {
  engine::SceneObject* stage =
      index >= 0 && index < static_cast<int>(stageInLevel.size()) ? stageInLevel[index].Get() : nullptr;
  if (!stage) {
    engine::Log::Warning(Where() + ": stage " + std::to_string(index) + " is missing");
    // A missing stage must not hold the level up: treat it as ended.
    if (active) EndStage();
    return;
  }
  stage->SetActive(active);
}

OUTPOST_REGISTER_COMPONENT(LevelController);
