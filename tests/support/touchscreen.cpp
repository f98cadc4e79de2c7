/*
 * Turns scripted finger gestures into calls on the world's touch source, stepping the world after
 * each change so that a frame sees it before the next one. The widget overloads check CanTap, then
 * reduce to the point overloads through CentreOf. Drag is built from Down, moves and Up. The test
 * world is held by reference and must outlive this object.
 */
#include "touchscreen.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace testing_support {

Touchscreen::Touchscreen(TestWorld& tw, int finger)
    : tw_(tw),
      screen_(&tw.world.GetSystem<engine::InputSystem>().UseSource<engine::TouchScreen>()),
      finger_(finger) {}

void Touchscreen::Down(engine::Vec2 at) {
  at_ = at;
  screen_->Down(finger_, at);
  tw_.Step();
}

void Touchscreen::Up(bool cancel) {
  if (cancel)
    screen_->Cancel(finger_);
  else
    screen_->Up(finger_);
  tw_.Step();
}

void Touchscreen::Tap(engine::Vec2 at, int holdFrames) {
  Down(at);
  tw_.Step(holdFrames);
  Up();
}

engine::Vec2 Touchscreen::CentreOf(const engine::SceneObject& widget) {
  const auto* rect = widget.GetComponent<engine::RectTransform>();
  if (!rect) {
    ADD_FAILURE() << "'" << widget.Name() << "' has no RectTransform to tap";
    // ADD_FAILURE does not end the test, so a point is still returned, far off screen.
    return engine::Vec2(-1e6f);
  }
  const engine::ScreenRect r = rect->GetScreenRect();
  return (r.min + r.max) * 0.5f;
}

bool Touchscreen::CanTap(const engine::SceneObject& widget) {
  // The rectangle is checked before CentreOf, which would record a test failure.
  if (!widget.ActiveInHierarchy() || !widget.GetComponent<engine::RectTransform>()) return false;
  const engine::Graphic* top = engine::UI::WidgetAt(CentreOf(widget));
  // A hit on a child counts too, such as a label inside a button.
  return top && (&top->gameObject() == &widget || top->gameObject().IsDescendantOf(&widget));
}

void Touchscreen::Tap(const engine::SceneObject& widget, int holdFrames) {
  if (!CanTap(widget)) {
    const engine::Graphic* top =
        widget.GetComponent<engine::RectTransform>() ? engine::UI::WidgetAt(CentreOf(widget)) : nullptr;
    ADD_FAILURE() << "cannot tap '" << widget.Name() << "': "
                  << (!widget.ActiveInHierarchy() ? "it is not active"
                      : top                       ? "'" + top->gameObject().Name() + "' is on top there"
                                                  : "nothing under its centre takes the touch");
    return;
  }
  Tap(CentreOf(widget), holdFrames);
}

void Touchscreen::Down(const engine::SceneObject& widget) {
  if (!CanTap(widget)) {
    ADD_FAILURE() << "cannot put a finger on '" << widget.Name() << "': it is hidden or covered";
    return;
  }
  Down(CentreOf(widget));
}

void Touchscreen::Drag(engine::Vec2 from, engine::Vec2 to, int steps, bool lift) {
  if (!screen_->IsDown(finger_)) Down(from);
  for (int i = 1; i <= steps; ++i) {
    // Starts at 1 because `from` was already delivered: x from 400 to 600 in 4 steps gives 450,
    // 500, 550, 600.
    const float f = static_cast<float>(i) / static_cast<float>(steps);
    at_ = from + (to - from) * f;
    screen_->MoveTo(finger_, at_);
    tw_.Step();
  }
  if (lift) Up();
}

void Touchscreen::Hold(double seconds) {
  // The failure is not fatal, so the frames still run.
  if (!screen_->IsDown(finger_)) ADD_FAILURE() << "Hold without a finger down";
  tw_.StepSeconds(seconds);
}

}  // namespace testing_support
