#pragma once
// A fingerprint of a whole run: at the end of every frame, the position of every active object
// (the loaded scene's, then the kept objects', depth first) goes into one running hash. Two runs
// with the same seed and input must give the same hash; any difference in where anything stood
// in any frame changes it. Install it with `world.GetSystem<PositionTrace>()`.
#include <cstdint>

#include "engine/core/world.h"

class PositionTrace final : public engine::System {
 public:
  explicit PositionTrace(engine::World& world) : world_(world) {}

  void EndOfFrame() override;

  std::uint64_t Hash() const { return hash_; }
  std::uint64_t Frames() const { return frames_; }
  // Most active objects seen in one frame.
  std::uint64_t MostObjects() const { return mostObjects_; }

 private:
  void Add(const void* bytes, std::size_t size);
  void Visit(const engine::SceneObject& object, std::uint64_t& count);

  engine::World& world_;
  std::uint64_t hash_ = 14695981039346656037ull;  // FNV-1a offset basis
  std::uint64_t frames_ = 0;
  std::uint64_t mostObjects_ = 0;
};
