#pragma once
// A seedable random source; ranges of integers are inclusive at both ends, as the game writes them.
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);

  std::uint64_t Next();
  // Uniform in [min, max], both included; min > max swaps them.
  int RangeInclusive(int min, int max);
  // Uniform in [0, count); 0 for count <= 0.
  int Index(int count);
  // Uniform in [min, max].
  float Range(float min, float max);
  float Value01();
  // A point inside the unit sphere.
  Vec3 InsideUnitSphere();
  Vec2 InsideUnitCircle();

 private:
  std::uint64_t state_[4];
};

}  // namespace engine
