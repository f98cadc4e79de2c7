/*
 * Runs a wave from its first enemy to its last. Enabling a plain wave clears the static enemy list
 * and switches on its kind objects; each kind's own OnEnable spawns enemies and passes them to
 * Register, which subscribes to their death and lists them. The subscription belongs to the kind
 * that registered the enemy, so a death comes back to that kind and not to the plain wave. Since
 * the list is shared, whichever kind sees it run empty tells the stage to go on. The list must be
 * cleared before the kinds are enabled, or their enemies would be lost from it.
 */
#include "battle/mission/wave_controller.h"

#include <algorithm>
#include <string>

#include "battle/enemies/enemy_health.h"
#include "battle/mission/stage_controller.h"
#include "battle/player/player_controller.h"
#include "core/keyed_pools.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

// ---------------------------------------------------------------- plain wave

void WaveController::OnEnable() {
  playerController = PlayerController::instance();
  if (hasBonusFireRate && (fireRateType == 20 || fireRateType == 15)) {
    startCounter = true;
    appearTime = 8;
    timer = 0;
    StartRoutine(BonusTimer(this));
  }
  // Whatever an earlier play scene left in the list goes before this wave's enemies come.
  enemies.clear();
  // The kinds must register their enemies before this call returns, because the list is tested for
  // emptiness right after it. A kind that first waited and then spawned would find its wave
  // already ended.
  StartWave();
  // A wave that registered nothing (an empty pool, no enemies configured) would never end and
  // hold the level up for good.
  if (enemies.empty() && gameObject().ActiveInHierarchy()) {
    engine::Log::Warning(Where() + ": the wave registered no enemy; it ends at once");
    if (StageController* stage = StageToTell()) stage->EndWave();
  }
}

void WaveController::StartWave() {
  for (const auto& kind : waveEnemyType)
    if (engine::SceneObject* k = kind.Get()) k->SetActive(true);
}

engine::Routine WaveController::BonusTimer(WaveController* self) {
  // Clearing startCounter ends the loop, so each enabling brings at most one bonus, on the first
  // frame that takes the timer past appearTime.
  while (self->startCounter) {
    co_await engine::NextFrame();
    self->timer += engine::Time::DeltaTime();
    if (self->timer > self->appearTime) {
      self->SpawnBonus(self->fireRateType);
      self->startCounter = false;
      self->timer = 0;
    }
  }
}

void WaveController::SpawnBonus(int type) {
  engine::Random& random = world().random();
  // Whole-number steps: -5 to 4 sideways and 20 to 24 ahead, at a fixed 1.2 up. The offset is
  // added without turning it to the player's facing: from (0, 0, 10), a draw of -3 and 22 gives
  // (-3, 1.2, 32).
  const int a = random.RangeInclusive(-5, 4);
  const int b = random.RangeInclusive(20, 24);
  offSet = engine::Vec3(static_cast<float>(a), 1.2f, static_cast<float>(b));
  const engine::SceneObject* bonus = type == 20   ? bonusTemplate_20.Get()
                                     : type == 15 ? bonusTemplate_15.Get()
                                                  : nullptr;
  if (!bonus) {
    if (type == 20 || type == 15)
      engine::Log::Warning(Where() + ": no bonus template for fire-rate type " + std::to_string(type));
    return;
  }
  PlayerController* player = playerController.Get();
  if (!player) {
    engine::Log::Warning(Where() + ": no player controller to place the bonus in front of");
    return;
  }
  world().Instantiate(*bonus, player->transform().Position() + offSet, engine::Quat(1, 0, 0, 0));
}

// ---------------------------------------------------------------- the live-enemy list

void WaveController::AddEnemyToList(EnemyHealth* enemyHealth) {
  enemies.emplace_back(enemyHealth);
}

void WaveController::DeleteEnemyFromList(EnemyHealth* enemyHealth) {
  if (!enemyHealth) {
    engine::Log::Warning("Trying to delete a null enemyHealth reference.");
    return;
  }
  // Pooled enemies are used again. A subscription left in place would still call this kind when
  // the enemy dies in some later wave.
  enemyHealth->OnEnemyDead.Remove(this, &WaveController::DeleteEnemyFromList);
  // Matched by id and generation, so a stale entry never stands for this enemy.
  const engine::ObjectId id = enemyHealth->Id();
  auto it = std::find_if(enemies.begin(), enemies.end(), [&](const auto& e) { return e.Id() == id; });
  if (it != enemies.end()) enemies.erase(it);
  // The kinds of a wave share the list: with three troopers and two drones, the first four deaths
  // stop here and the fifth goes on to the stage, whichever kind it belongs to.
  if (!enemies.empty()) return;
  if (StageController* stage = StageToTell())
    stage->EndWave();
  else
    engine::Log::Warning(Where() + ": the wave belongs to no stage; the stage cannot go on");
}

