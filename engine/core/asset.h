#pragma once
// Data assets: designer-authored records shared by reference (weapon and troop data, audio clips).
#include <memory>
#include <string>

namespace engine {

struct AssetType;

class Asset {
 public:
  virtual ~Asset() = default;
  // The asset's name (its file's base name for assets loaded from content).
  std::string assetName;
  const AssetType* assetType = nullptr;
};

// A shared reference to an asset of type T (or a subclass); empty reads as none.
template <class T>
using AssetRef = std::shared_ptr<T>;

// An audio clip: described in content by name and length, no sound data.
class AudioClip : public Asset {
 public:
  AudioClip() = default;
  AudioClip(std::string clipName, float seconds) : name(std::move(clipName)), length(seconds) {}
  std::string name;
  float length = 0;  // seconds at pitch 1

  template <class B>
  static void Describe(B& b) {
    b.Field("name", &AudioClip::name).Field("length", &AudioClip::length);
  }
};

}  // namespace engine
