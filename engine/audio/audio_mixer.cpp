/*
 * Stores decibel values by parameter name and turns a group's value into a linear factor for the
 * sources that ask for it.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

#include "engine/core/reflect.h"

namespace engine {

AudioMixer::AudioMixer() {
  Expose("MusicVolume");
  Expose("SFXVolume");
}

void AudioMixer::Expose(const std::string& parameter, float decibels) {
  parameters_[parameter] = decibels;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  auto it = parameters_.find(parameter);
  // NaN is refused because it would carry through into every gain computed from it.
  if (it == parameters_.end() || std::isnan(decibels)) return false;
  it->second = decibels;
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  decibels = it->second;
  return true;
}

float AudioMixer::GroupGain(std::string_view group) const {
  float db = 0;
  // Group "SFX" reads "SFXVolume".
  if (group.empty() || !GetFloat(std::string(group) + "Volume", db)) return 1;
  return DecibelsToGain(db);
}

float AudioMixer::DecibelsToGain(float decibels) {
  // The formula alone would give 0.0001 at -80 dB; the cut-off makes it exactly 0. At -20 dB the
  // gain is 0.1.
  if (decibels <= kSilentDecibels) return 0;
  return std::pow(10.0f, decibels / 20.0f);
}

OUTPOST_REGISTER_ASSET(AudioMixer);

}  // namespace engine
