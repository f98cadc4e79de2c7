#pragma once
// A self-playing sound: at each enable it picks a clip, volume and pitch within its ranges and
// plays after a random delay of game time.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace SC {

class SoundController : public engine::Component {
 public:
  std::vector<engine::AssetRef<engine::AudioClip>> clips;
  bool randomClip = false;
  bool loop = false;
  bool randomVolume = false;
  engine::Vec2 delayWhenEnabled{0, 0};
  engine::Vec2 volume{1, 1};
  bool randomPitch = false;
  engine::Vec2 pitch{1, 1};

  void OnEnable() override;
  void OnDisable() override;
  void PlaySound();
  void PlayRandomSound();

  template <class B>
  static void Describe(B& b) {
    b.Field("clips", &SoundController::clips).Field("randomClip", &SoundController::randomClip);
    b.Field("loop", &SoundController::loop).Field("randomVolume", &SoundController::randomVolume);
    b.Field("delayWhenEnabled", &SoundController::delayWhenEnabled).Field("volume", &SoundController::volume);
    b.Field("randomPitch", &SoundController::randomPitch).Field("pitch", &SoundController::pitch);
    b.Operation("PlaySound", &SoundController::PlaySound);
    b.Operation("PlayRandomSound", &SoundController::PlayRandomSound);
  }

 private:
  engine::Ref<engine::AudioSource> m_audio;
  float defaultVolume = 1;
};

}  // namespace SC
