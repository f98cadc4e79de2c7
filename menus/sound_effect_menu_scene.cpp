/*
 * Finds the menu audio pool at start and plays each requested clip on an object borrowed from it.
 */
#include "menus/sound_effect_menu_scene.h"

#include "engine/core/log.h"

void SoundEffectMenuScene::OnStart() {
  audioSourcePoolingMenuScene = AudioSourcePoolingMenuScene::instance();
  if (!audioSourcePoolingMenuScene)
    engine::Log::Warning("SoundEffectMenuScene: no menu audio pool; the menu is silent.");
  // Needs no check of its own, since PlayClip returns at once without a pool.
  OpenSpecialPannel();
}

void SoundEffectMenuScene::PlayClip(const engine::AssetRef<engine::AudioClip>& clip, float volume) {
  AudioSourcePoolingMenuScene* pool = audioSourcePoolingMenuScene.Get();
  if (!pool) return;
  engine::SceneObject* taken = pool->GetPooledAudioSource();
  obj = taken;
  audioSource = taken ? taken->GetComponent<engine::AudioSource>() : nullptr;
  engine::AudioSource* source = audioSource.Get();
  // Also covers an empty `taken`, which leaves audioSource null, so the uses below are valid.
  if (!source) return;
  taken->transform().SetPosition(transform().Position());
  taken->SetActive(true);
  source->clip = clip;
  source->volume = volume;
  source->Play();
}

OUTPOST_REGISTER_COMPONENT(SoundEffectMenuScene);
