/*
 * Animates, resets and switches off scene objects through the engine's lifecycle calls. Work that
 * spans frames runs as a routine or tween begun on enable; wheels, rotor wings and screen-facing
 * labels are turned directly in a per-frame call. The static routines reach their component
 * through the self pointer.
 */
#include "core/small_behaviours.h"

#include <cmath>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

// ---------------------------------------------------------------- FPSCounter

void FPSCounter::OnWake() {
  text = gameObject().GetComponent<engine::Text>();
}

void FPSCounter::OnEnable() {
  StartRoutine(Refresh(this));
}

void FPSCounter::OnDisable() {
  StopAllRoutines();
}

engine::Routine FPSCounter::Refresh(FPSCounter* self) {
  for (;;) {
    const double dt = engine::Time::DeltaTime();
    // A frame time of 0 (time scale 0) gives no rate: the label keeps what it showed.
    if (dt > 0) {
      // The tiny factor keeps a float frame time of exactly 1/60 s reading 60, not 59.
      const double rate = std::floor(1.0 / dt * (1.0 + 1e-6));
      // The bound keeps the cast within long long; a frame time tiny enough to exceed it leaves
      // the label unchanged.
      if (rate < 1e9) self->text->text = std::to_string(static_cast<long long>(rate));
    }
    co_await engine::WaitGameSeconds(0.15f);
  }
}

// ---------------------------------------------------------------- Indicator

void Indicator::OnEnable() {
  // A pulse cut off by a disable can leave an in-between scale, so the next one starts from 1
  // again.
  gameObject().transform().SetLocalScale(engine::Vec3(1));
  // Restart begins each pass at the starting scale, so a smooth return to 1 has to come from the
  // curve.
  engine::Tween::Scale(&gameObject(), engine::Vec3(1.1f), 2)
      .SetEase(curve)
      .SetLoops(-1, engine::LoopType::Restart);
}

void Indicator::OnDisable() {
  engine::Tweens::KillAll(&gameObject(), false);
}

// ---------------------------------------------------------------- rotations

void AirStrikeWingRotation::OnEnable() {
  if (spinning.Running()) return;
  spinning = StartRoutine(Spin(this));
}

void AirStrikeWingRotation::OnDisable() {
  StopRoutine(spinning);
  spinning.Reset();
}

engine::Routine AirStrikeWingRotation::Spin(AirStrikeWingRotation* self) {
  for (;;) {
    engine::Transform& t = self->wing->transform();
    // At 1/60 s a frame this is -5000 degrees, which looks the same as a turn of 40.
    const float angle = -engine::Time::DeltaTime() * self->rotateSpeed;
    // Multiplying on the right makes the turn local; on the left it would follow the parent's
    // axes.
    t.SetLocalRotation(t.LocalRotation() * engine::math::Euler(0, 0, angle));
    co_await engine::NextFrame();
  }
}

void WheelRotation::OnUpdate() {
  transform().Rotate(engine::Vec3(1, 0, 0), -rotateSpeed, engine::Space::Self);
}

void WingRotation::OnUpdate() {
  transform().Rotate(engine::Vec3(0, 1, 0), -rotateSpeed, engine::Space::Self);
}

// ---------------------------------------------------------------- AutoSetInactive

void AutoSetInactive::OnEnable() {
  StartRoutine(Expire(this, delay));
}

// The delay is copied at the enable, so a later change to the field counts from the next enable.
engine::Routine AutoSetInactive::Expire(AutoSetInactive* self, float seconds) {
  co_await engine::WaitGameSeconds(seconds);
  self->gameObject().SetActive(false);
}

// ---------------------------------------------------------------- ResetSliderHealthBar

void ResetSliderHealthBar::OnEnable() {
  healthSlider = gameObject().GetComponent<engine::Slider>();
  healthSlider->SetValue(1);
}

// ---------------------------------------------------------------- UILookAtScreen

void UILookAtScreen::OnLateUpdate() {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  // Copying the rotation, rather than aiming at the camera's position, keeps labels parallel to
  // the screen even at its edges.
  transform().SetRotation(camera->transform().Rotation());
}

OUTPOST_REGISTER_COMPONENT(FPSCounter);
OUTPOST_REGISTER_COMPONENT(Indicator);
OUTPOST_REGISTER_COMPONENT(AirStrikeWingRotation);
OUTPOST_REGISTER_COMPONENT(WheelRotation);
OUTPOST_REGISTER_COMPONENT(WingRotation);
OUTPOST_REGISTER_COMPONENT(AutoSetInactive);
OUTPOST_REGISTER_COMPONENT(ResetSliderHealthBar);
OUTPOST_REGISTER_COMPONENT(UILookAtScreen);
