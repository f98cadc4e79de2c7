/*
 * Lends out inactive sound players from a list of copies and adds a batch when none is free. Both
 * pools go through the same helpers: Take searches the list and calls Grow only when the search
 * fails. Taking an object does not mark it as busy, so a caller must activate it before the next
 * request or that request finds the same object.
 */
#include "core/audio_source_pools.h"

#include <algorithm>

#include "core/pooled_copies.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

// A pool set to grow by 0 still grows by one, so a request never reads past the list.
int GrowthOf(int amount) {
  return std::max(1, amount);
}

// Without a template the list keeps its size, which is how Take recognises that growing failed.
void Grow(engine::Component& pool, PooledList& list, const engine::Ref<engine::SceneObject>& audioTemplate,
          int amount, const char* poolName) {
  engine::SceneObject* original = audioTemplate.Get();
  if (!original) {
    engine::Log::Warning(std::string(poolName) + ": no audio template; no copies made.");
    return;
  }
  AddPooledCopies(pool.world(), *original, &pool.gameObject(), amount, list);
}

engine::SceneObject* Take(engine::Component& pool, PooledList& list,
                          const engine::Ref<engine::SceneObject>& audioTemplate, int amount,
                          const char* poolName) {
  // Only the object's own flag counts, so a player left switched on under an inactive parent is
  // still busy. Dead references are skipped, not erased.
  for (const auto& ref : list)
    if (engine::SceneObject* o = ref.Get(); o && !o->ActiveSelf() && !o->IsDestroyRequested()) return o;
  const std::size_t before = list.size();
  const int growth = GrowthOf(amount);
  Grow(pool, list, audioTemplate, growth, poolName);
  if (list.size() == before) return nullptr;
  // The first of the new copies: 50 busy entries grown by 50 give 100, and 100 - 50 is index 50.
  // This relies on AddPooledCopies appending exactly `growth` entries.
  return list[list.size() - static_cast<std::size_t>(growth)].Get();
}

}  // namespace

void AudioSourcePooling::OnWake() {
  // The sound system's copy of each clip name made now: a pooled player given a clip no player
  // has played yet copies no name in battle.
  if (auto* library = world().FindSystem<engine::ContentLibrary>())
    for (const std::string& name : library->ClipNames()) engine::AudioSystem::Keep(name);
  audioSourcePoolAmount = 50;
  Grow(*this, audioSourcePool, audioTemplate, audioSourcePoolAmount, "AudioSourcePooling");
}
void AudioSourcePooling::GetMorePool() {
  Grow(*this, audioSourcePool, audioTemplate, GrowthOf(audioSourcePoolAmount), "AudioSourcePooling");
}
engine::SceneObject* AudioSourcePooling::GetPooledAudioSource() {
  return Take(*this, audioSourcePool, audioTemplate, audioSourcePoolAmount, "AudioSourcePooling");
}

void AudioSourcePoolingMenuScene::OnWake() {
  // The amount is passed as set, without GrowthOf: 0 asks for no copies here, and the first
  // request then asks for one.
  Grow(*this, audioSourcePool, audioTemplate, audioSourcePoolAmount, "AudioSourcePoolingMenuScene");
}
void AudioSourcePoolingMenuScene::GetMorePool() {
  Grow(*this, audioSourcePool, audioTemplate, GrowthOf(audioSourcePoolAmount), "AudioSourcePoolingMenuScene");
}
engine::SceneObject* AudioSourcePoolingMenuScene::GetPooledAudioSource() {
  return Take(*this, audioSourcePool, audioTemplate, audioSourcePoolAmount, "AudioSourcePoolingMenuScene");
}

OUTPOST_REGISTER_COMPONENT(AudioSourcePooling);
OUTPOST_REGISTER_COMPONENT(AudioSourcePoolingMenuScene);
