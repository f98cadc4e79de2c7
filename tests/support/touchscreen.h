#pragma once
// A finger on the test world's screen: taps, holds and drags at screen points, delivered through
// the engine's input source and the user-interface event system exactly as a person's would be.
// Each call runs the frames it needs (one per touch phase), so a test reads like a script:
//
//   testing_support::Touchscreen finger(tw);
//   finger.Tap(*playButton);          // the centre of the button's rectangle, where a person taps
//   finger.Down({400, 300});          // hold...
//   tw.StepSeconds(2);                //   ...still down
//   finger.Drag({400, 300}, {600, 300}, 10, /*lift=*/false);
//   finger.Up();
//
// Screen points are pixels from the bottom-left, as RectTransform and engine::Touch use them.
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "test_world.h"

namespace engine {
class SceneObject;
}

namespace testing_support {

class Touchscreen {
 public:
  // Installs an engine::TouchScreen as the world's input source (replacing any other).
  explicit Touchscreen(TestWorld& tw, int finger = 0);

  // Down, `holdFrames` frames held still, up: 2 + holdFrames frames.
  void Tap(engine::Vec2 at, int holdFrames = 0);
  // Taps the centre of the widget's rectangle. The test fails (and nothing is tapped) when the
  // widget has no rectangle, is not active, or something else is on top at that point: a person
  // cannot tap what they cannot see.
  void Tap(const engine::SceneObject& widget, int holdFrames = 0);
  // Puts the finger down and runs one frame (its Began frame); it stays down until Up.
  void Down(engine::Vec2 at);
  void Down(const engine::SceneObject& widget);
  // Lifts the finger and runs one frame (its Ended frame); `cancel` ends it as cancelled.
  void Up(bool cancel = false);
  // Down at `from` (unless already down), `steps` frames moving evenly to `to`, then up unless
  // `lift` is false.
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps, bool lift = true);
  // Keeps a finger that is down where it is for `seconds` of frames.
  void Hold(double seconds);

  // The centre of a widget's rectangle on the screen; fails the test when it has none.
  static engine::Vec2 CentreOf(const engine::SceneObject& widget);
  // Whether a tap at the widget's centre would reach it: it is active and nothing covers it there.
  static bool CanTap(const engine::SceneObject& widget);

  engine::TouchScreen& screen() { return *screen_; }
  int finger() const { return finger_; }

 private:
  TestWorld& tw_;
  engine::TouchScreen* screen_;
  int finger_;
  engine::Vec2 at_{0};
};

}  // namespace testing_support
