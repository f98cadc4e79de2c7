#pragma once
// Identity of engine objects (scene objects and components) and the weak reference `Ref<T>`.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Raised when game code reaches through an empty or destroyed reference. The engine catches it at
// the boundary of every call it makes into game code, logs it and goes on with the frame.
class NullReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// For game code's look-ups that the rules use "with no checks" (a singleton, a component on an
// object, the main camera): `*found`, or, when nothing was found, a NullReferenceError naming
// `what`, which the engine logs at the boundary of the call it made into game code (the frame goes
// on, the rest of that call is skipped). Never dereference a look-up that may find nothing.
template <class T>
T& Require(T* found, const char* what) {
  if (!found) throw NullReferenceError(std::string(what) + " is missing");
  return *found;
}

// A slot index plus a generation: a stale id never finds the object that later reuses its slot.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool IsNone() const { return index == 0; }
  // Index and generation in one number, for hash maps keyed by object.
  std::uint64_t Key() const { return (std::uint64_t(index) << 32) | generation; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }

  // Scene objects and components live in size-class storage kept for reuse: the copies a pool
  // makes in battle take the memory of the objects the last scene left, not new heap blocks.
  static void* operator new(std::size_t size);
  static void operator delete(void* object, std::size_t size) noexcept;

  // The live object behind an id, or null once it is destroyed (or for the none id).
  static Object* Find(ObjectId id);
  // How many objects were made since the program began (benchmarks tell set-up from steady frames).
  static std::uint64_t CreatedCount();

 private:
  friend class World;
  // From now on the id finds nothing, though the object is freed later (the world takes many
  // objects down at once and frees them together).
  void Retire();

  ObjectId id_;
};

// Weak reference to an object or component. Empty and destroyed both read as none.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const {
    Object* o = Object::Find(id_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  // Reaching through none raises NullReferenceError.
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNone() const { return Get() == nullptr; }

  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

  // Identity comparison; two references to destroyed objects both compare equal to none.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* Checked() const {
    T* p = Get();
    if (!p) throw NullReferenceError("reference to a missing or destroyed object");
    return p;
  }
  ObjectId id_;
};

}  // namespace engine
