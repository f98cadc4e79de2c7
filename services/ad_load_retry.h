#pragma once
// The wait before reloading an ad format after its n-th consecutive load failure: 2^n seconds,
// raised to the lower bound and cut to the upper one. Worked in double so that a counter that has
// grown for hours (the app-open one is never set back) saturates at the bound instead of
// overflowing.
#include <algorithm>
#include <cmath>

inline float AdLoadRetryDelay(int attempt, float minDelay, float maxDelay) {
  double delay = std::pow(2.0, static_cast<double>(attempt));
  delay = std::max(delay, static_cast<double>(minDelay));
  delay = std::min(delay, static_cast<double>(maxDelay));
  return static_cast<float>(delay);
}
