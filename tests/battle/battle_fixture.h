/*
 * Builds a small battle scene in code, so that mission rules can be tested without content files.
 * SetUp loads the scene through Build, which creates the player and the pools, then runs one
 * frame. A test next describes its level as nested lists of stages, waves and kinds, and MakeLevel
 * turns them into a tree of inactive objects with their controllers wired together. Once the level
 * runs, Live and KillAll work on the enemies registered with WaveController, which lets a test
 * clear a wave without firing a shot.
 */
#pragma once
// A bare battle scene for the level, stage, wave and enemy-health rules: a player, the enemy pool
// filled with plain targets (an EnemyHealth with its bar, a box collider and a tag), the effect
// and sound pools the death rules draw from, and a builder for small levels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../core/foundation_fixture.h"
#include "battle/enemies/enemy_health.h"
#include "battle/mission/level_controller.h"
#include "battle/mission/stage_controller.h"
#include "battle/mission/wave_controller.h"
#include "battle/player/player_controller.h"
#include "core/audio_source_pools.h"
#include "core/keyed_pools.h"
#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/ui/slider.h"

class BattleTest : public FoundationTest {
 public:
  // One entry of a wave: the type picks the wave component, while the count and position are
  // copied into it. The position may be left out and is then 20 units along z.
  struct Kind {
    enum Type { Troop, Drone, Shield, Parachute, Plane, Bomb } type;
    int count;
    engine::Vec3 at{0, 0, 20};
  };
  using Wave = std::vector<Kind>;
  struct Stage {
    std::vector<Wave> waves;
    bool canPlayerMove = false;
  };

 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    // Build sets the player pointer, so it is null until this call has run.
    LoadScene(1, [this](engine::World& w) { Build(w); });
    Step();  // the keyed pools fill before their first frame
  }

  // A target: what every damageable enemy template carries.
  static engine::SceneObject* MakeTarget(engine::World& w, engine::SceneObject* tpl, const std::string& tag) {
    // Serves two callers: given a template it dresses that object and returns it, given null it
    // creates a fresh object named after the tag.
    engine::SceneObject* target = tpl ? tpl : w.CreateObject(tag);
    target->SetTag(tag);
    target->AddComponent<engine::BoxCollider>();
    auto* health = target->AddComponent<EnemyHealth>();
    engine::SceneObject* bar = w.CreateObject("HealthBar", target);
    health->slider = bar->AddComponent<engine::Slider>();
    health->heavyEnemyDead_SFX = Clip("heavyEnemyDead");
    // All five fields share one clip, so a test can tell a heavy death from an ordinary one by
    // name, but not which of the five was chosen.
    health->enemyDead1_SFX = health->enemyDead2_SFX = health->enemyDead3_SFX = health->enemyDead4_SFX =
        health->enemyDead5_SFX = Clip("enemyDead");
    return target;
  }
  static engine::AssetRef<engine::AudioClip> Clip(const std::string& name) {
    return std::make_shared<engine::AudioClip>(name, 1.0f);
  }

  // An inactive level object built like a level template; Start() enables it.
  LevelController* MakeLevel(const std::vector<Stage>& stages, bool boss = false) {
    engine::World& w = world();
    engine::SceneObject* root = w.CreateObject("Level");
    // Switched off before any component is added, as are the stages, waves and kinds below, so
    // every field is filled in before the level is enabled.
    root->SetActive(false);
    auto* level = root->AddComponent<LevelController>();
    level->hasBossInThisLevel = boss;
    level->missionComplete_SFX = Clip("missionComplete");
    // List order becomes play data order: stageInLevel, waveInStage and waveEnemyType are filled
    // in the order given. One stage with two waves of one kind each makes six objects: the level,
    // Stage 1, Wave 1, Wave 2 and two kinds.
    for (std::size_t s = 0; s < stages.size(); ++s) {
      engine::SceneObject* stageObject = w.CreateObject("Stage " + std::to_string(s + 1), root);
      stageObject->SetActive(false);
      auto* stage = stageObject->AddComponent<StageController>();
      stage->canPlayerMove = stages[s].canPlayerMove;
      stage->levelController = level;
      level->stageInLevel.emplace_back(stageObject);
      for (std::size_t v = 0; v < stages[s].waves.size(); ++v) {
        engine::SceneObject* waveObject = w.CreateObject("Wave " + std::to_string(v + 1), stageObject);
        waveObject->SetActive(false);
        auto* wave = waveObject->AddComponent<WaveController>();
        stage->waveInStage.emplace_back(waveObject);
        for (const Kind& k : stages[s].waves[v]) {
          engine::SceneObject* kindObject = w.CreateObject("Kind", waveObject);
          kindObject->SetActive(false);
          PooledWave* kind = nullptr;
          // The switch must cover every Type: the pointer starts as null and is used right after
          // it, so a new enumerator needs its own case here.
          switch (k.type) {
            case Kind::Troop:
              kind = kindObject->AddComponent<TroopWave>();
              break;
            case Kind::Drone:
              kind = kindObject->AddComponent<DroneWave>();
              break;
            case Kind::Shield:
              kind = kindObject->AddComponent<ShieldWave>();
              break;
            case Kind::Parachute:
              kind = kindObject->AddComponent<ParachuteWave>();
              break;
            case Kind::Plane:
              kind = kindObject->AddComponent<PlaneWave>();
              break;
            case Kind::Bomb:
              kind = kindObject->AddComponent<BombWave>();
              break;
          }
          kind->enemyCount = k.count;
          kind->spawnPosUnique = k.at;
          // Links point upward as well: each kind knows its stage, and each stage its level.
          kind->stageController = stage;
          wave->waveEnemyType.emplace_back(kindObject);
        }
      }
    }
    // Still inactive, and owned by the world rather than by the caller.
    return level;
  }

  // Every registered enemy still alive.
  std::vector<EnemyHealth*> Live() {
    std::vector<EnemyHealth*> out;
    // A registered reference may no longer lead to an enemy, and a dead one can still be listed,
    // so both the pointer and the health are checked.
    for (const auto& ref : WaveController::Enemies())
      if (EnemyHealth* e = ref.Get(); e && e->currentHp > 0) out.push_back(e);
    return out;
  }
  void KillAll() {
    // Loops over the copy that Live returns, so deaths that change the registry cannot disturb the
    // loop. Each enemy takes exactly the health it has left.
    for (EnemyHealth* e : Live()) e->TakeDamage(e->currentHp);
  }

  PlayerController* player = nullptr;
  engine::AudioSystem& audio() { return world().GetSystem<engine::AudioSystem>(); }

 private:
  void Build(engine::World& w) {
    player = w.CreateObject("Player")->AddComponent<PlayerController>();

    auto* enemies = w.CreateObject("EnemyPool")->AddComponent<EnemyPool>();
    // Makes a separate template for each pool kind, five copies unless told otherwise. Kind and
    // tag are passed apart because they do not match one to one.
    auto addKind = [&](EnumForEnemyType::ObjectList kind, const std::string& tag, int amount = 5) {
      engine::SceneObject* tpl = MakeTarget(w, w.CreateTemplate(tag), tag);
      enemies->enemyInfos.push_back({kind, tpl, amount});
    };
    addKind(EnumForEnemyType::TroopEnemy, "TroopEnemy");
    addKind(EnumForEnemyType::DroneEnemy, "DroneEnemy");
    // Shares its tag with the plain troop, as the plane does with the drone, so a search by tag
    // finds both kinds.
    addKind(EnumForEnemyType::ParachuteTroop, "TroopEnemy");
    addKind(EnumForEnemyType::PlaneEnemy, "DroneEnemy");
    // One bomb runner: the next wave's runner is the same object as the last one.
    addKind(EnumForEnemyType::BombEnemy, "BombEnemy", 1);
    // No shield troopers: a wave of them gets nothing from the pool.

    auto* effects = w.CreateObject("EffectPool")->AddComponent<EffectPool>();
    // The two effects a death can ask for, ordinary and heavy, with three copies of each.
    for (auto kind : {EnumforPooling::EnemyDestroy, EnumforPooling::HeavyEnemyDestroy})
      effects->effectInfos.push_back({kind, w.CreateTemplate(PoolKindName(kind)), 3});

    engine::SceneObject* sound = w.CreateTemplate("PooledAudioSource");
    // Play on awake is off so that a pooled source makes no sound merely by being enabled.
    sound->AddComponent<engine::AudioSource>()->playOnAwake = false;
    w.CreateObject("AudioSourcePooling")->AddComponent<AudioSourcePooling>()->audioTemplate = sound;
  }
};
