#pragma once
// Small steps the enemy kinds share: where the player stands, the turn of a body toward an aim
// direction, a shot's velocity from the firing frame, animator calls that an object without an
// animator skips.
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace enemy_support {

// The player's position now; a scene without a player raises the engine's null-reference error.
engine::Vec3 PlayerPosition();

// Turns `t` from its world rotation toward the one looking along `direction` by `fraction`.
void TurnToward(engine::Transform& t, const engine::Vec3& direction, float fraction);

// Enemy shots take their speed from the frame in which they are fired.
engine::Vec3 ShotVelocity(const engine::Vec3& direction, float speedFactor);

void SetBool(engine::Animator* animator, std::string_view name, bool value);
void SetTrigger(engine::Animator* animator, std::string_view name);

}  // namespace enemy_support
