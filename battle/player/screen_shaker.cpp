/*
 * Turns the canShake flag into a coroutine that jitters the local position with the camera brain
 * switched off, then restores both.
 */
#include "battle/player/screen_shaker.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

OUTPOST_REGISTER_COMPONENT(ScreenShaker);

void ScreenShaker::OnUpdate() {
  if (!canShake) return;
  StartRoutine(Shaking(this));
  canShake = false;
}

// Each shake keeps its own start position, so overlapping shakes each put back what they found.
engine::Routine ScreenShaker::Shaking(ScreenShaker* self) {
  if (self->brain) self->brain->SetEnabled(false);
  engine::Transform& t = self->transform();
  const engine::Vec3 startPos = t.LocalPosition();
  float elapsedTime = 0;
  while (elapsedTime < self->duration) {
    // Time advances before the curve is read, so the last sample can pass 1: frames of 0.08 s read
    // it at 0.4, 0.8 and 1.2.
    elapsedTime += engine::Time::DeltaTime();
    const float strength = self->curve.Evaluate(elapsedTime / self->duration);
    // Offsets start from startPos, so they do not add up.
    t.SetLocalPosition(startPos + self->world().random().InsideUnitSphere() * 0.05f * strength);
    co_await engine::NextFrame();
  }
  t.SetLocalPosition(startPos);
  if (self->brain) self->brain->SetEnabled(true);
}
