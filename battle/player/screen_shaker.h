#pragma once
// Shakes the camera for 0.2 s when a heavy enemy dies or an explosive goes off. Any number of
// requests within one frame give one shake.
#include "core/singleton.h"
#include "engine/camera/camera.h"
#include "engine/core/curve.h"
#include "engine/core/routine.h"

class ScreenShaker : public Singleton<ScreenShaker> {
 public:
  engine::AnimationCurve curve;
  engine::Ref<engine::CameraBrain> brain;
  bool canShake = false;  // set by other components to ask for a shake

  void OnUpdate() override;

  template <class B>
  static void Describe(B& b) {
    b.Field("curve", &ScreenShaker::curve).Field("brain", &ScreenShaker::brain);
  }

 private:
  static engine::Routine Shaking(ScreenShaker* self);
  float duration = 0.2f;
};
