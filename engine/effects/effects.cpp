#include "engine/effects/effects.h"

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

int Material::PropertyToId(std::string_view property) {
  static std::unordered_map<std::string, int> ids;
  auto it = ids.find(std::string(property));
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
