#pragma once
// The pooled effect and pooled sound that every shot, hit and blast of the player's side plays:
// taken from their pools, placed, given only the settings the caller names, and switched on.
// A pool that gives nothing skips the step.
#include <optional>

#include "core/pool_kinds.h"
#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace shot_feedback {

// The effect at `position`; the scale is set on all axes only when given (otherwise the object
// keeps the scale of its previous use). Returns the effect, or none when the pool had none.
engine::SceneObject* Effect(EnumforPooling::ObjectList kind, const engine::Vec3& position,
                            std::optional<float> scale, std::optional<engine::Quat> rotation = std::nullopt);

// The clip at `position` from the play scene's sound pool; volume and pitch are set only when
// given. Returns the sound object, or none when there was no pool or object.
engine::SceneObject* Sound(const engine::AssetRef<engine::AudioClip>& clip, const engine::Vec3& position,
                           std::optional<float> volume, std::optional<float> pitch = std::nullopt);

}  // namespace shot_feedback
