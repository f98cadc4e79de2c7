/*
 * Stateless helpers for turning, aiming and animating enemies.
 */
#include "battle/enemies/enemy_support.h"

#include "battle/player/player_controller.h"
#include "engine/core/time.h"

namespace enemy_support {

engine::Vec3 PlayerPosition() {
  return PlayerController::Required().transform().Position();
}

// A fraction of 0 keeps the rotation and 1 reaches the aim; the direction must not be zero.
void TurnToward(engine::Transform& t, const engine::Vec3& direction, float fraction) {
  t.SetRotation(engine::math::Slerp(t.Rotation(), engine::math::LookRotation(direction), fraction));
}

// With a unit direction, a factor of 1000 in a 0.02 second frame gives a speed of 20.
engine::Vec3 ShotVelocity(const engine::Vec3& direction, float speedFactor) {
  return direction * (speedFactor * engine::Time::DeltaTime());
}

void SetBool(engine::Animator* animator, std::string_view name, bool value) {
  if (animator) animator->SetBool(name, value);
}

void SetTrigger(engine::Animator* animator, std::string_view name) {
  if (animator) animator->SetTrigger(name);
}

}  // namespace enemy_support
