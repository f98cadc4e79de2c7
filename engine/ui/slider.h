#pragma once
// A slider: a value kept within [minValue, maxValue], optionally whole numbers.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

class Slider : public Component {
 public:
  Event<float> onValueChanged;

  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);

  float Value() const { return Constrain(value_); }
  // Clamped to the range (and rounded when whole numbers); raises onValueChanged when it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v) { value_ = Constrain(v); }
  // The value's place in the range, 0 at the minimum and 1 at the maximum.
  float NormalizedValue() const;

  template <class B>
  static void Describe(B& b) {
    b.Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_);
  }

 private:
  float Constrain(float v) const;
  void Reapply(float before);

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace engine
