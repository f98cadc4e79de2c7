// Projectiles that only report what they touch: a trigger collider carried by a moving body, on a
// pooled object that is switched off and on again between shots.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "test_world.h"

using namespace engine;

namespace {

class TriggerLog : public Component {
 public:
  std::vector<std::string> entered;
  bool switchOffOnEnter = false;
  void OnTriggerEnter(Collider& o) override {
    entered.push_back(o.gameObject().Name());
    if (switchOffOnEnter) gameObject().SetActive(false);
  }
};

class MovingTriggerTest : public testing_support::WorldTest {
 protected:
  SceneObject* Wall(const char* name, Vec3 pos, Vec3 size) {
    SceneObject* o = world().CreateObject(name);
    o->transform().SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  SceneObject* Shot(Vec3 pos, float radius) {
    SceneObject* o = world().CreateObject("Shot");
    o->transform().SetPosition(pos);
    auto* body = o->AddComponent<Rigidbody>();
    body->useGravity = false;
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->radius = radius;
    sphere->isTrigger = true;
    return o;
  }
};

TEST_F(MovingTriggerTest, ReportsStaticAndKinematicTargetsAndFliesThrough) {
  Wall("Thin", Vec3(0, 0, 10), Vec3(4, 4, 0.1f));
  SceneObject* mover = Wall("Mover", Vec3(0, 0, 20), Vec3(4, 4, 0.1f));
  mover->AddComponent<Rigidbody>()->isKinematic = true;
  SceneObject* shot = Shot(Vec3(0), 1);
  auto* log = shot->AddComponent<TriggerLog>();
  // 1.9 units per physics step against a wall 0.1 thick: the radius covers every step.
  shot->GetComponent<Rigidbody>()->velocity = Vec3(0, 0, 95);
  StepSeconds(0.5);
  EXPECT_EQ(log->entered, (std::vector<std::string>{"Thin", "Mover"}));
  EXPECT_GT(shot->transform().Position().z, 30);  // a trigger pushes nothing and is not stopped
}

TEST_F(MovingTriggerTest, PooledShotReportsAgainOnEachUse) {
  Wall("Target", Vec3(0, 0, 5), Vec3(4, 4, 0.5f));
  SceneObject* shot = Shot(Vec3(0), 0.5f);
  auto* log = shot->AddComponent<TriggerLog>();
  log->switchOffOnEnter = true;
  for (int use = 0; use < 2; ++use) {
    shot->transform().SetPosition(Vec3(0));
    shot->SetActive(true);
    shot->GetComponent<Rigidbody>()->velocity = Vec3(0, 0, 20);
    StepSeconds(1);
    EXPECT_FALSE(shot->ActiveSelf());
  }
  EXPECT_EQ(log->entered, (std::vector<std::string>{"Target", "Target"}));
}

}  // namespace
