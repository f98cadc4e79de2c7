#pragma once
// Visual effects as state only (nothing is drawn headless): particle systems, trails, and
// renderers with per-renderer material instances holding float properties by name.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/record_pool.h"

namespace engine {

// A one-shot system (loop off) reports stopped once `duration` game seconds have passed since Play.
class ParticleSystem final : public Component {
 public:
  float duration = 1;
  bool loop = false;
  bool playOnAwake = true;  // pooled effects play when their object is activated
  // How the window draws it (headless nothing reads these): `count` soft round sprites
  // `startSize` metres across, spreading `spread` metres from the object over each play and fading,
  // in `color` (alpha 0: the effect's kind colour), added to the light behind them.
  int count = 6;
  float startSize = 0.12f;
  float spread = 0.25f;
  Color color{0, 0, 0, 0};

  void Play();
  void Stop();  // stops emitting
  void Clear();
  bool IsPlaying() const;
  int PlayCount() const { return playCount_; }
  int ClearCount() const { return clearCount_; }

  void OnEnable() override;
  void OnDisable() override;

  template <class B>
  static void Describe(B& b) {
    b.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("count", &ParticleSystem::count)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("spread", &ParticleSystem::spread)
        .Field("color", &ParticleSystem::color);
  }
  // The game time of the last Play.
  double StartTime() const { return startTime_; }

 private:
  bool playing_ = false;
  double startTime_ = 0;
  int playCount_ = 0;
  int clearCount_ = 0;
};

class TrailRenderer final : public Component {
 public:
  bool emitting = true;
  float time = 0.2f;
  void Clear() { ++clearCount_; }
  int ClearCount() const { return clearCount_; }
  template <class B>
  static void Describe(B& b) {
    b.Field("emitting", &TrailRenderer::emitting).Field("time", &TrailRenderer::time);
  }

 private:
  int clearCount_ = 0;
};

class Material {
 public:
  explicit Material(std::string name = {}) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  // Property ids are shared by every material: look one up once by name, then set by id.
  static int PropertyToId(std::string_view property);
  void SetFloat(std::string_view property, float value) { SetFloat(PropertyToId(property), value); }
  void SetFloat(int id, float value) { floats_[id] = value; }
  float GetFloat(std::string_view property) const { return GetFloat(PropertyToId(property)); }
  float GetFloat(int id) const;
  bool HasFloat(std::string_view property) const;

 private:
  std::string name_;
  // Nodes from the shared record storage: the first hit flash on each pooled enemy's material
  // takes a freed node rather than a new allocation.
  std::map<int, float, std::less<int>, RecordAllocator<std::pair<const int, float>>> floats_;
};

class Renderer final : public Component {
 public:
  // From the size-class storage: a copy made in battle (a shell fired) takes a list another gave
  // back.
  std::vector<std::string, SizedAllocator<std::string>> materialNames;
  // This renderer's own material instances, one per material name, made on first use.
  std::vector<Material>& Materials();
  Material& material() { return Materials().at(0); }

  template <class B>
  static void Describe(B& b) {
    b.Field("materialNames", &Renderer::materialNames);
  }

 private:
  std::vector<Material> instances_;
  bool instanced_ = false;
};

}  // namespace engine
