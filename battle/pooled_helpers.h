#pragma once
// Pooled effect and pooled sound, the way every battle step uses them: a pool that gives nothing
// skips the step. Scale and volume are set only where given, so what is not given keeps the
// object's previous use.
#include <optional>

#include "core/audio_source_pools.h"
#include "core/keyed_pools.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace battle {

inline engine::SceneObject* SpawnPooledEffect(EnumforPooling::ObjectList kind, engine::Vec3 position,
                                              std::optional<float> scale) {
  EffectPool* pool = EffectPool::instance();
  engine::SceneObject* effect = pool ? pool->GetEffectPool(kind) : nullptr;
  if (!effect) return nullptr;
  effect->transform().SetPosition(position);
  if (scale) effect->transform().SetLocalScale(engine::Vec3(*scale));
  effect->SetActive(true);
  return effect;
}

inline engine::SceneObject* PlayPooledSound(AudioSourcePooling* pool,
                                            const engine::AssetRef<engine::AudioClip>& clip,
                                            engine::Vec3 position, std::optional<float> volume) {
  engine::SceneObject* player = pool ? pool->GetPooledAudioSource() : nullptr;
  if (!player) return nullptr;
  player->transform().SetPosition(position);
  auto* source = player->GetComponent<engine::AudioSource>();
  if (source) {
    source->clip = clip;
    if (volume) source->volume = *volume;
  }
  player->SetActive(true);
  if (source) source->Play();
  return player;
}

}  // namespace battle
