#pragma once
// The audio mixer: named exposed parameters in decibels (0 dB = full volume, -80 dB = silent) that
// scale the sources routed to its groups. An asset, so its values hold across scene loads.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/asset.h"

namespace engine {

class AudioMixer : public Asset {
 public:
  static constexpr float kSilentDecibels = -80;

  // "MusicVolume" and "SFXVolume" are exposed at 0 dB.
  AudioMixer();

  void Expose(const std::string& parameter, float decibels = 0);
  // False (and nothing changes) for a parameter that is not exposed.
  bool SetFloat(std::string_view parameter, float decibels);
  bool GetFloat(std::string_view parameter, float& decibels) const;
  // The linear gain of a group: its "<group>Volume" parameter (1 when the group has none).
  float GroupGain(std::string_view group) const;

  static float DecibelsToGain(float decibels);

 private:
  std::map<std::string, float, std::less<>> parameters_;
};

}  // namespace engine
