#pragma once
// Small behaviours that designers attach to scene objects and templates. Each restarts with
// every enable, so a pooled object gets a fresh pulse, delay or full bar each time it is used.
#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"

// Shows the frame rate (game time) every 0.15 s.
class FPSCounter : public engine::Component {
 public:
  void OnWake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static engine::Routine Refresh(FPSCounter* self);
  engine::Ref<engine::Text> text;
};

// A marker that pulses between scale 1 and 1.1.
class Indicator : public engine::Component {
 public:
  engine::AnimationCurve curve;
  void OnEnable() override;
  void OnDisable() override;
  template <class B>
  static void Describe(B& b) {
    b.Field("curve", &Indicator::curve);
  }
};

// An air-strike plane's propeller: turns the wing about its own z axis in game time.
class AirStrikeWingRotation : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> wing;
  void OnEnable() override;
  void OnDisable() override;
  template <class B>
  static void Describe(B& b) {
    b.Field("wing", &AirStrikeWingRotation::wing);
  }

 private:
  static engine::Routine Spin(AirStrikeWingRotation* self);
  float rotateSpeed = 300000;  // degrees per second
  engine::RoutineHandle spinning;
};

// Wheels: a fixed angle per frame, so the speed follows the frame rate and ignores the time scale.
class WheelRotation : public engine::Component {
 public:
  void OnUpdate() override;

 private:
  float rotateSpeed = 1;  // degrees per frame
};

// Rotor wings: a fixed angle per frame, like the wheels.
class WingRotation : public engine::Component {
 public:
  void OnUpdate() override;

 private:
  float rotateSpeed = 30;  // degrees per frame
};

// Deactivates its object `delay` seconds of game time after each enable.
class AutoSetInactive : public engine::Component {
 public:
  float delay = 0;
  void OnEnable() override;
  template <class B>
  static void Describe(B& b) {
    b.Field("delay", &AutoSetInactive::delay);
  }

 private:
  static engine::Routine Expire(AutoSetInactive* self, float seconds);
};

// Fills the health bar on its object at each enable.
class ResetSliderHealthBar : public engine::Component {
 public:
  void OnEnable() override;

 private:
  engine::Ref<engine::Slider> healthSlider;
};

// Keeps a world-space label facing the screen: each frame after the updates it takes the main
// camera's rotation. With no main camera (a scene without one, or while it is off) it skips the
// frame and keeps its last rotation.
class UILookAtScreen : public engine::Component {
 public:
  void OnLateUpdate() override;
};
