#pragma once
// The two one-line steps the battle and the menus take all the time: "spawn the pooled effect K at
// P (scale s)" and "play clip C as a pooled sound at P, volume v".
//
// Pooled objects are never reset: what a call does not set keeps the value of the object's
// previous use (a scale, a volume, a pitch). So every optional below is set only when given.
// When the pool cannot give an object (no pool in the scene, a kind it does not hold, a template
// without an audio source) the step is skipped with a logged line and null is returned; the
// caller's rule goes on.
#include <optional>

#include "core/pool_kinds.h"
#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"

// Takes a `kind` effect from EffectPool, places it at `position` (and `rotation`, when given),
// sets its local scale to `scale` on all three axes when given, and activates it (the effect plays
// and switches itself off by itself). Returns the effect object, or null when skipped.
engine::SceneObject* SpawnPooledEffect(EnumforPooling::ObjectList kind, const engine::Vec3& position,
                                       std::optional<engine::Quat> rotation = {},
                                       std::optional<float> scale = {});

// Takes an object from the play scene's AudioSourcePooling, places it at `position`, gives its
// source `clip` (and `volume`, `pitch` when given), activates it and plays it. Returns the source,
// or null when skipped.
engine::AudioSource* PlayPooledSound(const engine::AssetRef<engine::AudioClip>& clip,
                                     const engine::Vec3& position, std::optional<float> volume = {},
                                     std::optional<float> pitch = {});

// The same from the menu scene's AudioSourcePoolingMenuScene.
engine::AudioSource* PlayPooledMenuSound(const engine::AssetRef<engine::AudioClip>& clip,
                                         const engine::Vec3& position, std::optional<float> volume = {},
                                         std::optional<float> pitch = {});
