#pragma once
// The real play scene with the player's gun chosen in the save record, a finger on the screen, and
// the mission started by tapping the hold-to-play button as a person does.
#include <memory>
#include <string>

#include "../mission/play_scene_fixture.h"
#include "battle/player/player_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "touchscreen.h"

class PlayerSceneTest : public PlaySceneTest {
 protected:
  void Start(int gun = 3, int level = 0) {
    GunSaveClass record = Record(level, level + 1);
    record.currentGunEquipped = gun;
    LoadPlayScene(&record);
    player = PlayerController::instance();
    ASSERT_NE(player, nullptr);
    finger = std::make_unique<testing_support::Touchscreen>(tw);
  }
  // Taps the hold-to-play button, then waits until the game camera has taken over the view.
  void TapHoldToPlay() {
    engine::SceneObject* button = Find("PlayCanvas/HoldToPlay_Pannel/HoldToPlay_Button");
    ASSERT_NE(button, nullptr);
    finger->Tap(*button);
    StepSeconds(1.0);
  }
  engine::Vec2 Centre() const { return engine::Camera::ScreenSize() * 0.5f; }
  int Plays(const std::string& clip) { return world().GetSystem<engine::AudioSystem>().CountPlays(clip); }

  PlayerController* player = nullptr;
  std::unique_ptr<testing_support::Touchscreen> finger;
};
