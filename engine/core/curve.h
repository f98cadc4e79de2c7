#pragma once
// Animation curves: keys with in and out tangents, evaluated as cubic Hermite segments.
#include <vector>

#include "engine/core/record_pool.h"

namespace engine {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<CurveKey> keys);
  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Smooth start and end: flat tangents at both keys.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // Before the first key the first value holds, after the last key the last value; no keys: 0.
  float Evaluate(float t) const;

  // Key storage comes from the sized storage: a tween record or an object copy filling its curve
  // takes memory an earlier one gave back.
  using KeyList = std::vector<CurveKey, SizedAllocator<CurveKey>>;
  const KeyList& Keys() const { return keys_; }
  void AddKey(CurveKey key);  // kept sorted by time
  bool Empty() const { return keys_.empty(); }
  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  KeyList keys_;
};

}  // namespace engine
