#include "core/audio_source_pools.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using List = std::vector<engine::Ref<engine::SceneObject>>;

// A pool set to grow by 0 still grows by one, so a request never reads past the list.
int GrowthOf(int amount) {
  return std::max(1, amount);
}

void Grow(engine::Component& pool, List& list, const engine::Ref<engine::SceneObject>& audioTemplate,
          int amount, const char* poolName) {
  engine::SceneObject* original = audioTemplate.Get();
  if (!original) {
    engine::Log::Warning(std::string(poolName) + ": no audio template; no copies made.");
    return;
  }
  for (int i = 0; i < amount; ++i) {
    engine::SceneObject* copy = pool.world().Instantiate(*original);
    copy->SetParent(&pool.gameObject(), true);
    copy->SetActive(false);
    list.push_back(copy);
  }
}

engine::SceneObject* Take(engine::Component& pool, List& list,
                          const engine::Ref<engine::SceneObject>& audioTemplate, int amount,
                          const char* poolName) {
  for (const auto& ref : list)
    if (engine::SceneObject* o = ref.Get(); o && !o->ActiveSelf() && !o->IsDestroyRequested()) return o;
  const std::size_t before = list.size();
  const int growth = GrowthOf(amount);
  Grow(pool, list, audioTemplate, growth, poolName);
  if (list.size() == before) return nullptr;
  return list[list.size() - static_cast<std::size_t>(growth)].Get();
}

}  // namespace

void AudioSourcePooling::OnWake() {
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
