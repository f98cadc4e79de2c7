#pragma once
// The level map: the buttons of the reachable levels, the current level's marker, and the map
// camera's flight to that level. Choosing a level stores it and reloads the map.
#include <vector>

#include "core/save_and_load.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"

class LevelSelection : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> IconDetectCurrentLevel;
  std::vector<engine::Ref<engine::Button>> levelButtons_Yellow;
  std::vector<engine::Ref<engine::SceneObject>> levels;

  void ChoseLevel(int level);
  // Loads the map scene itself; the loading screen's play button starts the level.
  void LoadPlayScene();
  void UpdateUI();
  void MoveCamera();

  void OnWake() override;
  void OnEnable() override;

  engine::Vec3 Target() const { return target; }

  template <class B>
  static void Describe(B& b) {
    b.Field("IconDetectCurrentLevel", &LevelSelection::IconDetectCurrentLevel);
    b.Field("levelButtons_Yellow", &LevelSelection::levelButtons_Yellow);
    b.Field("levels", &LevelSelection::levels);
    b.Operation("ChoseLevel", &LevelSelection::ChoseLevel);
  }

 private:
  // Levels the map can show: the record's count, bounded by the designer's lists.
  int LevelCount(const GunSaveClass& record) const;

  engine::Ref<SaveAndLoad> saveAndLoad;
  int currentLevelIndex = 0;
  float original_Y_Axis = 0;
  engine::Vec3 target{0};
};
