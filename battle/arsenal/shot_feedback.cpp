/*
 * Places pooled effects and sounds at a point and starts them. Both functions return the object
 * for further changes, or null when there is no pool or it has nothing to give, so callers must
 * check the result.
 */
#include "battle/arsenal/shot_feedback.h"

#include "core/audio_source_pools.h"
#include "core/keyed_pools.h"

namespace shot_feedback {

engine::SceneObject* Effect(EnumforPooling::ObjectList kind, const engine::Vec3& position,
                            std::optional<float> scale, std::optional<engine::Quat> rotation) {
  EffectPool* pool = EffectPool::instance();
  engine::SceneObject* effect = pool ? pool->GetEffectPool(kind) : nullptr;
  if (!effect) return nullptr;
  // Position, rotation and scale are set before activation, so handlers that run on enabling see
  // the final pose. Values not given stay as the object already has them.
  if (rotation)
    effect->transform().SetPositionAndRotation(position, *rotation);
  else
    effect->transform().SetPosition(position);
  if (scale) effect->transform().SetLocalScale(engine::Vec3(*scale));
  effect->SetActive(true);
  return effect;
}

engine::SceneObject* Sound(const engine::AssetRef<engine::AudioClip>& clip, const engine::Vec3& position,
                           std::optional<float> volume, std::optional<float> pitch) {
  AudioSourcePooling* pool = AudioSourcePooling::instance();
  engine::SceneObject* player = pool ? pool->GetPooledAudioSource() : nullptr;
  if (!player) return nullptr;
  player->transform().SetPosition(position);
  auto* source = player->GetComponent<engine::AudioSource>();
  if (source) {
    source->clip = clip;
    if (volume) source->volume = *volume;
    if (pitch) source->pitch = *pitch;
  }
  // Activated after the clip is set and before Play, so that the source starts on an active
  // object. A player without an AudioSource is still activated and returned, but stays silent.
  player->SetActive(true);
  if (source) source->Play();
  return player;
}

}  // namespace shot_feedback