// A stage set in the template wins; otherwise the nearest one among the ancestors is used, so a
// kind placed under its stage needs no reference.
StageController* WaveController::StageToTell() {
  if (StageController* stage = stageController.Get()) return stage;
  return gameObject().GetComponentInParent<StageController>();
}

// ---------------------------------------------------------------- spawning

void WaveController::GetEnemyFromPool(EnumForEnemyType::ObjectList name, engine::Vec3 spawnPosition) {
  EnemyPool* pool = EnemyPool::instance();
  engine::SceneObject* enemy = pool ? pool->GetEnemyPool(name) : nullptr;
  // With no pool, or none left of this kind, the wave simply gets one enemy fewer and can still
  // end.
  if (!enemy) return;
  // Placed and put under the kind while Register has yet to switch it on, so that whatever runs on
  // enabling finds it at its spawn point.
  enemy->transform().SetPosition(spawnPosition);
  enemy->SetParent(&gameObject(), true);
  Register(*enemy);
}

void WaveController::Register(engine::SceneObject& enemy) {
  enemy.SetActive(true);
  EnemyHealth* health = enemy.GetComponent<EnemyHealth>();
  if (!health) {
    // Nothing could ever take it off the list: leaving it out keeps the wave able to end.
    engine::Log::Warning(Where() + ": enemy '" + enemy.Name() + "' has no enemy health; it is not counted");
    return;
  }
  health->OnEnemyDead.Add(this, &WaveController::DeleteEnemyFromList);
  AddEnemyToList(health);
}

void PooledWave::SpawnAround(EnumForEnemyType::ObjectList kind, int spread) {
  engine::Random& random = world().random();
  for (int i = 0; i < enemyCount; ++i) {
    // A copy, so that the random offsets do not pile up in spawnPosUnique from one enemy to the
    // next.
    engine::Vec3 at = spawnPosUnique;
    if (spread > 0) {
      // The upper end is one short of the spread: with 5, a and b run from -5 to 4, so around (10,
      // 0, 50) the enemies stand between (5, 0, 45) and (14, 0, 54).
      const int a = random.RangeInclusive(-spread, spread - 1);
      const int b = random.RangeInclusive(-spread, spread - 1);
      at += engine::Vec3(static_cast<float>(a), 0, static_cast<float>(b));
    }
    GetEnemyFromPool(kind, at);
  }
}

void ParachuteWave::StartWave() {
  player = PlayerController::instance();
  engine::Random& random = world().random();
  for (int i = 0; i < enemyCount; ++i) {
    const int a = random.RangeInclusive(-10, 9);
    const int b = random.RangeInclusive(30, 39);
    const int c = random.RangeInclusive(45, 59);
    // Without a player the drop is centred on the world's origin. The result overwrites
    // spawnPosUnique, so the position set in the template has no effect on this kind.
    const engine::Vec3 base = player ? player->transform().Position() : engine::Vec3(0);
    spawnPosUnique = base + engine::Vec3(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c));
    GetEnemyFromPool(EnumForEnemyType::ParachuteTroop, spawnPosUnique);
  }
}

void PlaneWave::StartWave() {
  for (int i = 0; i < enemyCount; ++i) StartRoutine(DelaySpawnPlane(this));
}

// The spawn has to stay ahead of the first co_await: it puts the plane on the list before the
// plain wave tests whether anything was registered.
engine::Routine PlaneWave::DelaySpawnPlane(PlaneWave* self) {
  engine::Random& random = self->world().random();
  const int a = random.RangeInclusive(-10, 9);
  const int b = random.RangeInclusive(-10, 9);
  self->GetEnemyFromPool(
      EnumForEnemyType::PlaneEnemy,
      self->spawnPosUnique + engine::Vec3(static_cast<float>(a), 0, static_cast<float>(b)));
  co_await engine::WaitGameSeconds(2);
}

void TankWaveAirMission::StartWave() {
  // Empty entries are passed over. The tanks are neither moved nor put under this object.
  for (const auto& entry : enemyContainer)
    if (engine::SceneObject* tank = entry.Get()) Register(*tank);
}

OUTPOST_REGISTER_COMPONENT(WaveController);
OUTPOST_REGISTER_COMPONENT(TroopWave);
OUTPOST_REGISTER_COMPONENT(ShieldWave);
OUTPOST_REGISTER_COMPONENT(BombWave);
OUTPOST_REGISTER_COMPONENT(DroneWave);
OUTPOST_REGISTER_COMPONENT(TankWave);
OUTPOST_REGISTER_COMPONENT(SuicideCarWave);
OUTPOST_REGISTER_COMPONENT(ParachuteWave);
OUTPOST_REGISTER_COMPONENT(PlaneWave);
OUTPOST_REGISTER_COMPONENT(TankWaveAirMission);
