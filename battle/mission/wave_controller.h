#pragma once
// Waves: a plain wave empties the shared live-enemy list and enables its kind objects; each kind
// takes its enemies from the enemy pool (or, on the air mission, from the level), places them and
// registers them. When the list empties, the stage starts its next wave or ends.
#include <vector>

#include "core/pool_kinds.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

class EnemyHealth;
class PlayerController;
class StageController;

class WaveController : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> waveEnemyType;  // kind objects, inactive in the template
  engine::Ref<StageController> stageController;
  engine::Ref<engine::SceneObject> bonusTemplate_15, bonusTemplate_20;
  // Designer switches of a plain wave: a fire-rate bonus target (type 15 or 20) 8 s after it starts.
  bool hasBonusFireRate = false;
  int fireRateType = 0;

  // A plain wave: arms the bonus, empties the live-enemy list, enables the kinds. A kind only
  // spawns its enemies.
  void OnEnable() override;

  virtual void StartWave();
  virtual void EndWave() {}

  void AddEnemyToList(EnemyHealth* enemyHealth);
  // Handler of each registered enemy's death.
  void DeleteEnemyFromList(EnemyHealth* enemyHealth);

  // The live-enemy list, shared by every wave for the whole process. References carry the
  // object's generation: an enemy destroyed with an earlier scene reads as none, never as the
  // object that later took its slot.
  static const std::vector<engine::Ref<EnemyHealth>>& Enemies() { return enemies; }

  template <class B>
  static void Describe(B& b) {
    b.Field("waveEnemyType", &WaveController::waveEnemyType)
        .Field("stageController", &WaveController::stageController);
    b.Field("hasBonusFireRate", &WaveController::hasBonusFireRate)
        .Field("fireRateType", &WaveController::fireRateType);
    b.Field("bonusTemplate_15", &WaveController::bonusTemplate_15);
    b.Field("bonusTemplate_20", &WaveController::bonusTemplate_20);
  }

 protected:
  // Places an enemy taken from the pool at `spawnPosition`, under this kind object, enabled and
  // registered; nothing when the pool gives none.
  void GetEnemyFromPool(EnumForEnemyType::ObjectList name, engine::Vec3 spawnPosition);
  // Enables, subscribes and registers an enemy that is already in place.
  void Register(engine::SceneObject& enemy);
  StageController* StageToTell();

 private:
  void SpawnBonus(int type);
  // The bonus timer: counts the frame time from the frame after the wave starts. A routine rather
  // than a per-frame hook, so that the many waves without a bonus cost nothing per frame.
  static engine::Routine BonusTimer(WaveController* self);

  static inline std::vector<engine::Ref<EnemyHealth>> enemies;
  bool startCounter = false;
  float timer = 0;
  float appearTime = 0;
  engine::Ref<PlayerController> playerController;
  engine::Vec3 offSet{0};
};

// The pooled kinds: `enemyCount` enemies around (or at) `spawnPosUnique` each time they are enabled.
class PooledWave : public WaveController {
 public:
  // The most one kind may bring at once, and how far from the world's origin it may spawn: a wave
  // that large could never be fought, and its walkers would overrun the navigation crowd.
  static constexpr double kMaxEnemyCount = 100;
  static constexpr double kMaxSpawnDistance = 10000;
  // All kinds of one wave together: the navigation crowd's size.
  static constexpr int kMaxWaveEnemies = 512;

  engine::Vec3 spawnPosUnique{0};
  int enemyCount = 0;

  void OnEnable() override { StartWave(); }

  template <class B>
  static void Describe(B& b) {
    WaveController::Describe(b);
    b.Field("spawnPosUnique", &PooledWave::spawnPosUnique).Within(-kMaxSpawnDistance, kMaxSpawnDistance);
    b.Field("enemyCount", &PooledWave::enemyCount).Within(0, kMaxEnemyCount);
  }

 protected:
  // enemyCount enemies of `kind`, each at spawnPosUnique plus a random (a, 0, b), a and b drawn
  // from [-spread, spread - 1]; exactly at spawnPosUnique with a spread of 0.
  void SpawnAround(EnumForEnemyType::ObjectList kind, int spread);
};

class TroopWave : public PooledWave {
 public:
  void StartWave() override { SpawnAround(EnumForEnemyType::TroopEnemy, 5); }
};
class ShieldWave : public PooledWave {
 public:
  void StartWave() override { SpawnAround(EnumForEnemyType::ShieldEnemy, 5); }
};
class BombWave : public PooledWave {
 public:
  void StartWave() override { SpawnAround(EnumForEnemyType::BombEnemy, 5); }
};
class DroneWave : public PooledWave {
 public:
  void StartWave() override { SpawnAround(EnumForEnemyType::DroneEnemy, 5); }
};
class TankWave : public PooledWave {
 public:
  void StartWave() override { SpawnAround(EnumForEnemyType::TankEnemy, 0); }
};
class SuicideCarWave : public PooledWave {
 public:
  void StartWave() override { SpawnAround(EnumForEnemyType::SuicideCarEnemy, 0); }
};

// Troopers dropped by parachute above and ahead of wherever the player stands at that moment.
class ParachuteWave : public PooledWave {
 public:
  void StartWave() override;

 private:
  engine::Ref<PlayerController> player;
};

// Planes: one routine per plane, each spawning its plane in its first step, so all planes appear
// in the frame the kind is enabled.
class PlaneWave : public PooledWave {
 public:
  void StartWave() override;

 private:
  static engine::Routine DelaySpawnPlane(PlaneWave* self);
};

// The air mission's tanks: placed in the level, enabled and registered where they stand.
class TankWaveAirMission : public WaveController {
 public:
  std::vector<engine::Ref<engine::SceneObject>> enemyContainer;

  void OnEnable() override { StartWave(); }
  void StartWave() override;

  template <class B>
  static void Describe(B& b) {
    WaveController::Describe(b);
    b.Field("enemyContainer", &TankWaveAirMission::enemyContainer);
  }
};
