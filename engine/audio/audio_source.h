#pragma once
// A sound source on a scene object. Output is silent: every play is recorded by the audio system
// so tests and tools can see what would have been heard. Playing is derived from the clip's
// length, the pitch and real time. Nothing resets a source's settings between uses.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

class AudioSource : public Component {
 public:
  AssetRef<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = true;  // plays the clip each time the source is enabled
  AssetRef<AudioMixer> mixer;
  std::string outputGroup;  // "Music", "SFX": scaled by the mixer's "<group>Volume"

  // Keeps its clip's and object's names at once, so the first play in battle copies no name.
  void OnWake() override;
  void OnEnable() override;
  void OnDisable() override;

  // From the start of `clip`; a disabled source or one on an inactive object does not play.
  void Play();
  void Stop();
  // Plays `shot` over whatever the source plays, without changing its clip.
  void PlayOneShot(const AssetRef<AudioClip>& shot, float volumeScale = 1);
  bool IsPlaying() const;
  // Seconds into the clip (0 when not playing).
  float PlaybackTime() const;

  template <class B>
  static void Describe(B& b) {
    b.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mixer", &AudioSource::mixer)
        .Field("outputGroup", &AudioSource::outputGroup);
  }

 private:
  double Now() const;
  bool CanPlay(const char* what) const;

  bool playing_ = false;
  double startTime_ = 0;
  double oneShotEnd_ = -1;
};

// Switches its object off once the audio source beside it has fallen silent (checked every frame,
// after the frame's updates have had their chance to play): a pooled sound player is free again
// when its clip ends rather than after a fixed time. A source that never starts, or has none,
// frees the object on the next check; a looping one is left to its object's other timers.
class DeactivateWhenSilent : public Component {
 public:
  void OnLateUpdate() override;

 private:
  Ref<AudioSource> source_;
};

// The names point into copies kept for the life of the thread (each distinct clip and object name
// once, shared by every world): recording a play allocates nothing once each name has been heard,
// in this world or an earlier one.
struct AudioPlay {
  std::string_view clip;
  std::string_view object;
  float volume = 1;  // the source's volume (times the one-shot scale)
  float pitch = 1;
  float gain = 1;  // volume after the mixer group
  bool loop = false;
  bool oneShot = false;
  std::uint64_t frame = 0;
};

// Nothing is heard headless: what was played is recorded for tests and tools to read. Only the
// recent plays are kept (at least the last kKeptPlays / 2, at most kKeptPlays), so a session of a
// thousand missions holds no more than one mission does.
class AudioSystem final : public System {
 public:
  static constexpr std::size_t kKeptPlays = 4096;
  explicit AudioSystem(World&) { plays_.reserve(kKeptPlays); }
  // Oldest first.
  const std::vector<AudioPlay>& Plays() const { return plays_; }
  void ClearPlays() { plays_.clear(); }
  int CountPlays(std::string_view clip) const;
  // Keeps the names in the system's own copies (see AudioPlay).
  void Record(AudioPlay play);
  // The kept copy of `name`, made the first time (sources keep theirs when they wake).
  static std::string_view Keep(std::string_view name);

 private:
  std::vector<AudioPlay> plays_;
};

}  // namespace engine
