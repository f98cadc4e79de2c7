/*
 * Walks a level template from its root down through stages, waves and wave kinds, and gathers an
 * error for each rule it finds broken. The walk does not stop at the first error: a bad entry is
 * reported and skipped, and its siblings are still checked, so one run shows as much as it can.
 * CheckLevelTemplate runs the walk on one template the caller already holds. CheckMissionContent
 * loads the templates under a content root in a world of its own, checks the levels among them and
 * then the level tables that refer to them. Both return the errors, and an empty list means that
 * no rule was found broken.
 */
#include "battle/mission/mission_content_check.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <typeinfo>

#include "battle/enemies/enemy_content_check.h"
#include "battle/enemies/enemy_health.h"
#include "battle/mission/game_manager.h"
#include "battle/mission/level_controller.h"
#include "battle/mission/stage_controller.h"
#include "battle/mission/wave_controller.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

// Keeps a reference to the caller's error list, so an instance must not outlive that list; both
// callers use it as a temporary within one statement.
class LevelCheck {
 public:
  LevelCheck(std::string file, std::vector<engine::ContentError>& errors)
      : file_(std::move(file)), errors_(errors) {}

  void Level(const engine::SceneObject& root, const LevelController& level) {
    if (level.totalEnemyCount < 1)
      Error(root, "LevelController.totalEnemyCount", "the kill target must be at least 1.");
    if (level.stageInLevel.empty()) Error(root, "LevelController.stageInLevel", "the level has no stages.");
    for (std::size_t i = 0; i < level.stageInLevel.size(); ++i) {
      const std::string field = "LevelController.stageInLevel[" + std::to_string(i) + "]";
      const engine::SceneObject* stage = level.stageInLevel[i].Get();
      const StageController* controller = stage ? stage->GetComponent<StageController>() : nullptr;
      if (!controller) {
        Error(root, field, "not a stage object (one with a StageController).");
        // Without a stage controller there is no wave list to descend into, so only this entry's
        // branch is dropped.
        continue;
      }
      Inactive(*stage, "a stage");
      Stage(*stage, *controller);
    }
  }

  void NoController(const engine::SceneObject& root) {
    Error(root, "", "the level template has no LevelController on its root.");
  }

 private:
  void Stage(const engine::SceneObject& stage, const StageController& controller) {
    if (controller.waveInStage.empty())
      Error(stage, "StageController.waveInStage", "the stage has no waves.");
    for (std::size_t i = 0; i < controller.waveInStage.size(); ++i) {
      const std::string field = "StageController.waveInStage[" + std::to_string(i) + "]";
      const engine::SceneObject* wave = controller.waveInStage[i].Get();
      // WaveController has virtual methods, so typeid on the dereferenced pointer gives the
      // object's real class. A TroopWave is therefore refused here, although it is a
      // WaveController and a cast would accept it.
      const WaveController* plain = wave ? wave->GetComponent<WaveController>() : nullptr;
      // A kind enabled as a stage's wave adds to the live-enemy list without emptying it first:
      // whatever an earlier scene left there keeps the wave from ever ending.
      if (!plain || typeid(*plain) != typeid(WaveController)) {
        Error(stage, field,
              "not a plain wave (an object with a WaveController whose kinds are listed in it).");
        continue;
      }
      Inactive(*wave, "a wave");
      Wave(*wave, *plain);
    }
  }

