/*
 * Keeps a slider's value inside its range and reports changes: the setters here pass the value
 * through Constrain and raise the event only if the result differs from the value before.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Constrain(float v) const {
  // A reversed range still clamps between its two ends.
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  const float before = Value();
  value_ = Constrain(v);
  if (value_ != before) onValueChanged.Raise(value_);
}

void Slider::Reapply(float before) {
  value_ = Constrain(value_);
  if (value_ != before) onValueChanged.Raise(value_);
}
void Slider::SetMinValue(float v) {
  const float before = Value();
  minValue_ = v;
  Reapply(before);
}
void Slider::SetMaxValue(float v) {
  // Read before the bound moves, because Value() depends on it: at value 1, lowering the maximum
  // to 0.5 must compare 0.5 with 1, not with itself.
  const float before = Value();
  maxValue_ = v;
  Reapply(before);
}
void Slider::SetWholeNumbers(bool whole) {
  const float before = Value();
  wholeNumbers_ = whole;
  Reapply(before);
}

float Slider::NormalizedValue() const {
  if (maxValue_ == minValue_) return 0;
  return (Value() - minValue_) / (maxValue_ - minValue_);
}

OUTPOST_REGISTER_COMPONENT(Slider);

}  // namespace engine
