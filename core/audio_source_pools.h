#pragma once
// One-shot sound players: copies of an object with an audio source, children of the pool. The
// pool resets nothing on the objects it hands out.
#include <vector>

#include "core/pooled_copies.h"
#include "core/singleton.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

// The play scene's pool: 50 objects, growing by 50.
class AudioSourcePooling : public Singleton<AudioSourcePooling> {
 public:
  engine::Ref<engine::SceneObject> audioTemplate;

  // A free object (own active flag off), still inactive; grows when all are busy.
  engine::SceneObject* GetPooledAudioSource();
  void GetMorePool();
  std::size_t Count() const { return audioSourcePool.size(); }

  // Registered by look-up only (own wake handler).
  void OnWake() override;

  template <class B>
  static void Describe(B& b) {
    b.Field("audioTemplate", &AudioSourcePooling::audioTemplate);
  }

 private:
  std::vector<engine::Ref<engine::SceneObject>> audioSourcePool;
  int audioSourcePoolAmount = 50;
};

// The menu scene's pool: a designer-set number of objects.
class AudioSourcePoolingMenuScene : public Singleton<AudioSourcePoolingMenuScene> {
 public:
  int audioSourcePoolAmount = 0;
  engine::Ref<engine::SceneObject> audioTemplate;

  engine::SceneObject* GetPooledAudioSource();
  void GetMorePool();
  std::size_t Count() const { return audioSourcePool.size(); }

  void OnWake() override;

  template <class B>
  static void Describe(B& b) {
    b.Field("audioSourcePoolAmount", &AudioSourcePoolingMenuScene::audioSourcePoolAmount)
        .Within(0, kMaxPoolAmount);
    b.Field("audioTemplate", &AudioSourcePoolingMenuScene::audioTemplate);
  }

 private:
  std::vector<engine::Ref<engine::SceneObject>> audioSourcePool;
};
