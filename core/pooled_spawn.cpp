/*
 * Each function takes an inactive object from a pool singleton, sets it up while it is still off,
 * and activates it last. The two sound functions differ in the pool they ask and share Play for
 * the rest; effects go through EffectPool. Null results are passed on to the caller, never thrown.
 */
#include "core/pooled_spawn.h"

#include "core/audio_source_pools.h"
#include "core/keyed_pools.h"
#include "engine/core/log.h"

namespace {

engine::AudioSource* Play(engine::SceneObject* object, const char* poolName,
                          const engine::AssetRef<engine::AudioClip>& clip, const engine::Vec3& position,
                          std::optional<float> volume, std::optional<float> pitch) {
  // A missing pool and a pool with nothing to give both arrive here as null, so one message covers
  // both.
  if (!object) {
    engine::Log::Error(std::string(poolName) + " gave no object; the sound '" + (clip ? clip->name : "") +
                       "' is skipped.");
    return nullptr;
  }
  auto* source = object->GetComponent<engine::AudioSource>();
  if (!source) {
    engine::Log::Error(std::string(poolName) + ": '" + object->Name() +
                       "' has no AudioSource; the sound is skipped.");
    return nullptr;
  }
  // Position, clip and levels go in before activation, so nothing that runs on activation sees the
  // previous use's values.
  object->transform().SetPosition(position);
  source->clip = clip;
  if (volume) source->volume = *volume;
  if (pitch) source->pitch = *pitch;
  object->SetActive(true);
  source->Play();
  return source;
}

}  // namespace

engine::SceneObject* SpawnPooledEffect(EnumforPooling::ObjectList kind, const engine::Vec3& position,
                                       std::optional<engine::Quat> rotation, std::optional<float> scale) {
  EffectPool* pool = EffectPool::instance();
  if (!pool) {
    engine::Log::Error("No EffectPool in the scene; the effect " + PoolKindName(kind) + " is skipped.");
    return nullptr;
  }
  engine::SceneObject* effect = pool->GetEffectPool(kind);
  // Null also comes back when the kind has a list but no template to grow from; Take has logged
  // that case itself.
  if (!effect) return nullptr;  // a kind the pool does not hold: skipped, as the rules say
  engine::Transform& t = effect->transform();
  t.SetPosition(position);
  if (rotation) t.SetRotation(*rotation);
  // A scale of 2 becomes (2, 2, 2), and a later call without a scale that gets this object leaves
  // it at that size.
  if (scale) t.SetLocalScale(engine::Vec3(*scale));
  // From here the pool counts the object as busy, until its own active flag goes off again.
  effect->SetActive(true);
  return effect;
}

engine::AudioSource* PlayPooledSound(const engine::AssetRef<engine::AudioClip>& clip,
                                     const engine::Vec3& position, std::optional<float> volume,
                                     std::optional<float> pitch) {
  AudioSourcePooling* pool = AudioSourcePooling::instance();
  return Play(pool ? pool->GetPooledAudioSource() : nullptr, "AudioSourcePooling", clip, position, volume,
              pitch);
}

engine::AudioSource* PlayPooledMenuSound(const engine::AssetRef<engine::AudioClip>& clip,
                                         const engine::Vec3& position, std::optional<float> volume,
                                         std::optional<float> pitch) {
  AudioSourcePoolingMenuScene* pool = AudioSourcePoolingMenuScene::instance();
  return Play(pool ? pool->GetPooledAudioSource() : nullptr, "AudioSourcePoolingMenuScene", clip, position,
              volume, pitch);
}
