/*
 * Produces repeatable random numbers from a seeded state. Every draw goes through Next, so each
 * call moves the sequence on, and adding or reordering draws changes all later results.
 */
#include "engine/core/random.h"

#include <cmath>
#include <utility>

namespace engine {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
  // SplitMix advances `seed` by reference, so the words differ and cannot all be zero, a state
  // Next could never leave.
  for (auto& s : state_) s = SplitMix(seed);
}

// xoshiro256**: small, fast and the same on every platform.
std::uint64_t Random::Next() {
  std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

int Random::RangeInclusive(int min, int max) {
  if (min > max) std::swap(min, max);
  // Widened to 64 bits because the full int range has 2^32 values.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
  // Rejection keeps the draw unbiased.
  std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do {
    r = Next();
  } while (r >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

int Random::Index(int count) {
  return count <= 0 ? 0 : RangeInclusive(0, count - 1);
}

float Random::Value01() {
  // The shift leaves 24 bits, at most 16777215, so both 0 and 1 can come up.
  return static_cast<float>((Next() >> 40) * (1.0 / 16777215.0));
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value01();
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    Vec3 p(Range(-1, 1), Range(-1, 1), Range(-1, 1));
    // Points in the cube's corners are redrawn, as scaling them inward would make the spread
    // uneven; about 52% are kept.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 p(Range(-1, 1), Range(-1, 1));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine
