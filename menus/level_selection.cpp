/*
 * Draws the level map from the save record and sends the player's choice back to it. OnWake must
 * find the save component first, because the refresh and the camera flight return early without
 * it; OnEnable then repeats both whenever the map is shown again. A choice travels through the
 * saved record: ChoseLevel stores the index, and the reloaded map reads it back.
 */
#include "menus/level_selection.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

void LevelSelection::OnWake() {
  saveAndLoad = SaveAndLoad::instance();
  if (SaveAndLoad* save = saveAndLoad.Get()) currentLevelIndex = save->gunSaveClass.currentLevelIndex;
  // Read before MoveCamera starts any tween: the flight's target takes x and z from the marker but
  // keeps this height.
  original_Y_Axis = transform().Position().y;
  UpdateUI();
  MoveCamera();
}

void LevelSelection::OnEnable() {
  UpdateUI();
  MoveCamera();
}

int LevelSelection::LevelCount(const GunSaveClass& record) const {
  // The longest list sets the bound, so each access must still check its own list. With lists of
  // 8, 10 and 9 and a currentMaxLevel of 12, the count is 10.
  const std::size_t lists =
      std::max({IconDetectCurrentLevel.size(), levelButtons_Yellow.size(), levels.size()});
  return std::clamp(record.currentMaxLevel, 0, static_cast<int>(lists));
}

void LevelSelection::UpdateUI() {
  SaveAndLoad* save = saveAndLoad.Get();
  if (!save) return;
  currentLevelIndex = save->gunSaveClass.currentLevelIndex;
  const int count = LevelCount(save->gunSaveClass);
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Buttons past the current level are left as the scene has them; they are not switched off
    // here.
    if (i <= currentLevelIndex && at < levelButtons_Yellow.size())
      if (engine::Button* button = levelButtons_Yellow[at].Get()) {
        button->gameObject().SetActive(true);
        button->interactable = true;
      }
    if (at < IconDetectCurrentLevel.size())
      if (engine::SceneObject* marker = IconDetectCurrentLevel[at].Get())
        marker->SetActive(i == currentLevelIndex);
  }
}

void LevelSelection::MoveCamera() {
  SaveAndLoad* save = saveAndLoad.Get();
  if (!save) return;
  const int index = save->gunSaveClass.currentLevelIndex;
  if (index < 0 || static_cast<std::size_t>(index) >= levels.size() ||
      !levels[static_cast<std::size_t>(index)]) {
    engine::Log::Warning("LevelSelection: no map marker for level index " + std::to_string(index) +
                         "; the camera stays where it is.");
    return;
  }
  const engine::Vec3 marker = levels[static_cast<std::size_t>(index)]->transform().Position();
  target = engine::Vec3(marker.x, original_Y_Axis, marker.z);
  engine::SceneObject* self = &gameObject();
  engine::Tween::MoveY(self, 50, 0.5f);
  engine::Tween::MoveY(self, 22.58f, 1.0f);
  engine::Tween::Move(self, target, 1.0f);
}

void LevelSelection::ChoseLevel(int level) {
  SaveAndLoad* save = saveAndLoad.Get();
  if (!save) return;
  // Only levels the map can show and fly to: the scene after the reload indexes its lists by it.
  const int count = std::min(LevelCount(save->gunSaveClass), static_cast<int>(levels.size()));
  // Bounded by the markers as well, since LevelCount follows the longest list: with a count of 10
  // and 9 markers, level 9 is refused.
  if (level < 0 || level >= count) {
    engine::Log::Warning("LevelSelection: level " + std::to_string(level) + " is not on the map; ignored.");
    return;
  }
  currentLevelIndex = level;
  save->gunSaveClass.currentLevelIndex = level;
  // Saved before the scene load, so the choice is stored by the time the map starts again.
  save->Save();
  engine::Log::Info("Level choosen:" + std::to_string(level));
  LoadPlayScene();
}

void LevelSelection::LoadPlayScene() {
  world().LoadScene(0);
}

OUTPOST_REGISTER_COMPONENT(LevelSelection);
