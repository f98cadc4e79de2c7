#pragma once
// The player's firing position. Only the part the mission flow touches lives here until the
// player's own behaviour (aim, fire, walk, cameras) comes in: the aim fields the level writes and
// the operations the level and the mission end call.
#include "core/singleton.h"

class PlayerController : public Singleton<PlayerController> {
 public:
  // Aim limits and angles, degrees; the level writes them at set-up.
  float x = 0;
  float y = 0;
  float offSetX = 0;
  float offSetY = 0;
  float yaw = 0;
  float pitch = 0;
  bool canZoom = false;
  int currentStage = 0;

  void HelicopterCamera() {}
  void MoveToNextStage() {}
  void MissionCompleteCamera() {}
  void MissionFailedCamera() {}

  template <class B>
  static void Describe(B& b) {
    b.Field("x", &PlayerController::x).Field("y", &PlayerController::y);
    b.Field("offSetX", &PlayerController::offSetX).Field("offSetY", &PlayerController::offSetY);
    b.Field("yaw", &PlayerController::yaw).Field("pitch", &PlayerController::pitch);
    b.Field("canZoom", &PlayerController::canZoom);
  }
};
