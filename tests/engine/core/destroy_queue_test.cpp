// Destroys asked for while an object goes: a component that destroys a sibling as it is disabled
// (as the parachute trooper drops its agent) must not leave the queue pointing at freed memory
// when the object itself is destroyed or its scene unloaded.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "test_world.h"

using namespace engine;

namespace {

class Sibling : public Component {};

class DropsSiblingOnDisable : public Component {
 public:
  void OnDisable() override {
    if (Sibling* s = gameObject().GetComponent<Sibling>()) world().Destroy(s);
  }
};

class DestroyQueueTest : public testing_support::WorldTest {
 protected:
  SceneObject* Make(World& w) {
    SceneObject* o = w.CreateObject("dropper");
    o->AddComponent<DropsSiblingOnDisable>();
    o->AddComponent<Sibling>();
    return o;
  }
};

TEST_F(DestroyQueueTest, AnObjectDestroyedWhileItsComponentAsksToDestroyASibling) {
  SceneObject* o = Make(world());
  const ObjectId id = o->Id();
  Step();
  world().Destroy(o);
  Step();
  EXPECT_EQ(Object::Find(id), nullptr);
  // The world goes on working.
  SceneObject* again = Make(world());
  Step();
  world().Destroy(again->GetComponent<Sibling>());
  Step();
  EXPECT_EQ(again->GetComponent<Sibling>(), nullptr);
}

TEST_F(DestroyQueueTest, ASceneUnloadedWhileItsComponentsAskToDestroySiblings) {
  for (int index : {0, 1})
    world().RegisterScene(index, "scene " + std::to_string(index), [this](World& w) {
      for (int i = 0; i < 4; ++i) Make(w);
      return true;
    });
  ASSERT_TRUE(world().LoadSceneNow(0));
  Step();
  ASSERT_TRUE(world().LoadSceneNow(1));
  Step();
  EXPECT_EQ(world().FindAllActive<DropsSiblingOnDisable>().size(), 4u);
}

}  // namespace
