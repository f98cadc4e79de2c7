#pragma once
// A small arena for the enemy kinds on their real templates: flat ground with a navigation mesh,
// the player at the origin, the play scene's pools filled from the real effect, bullet and sound
// templates, and a save record whose level index decides the tank-protection mission.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/mission/game_manager.h"
#include "battle/player/barrier_health.h"
#include "battle/player/player_controller.h"
#include "battle/player/player_health.h"
#include "battle/player/protected_tank.h"
#include "core/audio_source_pools.h"
#include "core/bullet_pooling.h"
#include "core/keyed_pools.h"
#include "core/pool_kinds.h"
#include "core/save_and_load.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_settings.h"
#include "test_world.h"

class EnemyArena : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    SaveAndLoad::ResetRunState();
    world().RegisterScene(1, "Arena", [this](engine::World& w) {
      // Only the ground makes the navigation mesh: the player's and the enemies' colliders carve no holes.
      auto* settings = w.CreateObject("SceneSettings")->AddComponent<engine::SceneSettings>();
      settings->navMeshLayers = {3};
      // As in the play scene: the planes' bombs (layer 10) touch neither the enemies' bodies nor
      // each other.
      settings->ignoreCollisions = {{10, 6}, {10, 10}};
      w.CreateObject("SaveAndLoad")->AddComponent<SaveAndLoad>();

      engine::SceneObject* ground = w.CreateObject("Ground");
      ground->SetTag("Ground");
      ground->SetLayer(3);
      ground->transform().SetPosition(engine::Vec3(0, -0.5f, 0));
      ground->AddComponent<engine::BoxCollider>()->size = engine::Vec3(400, 1, 400);

      player = w.CreateObject("Player");
      player->SetTag("Player");
      Box(*player, engine::Vec3(1, 2, 1));
      player->AddComponent<PlayerController>();
      playerHealth = player->AddComponent<PlayerHealth>();

      auto* effects = w.CreateObject("EffectPool")->AddComponent<EffectPool>();
      for (const auto& [name, kind] : Kinds<EnumforPooling::ObjectList>())
        effects->effectInfos.push_back({kind, Template("templates/effects/" + name + ".json"), 3});
      auto* bullets = w.CreateObject("EnemyBulletPool")->AddComponent<EnemyBulletPool>();
      for (const auto& [name, kind] : Kinds<EnumForEnemyBullet::ObjectList>())
        bullets->bulletInfos.push_back({kind, Template("templates/enemy_bullets/" + name + ".json"), 5});
      w.CreateObject("AudioSourcePooling")->AddComponent<AudioSourcePooling>()->audioTemplate =
          Template("templates/audio/PooledAudioSource.json");
      w.CreateObject("BulletPooling")->AddComponent<BulletPooling>()->airStrike_Rocket_Template =
          Template("templates/projectiles/AirStrike_Rocket.json");
      // The mission controller counts the kills; its level here is an empty place.
      gameManager = w.CreateObject("GameManager")->AddComponent<GameManager>();
      gameManager->levelTemplate.emplace_back(w.CreateTemplate("EmptyLevel"));
      return true;
    });
    ASSERT_TRUE(world().LoadSceneNow(1));
    engine::Time::SetTimeScale(1);  // the mission holds the clock until the player's hold
    Step(2);                        // the keyed pools fill before their first frame
    world().GetSystem<engine::AudioSystem>().ClearPlays();
  }

  engine::SceneObject* Template(const std::string& path) {
    auto& lib = world().GetSystem<engine::ContentLibrary>();
    if (lib.Root().empty()) lib.SetRoot(engine::DefaultContentRoot());
    engine::SceneObject* t = lib.LoadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    return t;
  }
  // A copy of a content template, placed and activated (pooled templates are stored inactive).
  engine::SceneObject* Spawn(const std::string& templatePath, const engine::Vec3& position) {
    engine::SceneObject* original = Template(templatePath);
    if (!original) return nullptr;
    engine::SceneObject* copy = world().Instantiate(*original);
    copy->SetActive(false);
    copy->transform().SetPosition(position);
    copy->SetActive(true);
    return copy;
  }
  // The save record's level index, read by each enemy when it first wakes (8: tank protection).
  void SetLevelIndex(int index) { SaveAndLoad::Required().gunSaveClass.currentLevelIndex = index; }

  ProtectedTank& AddProtectedTank(const engine::Vec3& position) {
    engine::SceneObject* tank = world().CreateObject("ProtectedTank");
    tank->SetActive(false);
    tank->SetTag("PlayerTank");
    tank->transform().SetPosition(position);
    Box(*tank, engine::Vec3(3, 2, 5));
    auto* protectedTank = tank->AddComponent<ProtectedTank>();
    protectedTank->maxHp = 100;
    tank->SetActive(true);
    return *protectedTank;
  }
  BarrierHealth& AddBarrier(const engine::Vec3& position) {
    engine::SceneObject* barrier = world().CreateObject("Barrier");
    barrier->SetTag("PlayerBarrier");
    barrier->transform().SetPosition(position);
    Box(*barrier, engine::Vec3(6, 2, 0.2f));
    return *barrier->AddComponent<BarrierHealth>();
  }

  // Frames at which `clip` was played since the arena was set up.
  std::vector<std::uint64_t> PlayFrames(const std::string& clip) {
    std::vector<std::uint64_t> frames;
    for (const auto& play : world().GetSystem<engine::AudioSystem>().Plays())
      if (play.clip == clip) frames.push_back(play.frame);
    return frames;
  }
  int Plays(const std::string& clip) { return static_cast<int>(PlayFrames(clip).size()); }
  std::uint64_t Frame() { return world().time().frameCount; }
  int ActiveWithTag(const std::string& tag) {
    return static_cast<int>(world().FindObjectsWithTag(tag).size());
  }

  // Steps until `done` holds or `seconds` have passed; returns whether it held.
  template <class F>
  bool StepUntil(F done, double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames && !done(); ++i) Step();
    return done();
  }

  // Kills counted by the mission controller since the arena was set up.
  int Kills() const { return gameManager->killCounter; }

  engine::SceneObject* player = nullptr;
  PlayerHealth* playerHealth = nullptr;
  GameManager* gameManager = nullptr;

 private:
  static void Box(engine::SceneObject& o, const engine::Vec3& size) {
    auto* box = o.AddComponent<engine::BoxCollider>();
    box->size = size;
    box->center = engine::Vec3(0, size.y / 2, 0);
  }
  template <class E>
  static std::vector<std::pair<std::string, E>> Kinds() {
    std::vector<std::pair<std::string, E>> out;
    for (const auto& [name, value] : engine::EnumInfo<E>::Values())
      out.emplace_back(name, static_cast<E>(value));
    return out;
  }
};