  void Wave(const engine::SceneObject& wave, const WaveController& plain) {
    if (plain.waveEnemyType.empty()) Error(wave, "WaveController.waveEnemyType", "the wave has no kinds.");
    // Wider than the int counts it adds up, so that the sum over the kinds cannot overflow.
    long long brought = 0;
    for (std::size_t i = 0; i < plain.waveEnemyType.size(); ++i) {
      const std::string field = "WaveController.waveEnemyType[" + std::to_string(i) + "]";
      const engine::SceneObject* kind = plain.waveEnemyType[i].Get();
      const WaveController* controller = kind ? kind->GetComponent<WaveController>() : nullptr;
      // The reverse of the test in Stage(): here the exact base class is refused, because a plain
      // wave would empty the shared enemy list while its siblings are filling it.
      if (!controller || typeid(*controller) == typeid(WaveController)) {
        Error(wave, field, "not a wave kind (TroopWave, DroneWave, ...).");
        continue;
      }
      Inactive(*kind, "a wave kind");
      // These are the two places WaveController::StageToTell looks in, the kind's own reference
      // first and then its ancestors. If both are empty, the death of the last enemy reaches no
      // stage.
      if (!controller->stageController && !kind->GetComponentInParent<StageController>())
        Error(*kind, "stageController", "the kind tells no stage when its enemies are gone.");
      if (const auto* pooled = dynamic_cast<const PooledWave*>(controller)) {
        if (pooled->enemyCount < 1) Error(*kind, "enemyCount", "a kind must bring at least one enemy.");
        brought += pooled->enemyCount;
      }
      // These tanks come from the level and not from the pool, so they do not count towards the
      // sum in `brought`.
      if (const auto* air = dynamic_cast<const TankWaveAirMission*>(controller)) {
        if (air->enemyContainer.empty())
          Error(*kind, "TankWaveAirMission.enemyContainer", "no tanks to enable.");
        for (const auto& tank : air->enemyContainer)
          if (!tank || !tank->GetComponent<EnemyHealth>())
            Error(*kind, "TankWaveAirMission.enemyContainer",
                  "an entry without EnemyHealth could never die.");
      }
    }
    // Each kind may keep within its own limit and the wave still be too large: five kinds of 100
    // make 500 and pass, six make 600 and exceed the 512.
    if (brought > PooledWave::kMaxWaveEnemies)
      Error(wave, "WaveController.waveEnemyType",
            "the wave's kinds bring " + std::to_string(brought) + " enemies at once; at most " +
                std::to_string(PooledWave::kMaxWaveEnemies) + " can be moved and fought.");
  }

  // Stages, waves and kinds start when they are enabled: one active in the template would start
  // while the level is being brought in.
  void Inactive(const engine::SceneObject& object, const char* what) {
    if (object.ActiveSelf())
      Error(object, "active", std::string(what) + " must be inactive in the template.");
  }

  void Error(const engine::SceneObject& at, const std::string& field, const std::string& message) {
    // Built from the object upwards, each name put in front of the path so far. The loop stops at
    // the object without a parent, so the root's name is left out: Wave1 under StageA gives
    // "/StageA/Wave1", and the root itself gives "/".
    std::string path;
    for (const engine::SceneObject* o = &at; o && o->Parent(); o = o->Parent()) path = "/" + o->Name() + path;
    errors_.push_back({file_, path.empty() ? "/" : path, field, message});
    engine::Log::Error("Content: " + errors_.back().ToString());
  }

  std::string file_;
  std::vector<engine::ContentError>& errors_;
};

}  // namespace

// A template without a LevelController is an error here, since the caller means to play it as a
// level. CheckMissionContent passes over such templates, because the folder holds other kinds too.
std::vector<engine::ContentError> CheckLevelTemplate(const std::string& file,
                                                     const engine::SceneObject& level) {
  std::vector<engine::ContentError> errors;
  if (const auto* controller = level.GetComponent<LevelController>())
    LevelCheck(file, errors).Level(level, *controller);
  else
    LevelCheck(file, errors).NoController(level);
  return errors;
}

std::vector<engine::ContentError> CheckMissionContent(const std::string& root) {
  std::vector<engine::ContentError> errors;
  engine::World world;
  auto& library = world.GetSystem<engine::ContentLibrary>();
  library.SetRoot(root);
  std::error_code ec;
  const std::filesystem::path templates = std::filesystem::path(root) / "templates";
  // A root without a templates folder gives an empty list, not an error; the error_code overload
  // keeps the test from throwing.
  if (!std::filesystem::is_directory(templates, ec)) return errors;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(templates, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(std::filesystem::relative(entry.path(), root, ec).generic_string());
  // Directory iteration has no set order; sorting makes the errors come out in the same order on
  // each run.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    const engine::SceneObject* tpl = library.LoadTemplate(file);
    if (!tpl) continue;  // the format check reports it
    // Runs on every template that loads, whether or not it is a level.
    CheckEnemyTemplate(file, *tpl, errors);
    if (const auto* level = tpl->GetComponent<LevelController>())
      LevelCheck(file, errors).Level(*tpl, *level);
    if (const auto* gm = tpl->GetComponent<GameManager>()) {
      // Checks only that each entry leads to a level; the rules inside that level are applied when
      // its own file comes up in this loop.
      for (std::size_t i = 0; i < gm->levelTemplate.size(); ++i)
        if (!gm->levelTemplate[i] || !gm->levelTemplate[i]->GetComponent<LevelController>()) {
          errors.push_back({file, "/", "GameManager.levelTemplate[" + std::to_string(i) + "]",
                            "not a level template (one whose root carries a LevelController)."});
          engine::Log::Error("Content: " + errors.back().ToString());
        }
    }
  }
  return errors;
}
