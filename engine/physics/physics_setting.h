#pragma once
// The physics components' public settings (a collider's size and trigger flag, a body's mass,
// drags, gravity, mode and velocities) are plain fields code may write at any time. A step has to
// notice such writes; counting them lets it look at every object's settings only after code wrote
// some, instead of every step.
#include <cstdint>

namespace engine {

namespace detail {
// Writes so far on this thread (a world and the code driving it run on one thread).
struct PhysicsWrites {
  std::uint64_t settings = 0;    // sizes, trigger flags, mass, drags, gravity, mode
  std::uint64_t velocities = 0;  // velocities, which code sets on every shot it fires
};
inline thread_local PhysicsWrites physicsWrites;
}  // namespace detail

// Reads as its value; each assignment counts one write in `Count`. Reads of members go through ->
// (`rb->velocity->y`).
template <class T, std::uint64_t detail::PhysicsWrites::* Count>
class PhysicsSetting {
 public:
  using ReflectedAs = T;  // what designers' data see: the value itself, at the same address

  PhysicsSetting() = default;
  PhysicsSetting(const T& value) : value_(value) {}  // NOLINT: reads as its value
  PhysicsSetting(const PhysicsSetting&) = default;
  PhysicsSetting& operator=(const PhysicsSetting& other) { return *this = other.value_; }
  PhysicsSetting& operator=(const T& value) {
    value_ = value;
    ++(detail::physicsWrites.*Count);
    return *this;
  }
  template <class U>
  PhysicsSetting& operator+=(const U& d) {
    return *this = T(value_ + d);
  }
  template <class U>
  PhysicsSetting& operator-=(const U& d) {
    return *this = T(value_ - d);
  }
  template <class U>
  PhysicsSetting& operator*=(const U& f) {
    return *this = T(value_ * f);
  }

  operator const T&() const { return value_; }  // NOLINT: reads as its value
  friend bool operator==(const PhysicsSetting& a, const T& b) { return a.value_ == b; }
  friend bool operator==(const PhysicsSetting& a, const PhysicsSetting& b) { return a.value_ == b.value_; }
  const T& get() const { return value_; }
  const T* operator->() const { return &value_; }
  // For the reflection's readers and writers, which fill components before they join a world.
  T* ReflectedAddress() { return &value_; }

 private:
  friend class Physics;
  // The simulation writing back its own results: no write of code's to look at.
  void SetFromSimulation(const T& value) { value_ = value; }

  T value_{};
};

template <class T>
using PhysicsSettingField = PhysicsSetting<T, &detail::PhysicsWrites::settings>;
template <class T>
using VelocityField = PhysicsSetting<T, &detail::PhysicsWrites::velocities>;

}  // namespace engine
