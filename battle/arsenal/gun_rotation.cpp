/*
 * Turns a barrel by a fixed angle each frame while it is held, and on release hands the motion to
 * a routine that slows it evenly to rest. OnStart launches the same routine, so a new barrel
 * coasts once before any shot.
 */
#include "battle/arsenal/gun_rotation.h"

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

OUTPOST_REGISTER_COMPONENT(GunRotation);

void GunRotation::OnStart() {
  isRotating = false;
  stopTime = rotateSpeed / 10;
  StartRoutine(SpinDown(this, stopTime));
}

void GunRotation::OnUpdate() {
  if (isRotating) Turn(rotateSpeed);
}

void GunRotation::StartRotation() {
  if (isRotating) return;
  isRotating = true;
  stopTime = 0;
}

void GunRotation::StopRotation() {
  isRotating = false;
  stopTime = rotateSpeed / 10;
  StartRoutine(SpinDown(this, stopTime));
}

void GunRotation::Turn(float degrees) {
  transform().Rotate(-engine::math::kForward, degrees, engine::Space::Self);
}

engine::Routine GunRotation::SpinDown(GunRotation* self, float duration) {
  float elapsedTime = 0;
  while (elapsedTime < duration) {
    const float t = engine::math::Clamp01(elapsedTime / duration);
    // Falls linearly in degrees per second: with rotateSpeed 10 it is 500 at the start and 250
    // halfway, about 250 degrees over the whole second.
    self->delta = (self->rotateSpeed + t * (0 - self->rotateSpeed)) * 50;
    self->Turn(self->delta * engine::Time::DeltaTime());
    elapsedTime += engine::Time::DeltaTime();
    co_await engine::NextFrame();
  }
}
