#pragma once
// Easing functions: the standard Penner set, each mapping a fraction in [0, 1] to a progress
// (0 at 0 and 1 at 1; back and elastic overshoot in between).
#include <string_view>

#include "engine/core/reflect.h"

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The overshoot of the back eases.
inline constexpr float kBackOvershoot = 1.70158f;

float EaseValue(Ease ease, float t);

}  // namespace engine

OUTPOST_ENUM_NAMES(engine::Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic,
                   OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo,
                   OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic,
                   InBack, OutBack, InOutBack, InBounce, OutBounce, InOutBounce);
