#pragma once
// Static access to the touches of this frame, for the player's aiming.
#include "engine/input/input.h"

class TouchUtility {
 public:
  TouchUtility() = delete;

  // A stored flag; nothing reads it.
  static bool Enabled() { return enabled; }
  static void SetEnabled(bool value) { enabled = value; }

  // Fingers touching the screen this frame.
  static int TouchCount();
  // The touch at `index`; callers ask only for indices below TouchCount().
  static engine::Touch GetTouch(int index);
  // Whether the pointer of this finger is over a user-interface element.
  static bool TouchedUI(int fingerId);

 private:
  static inline bool enabled = true;
};
