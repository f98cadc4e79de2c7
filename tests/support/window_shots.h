#pragma once
// Helpers for tests that draw off screen and look at the picture: colour comparisons a person
// would make, and the software OpenGL driver held loaded for the leak check.
#include <dlfcn.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/core/math.h"

namespace testing_support {

// Mesa's driver unloads itself when the last window closes, before the leak check at exit: what it
// keeps for the process then looks like leaks from an unknown module. Held loaded, its memory stays
// reachable and the check still sees the program's own leaks. Call before the first window opens.
inline void HoldSoftwareGlDriver() {
  static const bool held = [] {
    for (const char* lib :
         {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    return true;
  }();
  (void)held;
}

inline bool NearColor(const engine::Color& a, const engine::Color& b, float tolerance = 0.04f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(const engine::Color& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace testing_support
