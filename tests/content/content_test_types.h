/*
 * Sample data for exercising content loading. Each struct or class here hands a builder its field
 * names and member pointers through a static Describe, so no instance is needed and one template
 * serves different builder types. The types nest: a troop asset refers to a gun asset, a button
 * holds rows that pair a component with an operation name, and TestEverything holds a list of
 * waypoints. Members left out of Describe, such as the call counters, are never offered to the
 * builder.
 */
#pragma once
// Small component and asset types with one field of every kind, for the content tests and the
// content fuzz target (register them with OUTPOST_REGISTER_* in the program's .cpp).
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace content_test {

// The values have a gap: Calm is 0, Angry is 5 and Scared follows as 6, so position in the list
// and value differ.
enum class Mood { Calm, Angry = 5, Scared };

}  // namespace content_test

// Repeats the enumerators together with the explicit 5, so a change to Mood has to be made here
// too.
OUTPOST_ENUM_NAMES(content_test::Mood, Calm, Angry = 5, Scared);

namespace content_test {

using namespace engine;

struct Waypoint {
  Vec3 at{0};
  float wait = 0;
  Ref<SceneObject> marker;
  template <class B>
  static void Describe(B& b) {
    b.Field("at", &Waypoint::at).Field("wait", &Waypoint::wait).Field("marker", &Waypoint::marker);
  }
};

// The shape of a button's binding row.
struct TestBinding {
  // Typed as the base Component, so a row can point at different component classes; the operation
  // is picked by its text name, such as "HitWith" on TestTarget.
  Ref<Component> target;
  std::string operation;
  int argument = 0;
  template <class B>
  static void Describe(B& b) {
    b.Field("target", &TestBinding::target)
        .Field("operation", &TestBinding::operation)
        .Field("argument", &TestBinding::argument);
  }
};

class TestGunData : public Asset {
 public:
  int damage = 1;
  float rate = 1;
  AssetRef<AudioClip> shot;
  Ref<SceneObject> bullet;
  template <class B>
  static void Describe(B& b) {
    b.Field("damage", &TestGunData::damage)
        .Field("rate", &TestGunData::rate)
        .Field("shot", &TestGunData::shot);
    b.Field("bullet", &TestGunData::bullet);
  }
};

class TestTroopData : public Asset {
 public:
  int health = 10;
  AssetRef<TestGunData> gun;
  template <class B>
  static void Describe(B& b) {
    b.Field("health", &TestTroopData::health).Field("gun", &TestTroopData::gun);
  }
};

class TestTarget : public Component {
 public:
  int hits = 0;
  // Stays -1 until HitWith runs, and Hit leaves it alone: HitWith(7) then Hit() gives hits 2 and
  // lastArgument 7. Describe omits it.
  int lastArgument = -1;
  void Hit() { ++hits; }
  void HitWith(int value) {
    ++hits;
    lastArgument = value;
  }
  template <class B>
  static void Describe(B& b) {
    b.Field("hits", &TestTarget::hits);
    b.Operation("Hit", &TestTarget::Hit).Operation("HitWith", &TestTarget::HitWith);
  }
};

class TestEverything : public Component {
 public:
  bool flag = false;
  int count = 0;
  std::uint8_t small = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  Mood mood = Mood::Calm;
  Vec2 v2{0};
  Vec3 v3{0};
  Vec4 v4{0};
  Quat turn{1, 0, 0, 0};
  Color tint;
  AnimationCurve curve;
  Ref<SceneObject> other;
  Ref<TestTarget> target;
  AssetRef<TestGunData> gun;
  AssetRef<AudioClip> clip;
  std::vector<float> numbers;
  std::vector<Ref<SceneObject>> others;
  // Elements are structs with their own Describe, and each holds a scene object reference, so
  // references occur inside list elements too.
  std::vector<Waypoint> route;
  // Counts OnWake calls, so a second wake shows as 2; it is not described as a field.
  int woken = 0;
  void OnWake() override { ++woken; }
  template <class B>
  static void Describe(B& b) {
    b.Field("flag", &TestEverything::flag)
        .Field("count", &TestEverything::count)
        .Field("small", &TestEverything::small);
    b.Field("speed", &TestEverything::speed).Field("precise", &TestEverything::precise);
    b.Field("label", &TestEverything::label).Field("mood", &TestEverything::mood);
    b.Field("v2", &TestEverything::v2).Field("v3", &TestEverything::v3).Field("v4", &TestEverything::v4);
    b.Field("turn", &TestEverything::turn)
        .Field("tint", &TestEverything::tint)
        .Field("curve", &TestEverything::curve);
    b.Field("other", &TestEverything::other).Field("target", &TestEverything::target);
    b.Field("gun", &TestEverything::gun).Field("clip", &TestEverything::clip);
    b.Field("numbers", &TestEverything::numbers).Field("others", &TestEverything::others);
    b.Field("route", &TestEverything::route);
  }
};

// Binding rows without the UI (the fuzz target builds only the core and the loader).
class TestButton : public Component {
 public:
  bool interactable = true;
  std::vector<TestBinding> onClick;
  template <class B>
  static void Describe(B& b) {
    b.Field("interactable", &TestButton::interactable).Field("onClick", &TestButton::onClick);
  }
};

}  // namespace content_test
