#pragma once
// Player input as game code reads it: touches, keys and mouse buttons of the current frame.
// Whatever produces input (a window back-end, a test script, the autopilot) implements
// InputSource; the input system asks it for the frame's state at the input point of every frame
// and works out what was pressed and released since the previous frame.
#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0};       // screen pixels, origin bottom-left, y up
  Vec2 deltaPosition{0};  // since this finger's previous frame (filled in by the input system)
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
  None,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Count
};

inline constexpr int kMouseButtonCount = 3;  // 0 primary, 1 secondary, 2 middle

// One frame's state as a source reports it: the touches with their phases, what is held down.
struct InputFrame {
  std::vector<Touch> touches;
  std::vector<KeyCode> keysHeld;
  std::array<bool, kMouseButtonCount> mouseHeld{};
  Vec2 mousePosition{0};
  void Clear() {
    touches.clear();
    keysHeld.clear();
    mouseHeld = {};
  }
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Fills `frame` (cleared beforehand, except the mouse position) with this frame's state.
  virtual void Poll(InputFrame& frame) = 0;
};

// Per-frame input for tests and replays: each queued frame is reported once, in order; after the
// last, nothing is touched or held.
class ScriptedInput final : public InputSource {
 public:
  InputFrame& AddFrame();
  // A finger put down at `at` and lifted after `holdFrames` stationary frames.
  void Tap(int fingerId, Vec2 at, int holdFrames = 0);
  // Down at `from`, `steps` moved frames evenly to `to`, then lifted there (or cancelled).
  void Drag(int fingerId, Vec2 from, Vec2 to, int steps, bool cancel = false);
  // A key held for `frames` frames.
  void PressKey(KeyCode key, int frames = 1);
  std::size_t PendingFrames() const { return frames_.size(); }

  void Poll(InputFrame& frame) override;

 private:
  std::deque<InputFrame> frames_;
};

// A touch screen driven by hand, for tests and the autopilot: fingers stay on the screen from Down
// until Up or Cancel. Each poll reports every finger with its phase: Began at the first poll after
// Down, Moved when MoveTo changed its position since the last poll, else Stationary, and Ended or
// Canceled once at the poll after the lift (a finger put down and lifted between two polls still
// reports Began, then Ended at the next poll: no tap is lost).
class TouchScreen final : public InputSource {
 public:
  void Down(int fingerId, Vec2 at);
  void MoveTo(int fingerId, Vec2 at);
  void Up(int fingerId);
  void Cancel(int fingerId);
  bool IsDown(int fingerId) const;
  // True while some finger still has a phase to report (a lift not yet polled included).
  bool HasPending() const;

  void Poll(InputFrame& frame) override;

 private:
  struct Finger {
    int id;
    Vec2 position;
    bool reportedDown = false;  // Began was reported
    bool moved = false;
    bool lifted = false;
    bool cancelled = false;
  };
  Finger* Find(int fingerId);
  std::vector<Finger> fingers_;
};

// Polls the source at the input point of every frame, then hands the touches to the user-interface
// event system (engine/ui/event_system.h) before any game code runs.
class InputSystem final : public System {
 public:
  explicit InputSystem(World& world) : world_(world) {}
  void Input() override;

  // The source is owned by the system; none gives an input-less frame.
  InputSource* SetSource(std::unique_ptr<InputSource> source);
  template <class T, class... A>
  T& UseSource(A&&... args) {
    return static_cast<T&>(*SetSource(std::make_unique<T>(std::forward<A>(args)...)));
  }
  InputSource* Source() const { return source_.get(); }

  const InputFrame& Current() const { return current_; }
  bool KeyHeld(KeyCode key) const;
  bool KeyDown(KeyCode key) const;
  bool KeyUp(KeyCode key) const;
  bool MouseHeld(int button) const;
  bool MouseDown(int button) const;
  bool MouseUp(int button) const;

 private:
  static constexpr int kKeys = static_cast<int>(KeyCode::Count);
  World& world_;
  std::unique_ptr<InputSource> source_;
  InputFrame current_;
  std::vector<Touch> previousTouches_;
  std::array<bool, kKeys> keys_{}, previousKeys_{};
  std::array<bool, kMouseButtonCount> previousMouse_{};
};

// Static views of the current world's input.
class Input {
 public:
  static int TouchCount();
  // The touch at `index`; an index outside [0, TouchCount) gives a cancelled touch with finger -1.
  static Touch GetTouch(int index);
  static bool FindTouch(int fingerId, Touch& out);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 MousePosition();
  static InputSystem& System();
};

}  // namespace engine
