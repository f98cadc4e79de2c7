#pragma once
// The real play scene, loaded from the game's content with a save record written beforehand, and
// played as a person would: a tap on the hold-to-play panel, then every enemy that shows up is
// shot down.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../../core/foundation_fixture.h"
#include "battle/enemies/enemy_health.h"
#include "battle/mission/game_manager.h"
#include "core/gun_save_class.h"
#include "core/save_and_load.h"
#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "touchscreen.h"

class PlaySceneTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    ASSERT_GE(engine::RegisterContentScenes(world(), engine::DefaultContentRoot()), 2);
    PlayTheTestLevel();
  }

  // These tests are written against the small test level (eight targets in front of the player,
  // one barrier), not the campaign's levels: every entry of the level table plays it here.
  void PlayTheTestLevel() {
    auto& library = world().GetSystem<engine::ContentLibrary>();
    engine::SceneObject* table = library.LoadTemplate("templates/mission/GameManager.json");
    engine::SceneObject* level = library.LoadTemplate("templates/levels/TestLevel.json");
    ASSERT_TRUE(table && level && table->GetComponent<GameManager>());
    for (auto& entry : table->GetComponent<GameManager>()->levelTemplate) entry = level;
  }

  // A record as a player who has played before would have it.
  static GunSaveClass Record(int levelIndex, int levelUnlocked, int maxLevel = 15) {
    GunSaveClass record;
    record.isInitialized = true;
    record.InitializeGuns();
    record.currentLevelIndex = levelIndex;
    record.levelUnlocked = levelUnlocked;
    record.currentMaxLevel = maxLevel;
    return record;
  }
  void LoadPlayScene(const GunSaveClass* record = nullptr) {
    if (record) WriteSave(record->ToJsonText());
    ASSERT_TRUE(world().LoadSceneNow(1));
    Step();
    gm = GameManager::instance();
    ASSERT_NE(gm, nullptr);
  }
  GunSaveClass& Saved() { return SaveAndLoad::instance()->gunSaveClass; }

  engine::SceneObject* Find(const std::string& path) {
    engine::SceneObject* root = world().FindObject("GameManager");
    return root ? root->FindChild(path) : nullptr;
  }
  bool Shown(const std::string& path) {
    engine::SceneObject* o = Find(path);
    return o && o->ActiveInHierarchy();
  }
  std::string Label(const std::string& path) {
    engine::SceneObject* o = Find(path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no label>";
  }

  void HoldToPlay() {
    engine::SceneObject* button = Find("PlayCanvas/HoldToPlay_Pannel/HoldToPlay_Button");
    ASSERT_NE(button, nullptr);
    finger.Tap(*button);
  }

  // Shoots down every live enemy each frame until `done` holds or `seconds` of game time pass.
  void KillEnemiesUntil(const std::function<bool()>& done, double seconds = 60) {
    const double end = engine::Time::GameTime() + seconds;
    while (!done() && engine::Time::GameTime() < end) {
      for (EnemyHealth* enemy : world().FindAllActive<EnemyHealth>())
        if (enemy->currentHp > 0) enemy->TakeDamage(enemy->currentHp);
      Step();
    }
  }
  bool MissionCompleteShown() { return Shown("PlayCanvas/MissionComplete_Pannel"); }

  GameManager* gm = nullptr;
  testing_support::Touchscreen finger{tw};
};
