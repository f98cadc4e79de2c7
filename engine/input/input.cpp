/*
 * Turns raw input into per-frame state and works out what changed since the frame before.
 * ScriptedInput and TouchScreen are two sources: one plays back queued frames, the other keeps
 * live fingers and derives their phases when polled. InputSystem::Input saves the old touches,
 * keys and buttons, polls its source into the cleared frame, computes touch deltas and hands the
 * touches to PointerEventSystem. A press or release is then the difference between the saved and
 * the new state, which the Input facade reads from the current world's InputSystem.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/ui/event_system.h"

namespace engine {

// ---------------------------------------------------------------- scripted source

InputFrame& ScriptedInput::AddFrame() {
  // The reference stays good while more frames are queued behind it, but not once Poll has taken
  // this frame out.
  return frames_.emplace_back();
}

// Queues holdFrames + 2 frames: a hold of 3 gives Began, three Stationary and Ended. Calls queue
// one after another, so two scripted taps do not overlap.
void ScriptedInput::Tap(int fingerId, Vec2 at, int holdFrames) {
  AddFrame().touches.push_back({fingerId, at, {0, 0}, TouchPhase::Began});
  for (int i = 0; i < holdFrames; ++i)
    AddFrame().touches.push_back({fingerId, at, {0, 0}, TouchPhase::Stationary});
  AddFrame().touches.push_back({fingerId, at, {0, 0}, TouchPhase::Ended});
}

void ScriptedInput::Drag(int fingerId, Vec2 from, Vec2 to, int steps, bool cancel) {
  AddFrame().touches.push_back({fingerId, from, {0, 0}, TouchPhase::Began});
  for (int i = 1; i <= steps; ++i) {
    // With 4 steps the moves land at 0.25, 0.5, 0.75 and 1 of the way, so the last is already at
    // `to`. With 0 steps the loop is skipped and nothing is divided.
    const float f = static_cast<float>(i) / static_cast<float>(steps);
    AddFrame().touches.push_back({fingerId, from + (to - from) * f, {0, 0}, TouchPhase::Moved});
  }
  AddFrame().touches.push_back({fingerId, to, {0, 0}, cancel ? TouchPhase::Canceled : TouchPhase::Ended});
}

void ScriptedInput::PressKey(KeyCode key, int frames) {
  for (int i = 0; i < frames; ++i) AddFrame().keysHeld.push_back(key);
}

void ScriptedInput::Poll(InputFrame& frame) {
  if (frames_.empty()) return;
  // The queued frame replaces the whole of this one, mouse included, so the position is saved
  // first. A scripted (0, 0) counts as unset.
  const Vec2 mouse = frame.mousePosition;
  frame = std::move(frames_.front());
  frames_.pop_front();
  // A script that leaves the mouse alone keeps it where it was.
  if (frame.mousePosition == Vec2(0)) frame.mousePosition = mouse;
}

// ---------------------------------------------------------------- touch screen

TouchScreen::Finger* TouchScreen::Find(int fingerId) {
  // Lifted fingers are passed over, so an id can go down again while its earlier lift still waits
  // to be reported; two entries then share the id.
  for (Finger& f : fingers_)
    if (f.id == fingerId && !f.lifted) return &f;
  return nullptr;
}

void TouchScreen::Down(int fingerId, Vec2 at) {
  if (Finger* f = Find(fingerId)) {  // already down: treat as a move
    MoveTo(f->id, at);
    return;
  }
  fingers_.push_back({fingerId, at});
}

void TouchScreen::MoveTo(int fingerId, Vec2 at) {
  Finger* f = Find(fingerId);
  if (!f || f->position == at) return;
  f->position = at;
  f->moved = true;
}

void TouchScreen::Up(int fingerId) {
  // The entry stays in the list until Poll has reported the lift and removed it.
  if (Finger* f = Find(fingerId)) f->lifted = true;
}

void TouchScreen::Cancel(int fingerId) {
  if (Finger* f = Find(fingerId)) f->lifted = f->cancelled = true;
}

bool TouchScreen::IsDown(int fingerId) const {
  return std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const Finger& f) { return f.id == fingerId && !f.lifted; });
}

bool TouchScreen::HasPending() const {
  return !fingers_.empty();
}

void TouchScreen::Poll(InputFrame& frame) {
  const std::size_t first = frame.touches.size();
  for (std::size_t i = 0; i < fingers_.size();) {
    Finger& f = fingers_[i];
    // A finger put down again before its earlier lift was reported waits for the next poll.
    const bool seen = std::any_of(frame.touches.begin() + static_cast<std::ptrdiff_t>(first),
                                  frame.touches.end(), [&](const Touch& t) { return t.fingerId == f.id; });
    if (seen) {
      ++i;
      continue;
    }
    TouchPhase phase = TouchPhase::Stationary;
    bool leaves = false;
    // The order matters: Began comes first even for a finger already lifted, whose lift follows at
    // the next poll. A finger moved and then lifted reports its end at the last position, without
    // a separate Moved.
    if (!f.reportedDown) {
      phase = TouchPhase::Began;
      f.reportedDown = true;
    } else if (f.lifted) {
      phase = f.cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
      leaves = true;
    } else if (f.moved) {
      phase = TouchPhase::Moved;
    }
    f.moved = false;
    frame.touches.push_back({f.id, f.position, {0, 0}, phase});
    // Erasing shifts the next finger into slot i, so i advances only when this one stays.
    if (leaves)
      fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

// ---------------------------------------------------------------- system

InputSource* InputSystem::SetSource(std::unique_ptr<InputSource> source) {
  // Frees the previous source, so pointers to it handed out earlier end here.
  source_ = std::move(source);
  return source_.get();
}

void InputSystem::Input() {
  // These copies must be taken before the clear and the poll: the key and mouse edges and the
  // deltas compare against them.
  previousTouches_ = current_.touches;
  previousKeys_ = keys_;
  previousMouse_ = current_.mouseHeld;
  current_.Clear();
  if (source_) source_->Poll(current_);

  for (Touch& t : current_.touches) {
    // A finger at (10, 20) last frame and (13, 18) now gets (3, -2). Began is skipped because its
    // id may belong to another finger lifted in the previous frame.
    t.deltaPosition = {0, 0};
    if (t.phase == TouchPhase::Began) continue;
    for (const Touch& p : previousTouches_)
      if (p.fingerId == t.fingerId) t.deltaPosition = t.position - p.position;
  }
  keys_ = {};
  for (KeyCode k : current_.keysHeld) {
    const int i = static_cast<int>(k);
    if (i > 0 && i < kKeys) keys_[i] = true;
  }
  world_.GetSystem<PointerEventSystem>().Dispatch(current_.touches);
}

bool InputSystem::KeyHeld(KeyCode key) const {
  const int i = static_cast<int>(key);
  return i > 0 && i < kKeys && keys_[i];
}
bool InputSystem::KeyDown(KeyCode key) const {
  const int i = static_cast<int>(key);
  return i > 0 && i < kKeys && keys_[i] && !previousKeys_[i];
}
bool InputSystem::KeyUp(KeyCode key) const {
  const int i = static_cast<int>(key);
  return i > 0 && i < kKeys && !keys_[i] && previousKeys_[i];
}
bool InputSystem::MouseHeld(int b) const {
  return b >= 0 && b < kMouseButtonCount && current_.mouseHeld[b];
}
bool InputSystem::MouseDown(int b) const {
  return b >= 0 && b < kMouseButtonCount && current_.mouseHeld[b] && !previousMouse_[b];
}
bool InputSystem::MouseUp(int b) const {
  return b >= 0 && b < kMouseButtonCount && !current_.mouseHeld[b] && previousMouse_[b];
}

// ---------------------------------------------------------------- facade

InputSystem& Input::System() {
  return World::Current().GetSystem<InputSystem>();
}
int Input::TouchCount() {
  return static_cast<int>(System().Current().touches.size());
}
Touch Input::GetTouch(int index) {
  const auto& touches = System().Current().touches;
  if (index < 0 || index >= static_cast<int>(touches.size()))
    return {-1, {0, 0}, {0, 0}, TouchPhase::Canceled};
  return touches[index];
}
// Leaves `out` as it was when the finger is not in the current frame.
bool Input::FindTouch(int fingerId, Touch& out) {
  for (const Touch& t : System().Current().touches)
    if (t.fingerId == fingerId) {
      out = t;
      return true;
    }
  return false;
}
bool Input::GetKey(KeyCode key) {
  return System().KeyHeld(key);
}
bool Input::GetKeyDown(KeyCode key) {
  return System().KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
  return System().KeyUp(key);
}
bool Input::GetMouseButton(int button) {
  return System().MouseHeld(button);
}
bool Input::GetMouseButtonDown(int button) {
  return System().MouseDown(button);
}
bool Input::GetMouseButtonUp(int button) {
  return System().MouseUp(button);
}
Vec2 Input::MousePosition() {
  return System().Current().mousePosition;
}

}  // namespace engine
