/*
 * Tracks the state of visual effects without simulating or drawing them. Particle playback is a
 * flag, a start time and counters, materials hold floats under shared property ids, and renderers
 * build their material instances on first request.
 */
#include "engine/effects/effects.h"

#include <functional>
#include <string_view>
#include <unordered_map>

#include "engine/core/world.h"

namespace engine {

void ParticleSystem::Play() {
  playing_ = true;
  startTime_ = world().time().time;
  ++playCount_;
}
void ParticleSystem::Stop() {
  playing_ = false;
}
void ParticleSystem::Clear() {
  ++clearCount_;
}
// Nothing clears playing_ when the duration runs out; expiry is worked out here. Started at 10
// with duration 2, a non-looping system plays at 11.9 but not at 12.
bool ParticleSystem::IsPlaying() const {
  if (!playing_) return false;
  if (loop) return true;
  return world().time().time - startTime_ < duration;
}
void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}
void ParticleSystem::OnDisable() {
  playing_ = false;
}

namespace {
// Looked up by string_view without building a string (called on every by-name get and set).
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
}  // namespace

// Ids are shared by all materials and count up from 1, so an id stays valid for the whole run.
int Material::PropertyToId(std::string_view property) {
  static std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
  auto it = ids.find(property);
  if (it != ids.end()) return it->second;
  int id = static_cast<int>(ids.size()) + 1;
  ids.emplace(std::string(property), id);
  return id;
}
float Material::GetFloat(int id) const {
  auto it = floats_.find(id);
  return it == floats_.end() ? 0.0f : it->second;
}
bool Material::HasFloat(std::string_view property) const {
  return floats_.count(PropertyToId(property)) != 0;
}

// Names are read on the first call only; later changes to materialNames leave the instances as
// they are.
std::vector<Material>& Renderer::Materials() {
  if (!instanced_) {
    instanced_ = true;
    for (const auto& n : materialNames) instances_.emplace_back(n + " (Instance)");
    if (instances_.empty()) instances_.emplace_back("Default (Instance)");
  }
  return instances_;
}

OUTPOST_REGISTER_COMPONENT(ParticleSystem);
OUTPOST_REGISTER_COMPONENT(TrailRenderer);
OUTPOST_REGISTER_COMPONENT(Renderer);

}  // namespace engine
