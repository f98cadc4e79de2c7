#pragma once
// The user-interface event system for pointers: how a finger on the screen presses and clicks
// widgets. It runs at the input point of every frame, right after the input source was polled and
// before any game code reads the frame's touches.
//
// - A touch that goes down (phase Began) is taken by the topmost widget under it (UI::WidgetAt).
//   The widget's handler is the first enabled Button or Toggle on the widget's object or its
//   nearest ancestor, so a button's label or icon passes the touch on to its button. A Button that
//   accepts input (Button::IsInteractable: active, enabled, interactable, no canvas group switching
//   interaction off) runs its press bindings at once.
// - The same finger coming up (Ended) over a widget with the same handler clicks it (Button::Click
//   or Toggle::Click, which check again that the control accepts input). Coming up elsewhere, or a
//   cancelled touch, clicks nothing; sliding off and back on before lifting still clicks.
// - A widget without a handler (a panel's background) still takes the touch: what it covers gets
//   nothing. Inactive objects, disabled images or labels, labels with `raycastTarget` off and
//   widgets under a canvas group with `blocksRaycasts` off take nothing.
// - TouchUtility::TouchedUI and UI::IsPointerOverUI answer from the same hit test.
//
// Drive scenes the same way: put fingers down through an input source (engine::TouchScreen, or
// testing_support::Touchscreen in tests), never by calling Click().
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

class Component;
class SceneObject;

class PointerEventSystem final : public System {
 public:
  explicit PointerEventSystem(World&) {}

  // Called by the input system with the frame's touches (deltas already filled in).
  void Dispatch(const std::vector<Touch>& touches);

  // The Button or Toggle that would take a touch at this screen point, or null.
  static Component* HandlerAt(Vec2 screenPoint);
  // The handler for a widget's object: the first enabled Button or Toggle on it or an ancestor.
  static Component* HandlerOf(const SceneObject& widget);

 private:
  struct Pressed {
    int fingerId;
    Ref<Component> handler;  // none when the touch went down over no handler
  };
  void Down(const Touch& touch);
  void Up(const Touch& touch, bool cancelled);

  std::vector<Pressed> pressed_;
};

}  // namespace engine
