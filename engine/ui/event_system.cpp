/*
 * Turns the frame's touches into presses and clicks on buttons and toggles. Dispatch first drops
 * presses whose finger has gone, then sends each new touch to Down and each ended or cancelled one
 * to Up. Down hit-tests the point and keeps the finger's handler in pressed_; Up repeats the test
 * and clicks only if it finds that same handler.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/toggle.h"

namespace engine {

Component* PointerEventSystem::HandlerOf(const SceneObject& widget) {
  for (const SceneObject* o = &widget; o; o = o->Parent())
    for (const auto& c : o->Components()) {
      // A disabled control is passed over and the search goes on upward, but one that is merely
      // not interactable is still returned, so an ancestor does not get its touch.
      if (!c->IsActiveAndEnabled()) continue;
      if (dynamic_cast<Button*>(c.get()) || dynamic_cast<Toggle*>(c.get())) return c.get();
    }
  return nullptr;
}

Component* PointerEventSystem::HandlerAt(Vec2 screenPoint) {
  Graphic* top = UI::WidgetAt(screenPoint);
  return top ? HandlerOf(top->gameObject()) : nullptr;
}

void PointerEventSystem::Dispatch(const std::vector<Touch>& touches) {
  // A finger the source stopped reporting without lifting it clicks nothing.
  std::erase_if(pressed_, [&](const Pressed& p) {
    return std::none_of(touches.begin(), touches.end(),
                        [&](const Touch& t) { return t.fingerId == p.fingerId; });
  });
  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began:
        Down(t);
        break;
      case TouchPhase::Ended:
        Up(t, false);
        break;
      case TouchPhase::Canceled:
        Up(t, true);
        break;
      default:
        break;
    }
  }
}

void PointerEventSystem::Down(const Touch& touch) {
  // A finger has at most one record: a second Began replaces the first.
  std::erase_if(pressed_, [&](const Pressed& p) { return p.fingerId == touch.fingerId; });
  Component* handler = HandlerAt(touch.position);
  pressed_.push_back({touch.fingerId, handler});
  // The press bindings may deactivate the button (a hold-to-play panel hides itself): then the
  // lift finds no handler there and clicks nothing, as a person would expect.
  if (auto* button = dynamic_cast<Button*>(handler)) button->Press();
}

void PointerEventSystem::Up(const Touch& touch, bool cancelled) {
  auto it = std::find_if(pressed_.begin(), pressed_.end(),
                         [&](const Pressed& p) { return p.fingerId == touch.fingerId; });
  if (it == pressed_.end()) return;
  Component* pressed = it->handler.Get();
  // Forgotten before any click runs and whatever the outcome, so one press gives at most one
  // click.
  pressed_.erase(it);
  if (cancelled || !pressed || HandlerAt(touch.position) != pressed) return;
  if (auto* button = dynamic_cast<Button*>(pressed))
    button->Click();
  else if (auto* toggle = dynamic_cast<Toggle*>(pressed))
    toggle->Click();
}

}  // namespace engine
