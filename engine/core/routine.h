#pragma once
// Timed routines as C++20 coroutines.
//
//   engine::Routine Blink(Lamp* self) {          // parameters by value
//     for (;;) {
//       self->Toggle();
//       co_await engine::WaitGameSeconds(0.5f);  // frozen while the time scale is 0
//     }
//   }
//   handle = StartRoutine(Blink(this));
//
// Rules that keep coroutines safe on every compiler: awaiters are classes returned by the factory
// functions below; never put a capturing lambda or a braced temporary inside a `co_await`
// expression (name it on the line before); pass coroutine parameters by value.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/object.h"

namespace engine {

class Component;

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until, Child };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;                 // game or real time at which the wait ends
    std::uint64_t frame = 0;          // frame after which a next-frame wait ends
    std::function<bool()> predicate;  // for WaitKind::Until
    std::uint64_t child = 0;          // routine id of the child being waited on
    std::uint64_t id = 0;
    std::coroutine_handle<> parentWaiting;  // set when this routine is a child

    // Frames come from size-class free lists (per thread, kept for reuse, never given back): the
    // routines started every frame (a pooled object's timer, a burst of fire) take the frames of
    // those that ended.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Identifies a started routine; safe to keep, test and stop after the routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::uint64_t id) : id_(id) {}
  bool IsNone() const { return id_ == 0; }
  // True while the routine has neither finished nor been stopped.
  bool Running() const;
  std::uint64_t Id() const { return id_; }
  void Reset() { id_ = 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

 private:
  std::uint64_t id_ = 0;
};

namespace detail {
// Shared by the waits: records what the suspended routine waits for.
class WaitAwaiter {
 public:
  WaitAwaiter(WaitKind kind, double seconds) : kind_(kind), seconds_(seconds) {}
  explicit WaitAwaiter(std::function<bool()> predicate)
      : kind_(WaitKind::Until), predicate_(std::move(predicate)) {}
  bool await_ready() const noexcept;
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}

 private:
  WaitKind kind_;
  double seconds_ = 0;
  std::function<bool()> predicate_;
};

class ChildAwaiter {
 public:
  explicit ChildAwaiter(Routine child) : child_(std::move(child)) {}
  // Runs the child up to its first wait; the parent goes on at once if the child already ended.
  bool await_ready();
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}

 private:
  Routine child_;
  std::uint64_t childId_ = 0;
};
}  // namespace detail

// Waits in game time: resumes on the first frame at which the scaled time has advanced by the
// given seconds; never while the time scale is 0.
detail::WaitAwaiter WaitGameSeconds(float seconds);
// Waits in real (unscaled) time; passes while the time scale is 0.
detail::WaitAwaiter WaitRealSeconds(float seconds);
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter EndOfFrame();
// Resumes at the first routine pass at which the predicate holds (checked once per frame).
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);
// Runs another routine to its end, owned by the same component.
detail::ChildAwaiter RunChild(Routine child);

}  // namespace engine
