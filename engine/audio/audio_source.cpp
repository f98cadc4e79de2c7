/*
 * Simulates playback by arithmetic on real time instead of producing sound. Play and PlayOneShot
 * note a start or end time and hand a record to the world's AudioSystem; IsPlaying and
 * PlaybackTime work out the state from those times when asked. DeactivateWhenSilent relies on that
 * answer to switch its object off.
 */
#include "engine/audio/audio_source.h"

#include <cmath>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/record_pool.h"
#include "engine/core/scene_object.h"

namespace engine {

int AudioSystem::CountPlays(std::string_view clip) const {
  int n = 0;
  for (const AudioPlay& p : plays_)
    if (p.clip == clip) ++n;
  return n;
}

std::string_view AudioSystem::Keep(std::string_view name) {
  // Set entries do not move when others are added, so views handed out earlier stay valid.
  thread_local std::set<std::string, std::less<>, RecordAllocator<std::string>> names;  // pooled entries
  auto it = names.find(name);
  if (it == names.end()) it = names.emplace(name).first;
  return *it;
}

void AudioSystem::Record(AudioPlay play) {
  // The incoming views point at the caller's strings, which may change or go away, so they are
  // swapped for kept copies before the record is stored.
  play.clip = Keep(play.clip);
  play.object = Keep(play.object);
  // Dropping the older half at once keeps the cost per play constant and never grows the buffer.
  if (plays_.size() == kKeptPlays) plays_.erase(plays_.begin(), plays_.begin() + kKeptPlays / 2);
  plays_.push_back(play);
}

void AudioSource::OnWake() {
  // Uses the same fallback to the asset name as Play, so the name kept here is the one recorded
  // later.
  if (clip) AudioSystem::Keep(clip->name.empty() ? clip->assetName : clip->name);
  AudioSystem::Keep(gameObject().Name());
}

double AudioSource::Now() const {
  return world().time().unscaledTime;
}

bool AudioSource::CanPlay(const char* what) const {
  if (IsActiveAndEnabled()) return true;
  Log::Warning(std::string("cannot ") + what + " a disabled audio source: " + Where());
  return false;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::Play() {
  if (!CanPlay("play")) return;
  if (!clip) {
    // Playing without a clip also ends whatever clip was playing before.
    playing_ = false;
    return;
  }
  playing_ = true;
  startTime_ = Now();
  const float gain = volume * (mixer ? mixer->GroupGain(outputGroup) : 1.0f);
  world().GetSystem<AudioSystem>().Record({clip->name.empty() ? clip->assetName : clip->name,
                                           gameObject().Name(), volume, pitch, gain, loop, false,
                                           world().time().frameCount});
}

void AudioSource::Stop() {
  playing_ = false;
  // Any time before now means that no one-shot is sounding.
  oneShotEnd_ = -1;
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& shot, float volumeScale) {
  if (!shot || !CanPlay("play a one-shot on")) return;
  const float speed = std::abs(pitch);
  // A 2 s shot at pitch 0.5 lasts 4 s; at pitch 0 it never ends.
  const double end = speed > 0 ? Now() + shot->length / speed : INFINITY;
  // Overlapping shots share one end time, the latest, so a short shot cannot cut a longer one off.
  oneShotEnd_ = std::max(oneShotEnd_, end);
  const float v = volume * volumeScale;
  const float gain = v * (mixer ? mixer->GroupGain(outputGroup) : 1.0f);
  world().GetSystem<AudioSystem>().Record({shot->name.empty() ? shot->assetName : shot->name,
                                           gameObject().Name(), v, pitch, gain, false, true,
                                           world().time().frameCount});
}

bool AudioSource::IsPlaying() const {
  if (!IsActiveAndEnabled()) return false;
  const double now = Now();
  // A one-shot counts as playing even when the source has no clip of its own.
  if (now < oneShotEnd_) return true;
  if (!playing_ || !clip) return false;
  const float speed = std::abs(pitch);
  // This also keeps a zero pitch out of the division below.
  if (loop || speed == 0) return true;
  return now - startTime_ < clip->length / speed;
}

float AudioSource::PlaybackTime() const {
  if (!playing_ || !clip || !IsPlaying()) return 0;
  double t = (Now() - startTime_) * std::abs(pitch);
  // A looping 3 s clip at pitch 1 is 1.5 s in after 7.5 s.
  if (loop && clip->length > 0) t = std::fmod(t, static_cast<double>(clip->length));
  return static_cast<float>(t);
}

void DeactivateWhenSilent::OnLateUpdate() {
  if (!source_) source_ = gameObject().GetComponent<AudioSource>();
  AudioSource* source = source_.Get();
  if (!source || !source->IsPlaying()) gameObject().SetActive(false);
}

OUTPOST_REGISTER_COMPONENT(AudioSource);
OUTPOST_REGISTER_COMPONENT(DeactivateWhenSilent);

}  // namespace engine
