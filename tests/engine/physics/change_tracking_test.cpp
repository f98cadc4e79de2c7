// The physics world keeps only what changed in step with the scene: every kind of change must be
// seen by the very next query, with nothing else moving in between.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// The position is set after parenting and is a world position, so a child lands at the given place
// wherever its parent stands.
SceneObject* Box(World& w, const char* name, Vec3 pos, Vec3 size = Vec3(1), SceneObject* parent = nullptr) {
  SceneObject* o = w.CreateObject(name, parent);
  o->transform().SetPosition(pos);
  o->AddComponent<BoxCollider>()->size = size;
  return o;
}

// A ray down the z axis from z = -1.
bool Cast(RaycastHit& hit) {
  // Starting at z = -1 adds 1 to each expected distance: a unit box centred at z = 5 has its near
  // face at 4.5 and is hit at 5.5.
  return Physics::Raycast(Vec3(0, 0, -1), Vec3(0, 0, 1), 100, kDefaultRaycastLayers, hit);
}

using ChangeTrackingTest = WorldTest;

// Each case builds a scene, queries once to sync it, makes one change and queries again with no
// step between. A change the physics world fails to notice therefore shows up as the old distance,
// hit or body.
TEST_F(ChangeTrackingTest, EveryChangeIsSeenByTheNextQuery) {
  struct Case {
    const char* what;
    // Builds the scene (a first query syncs it), then returns the change to make.
    std::function<std::function<void()>(World&)> build;
    const char* hitName;  // null: no hit
    // Left at 0 in cases that expect no hit, where it is not looked at.
    float distance;
    const char* bodyName;  // the hit's body, null for none
  };
  const Case cases[] = {
      {"a moved collider",
       [](World& w) {
         SceneObject* o = Box(w, "Box", Vec3(0, 0, 5));
         return [o] { o->transform().SetPosition(Vec3(0, 0, 10)); };
       },
       "Box", 10.5f, nullptr},
      {"a resized box",
       [](World& w) {
         auto* box = Box(w, "Box", Vec3(0, 0, 5))->GetComponent<BoxCollider>();
         // Half of 3 is 1.5, so the near face moves to 3.5 and the distance from 5.5 to 4.5.
         return [box] { box->SetSize(Vec3(3)); };
       },
       "Box", 4.5f, nullptr},
      {"a resized sphere",
       [](World& w) {
         SceneObject* o = w.CreateObject("Ball");
         o->transform().SetPosition(Vec3(0, 0, 5));
         auto* sphere = o->AddComponent<SphereCollider>();
         return [sphere] { sphere->SetRadius(2); };
       },
       "Ball", 4, nullptr},
      {"a moved centre",
       [](World& w) {
         auto* box = Box(w, "Box", Vec3(0, 0, 5))->GetComponent<BoxCollider>();
         // The object stays at 5 while its shape moves to 7, giving a face at 6.5 and a distance
         // of 7.5.
         return [box] { box->SetCenter(Vec3(0, 0, 2)); };
       },
       "Box", 7.5f, nullptr},
      {"a rescaled parent",
       [](World& w) {
         SceneObject* root = w.CreateObject("Root");
         Box(w, "Box", Vec3(0, 0, 0), Vec3(1), root);
         // The box was made at the root's origin and moves with it, so scaling the root changes
         // the box's size but not its centre. Four units wide, its face is at 3.
         root->transform().SetPosition(Vec3(0, 0, 5));
         return [root] { root->transform().SetLocalScale(Vec3(4)); };
       },
       "Box", 4, nullptr},
      {"a moved parent",
       [](World& w) {
         SceneObject* root = w.CreateObject("Root");
         Box(w, "Box", Vec3(0, 0, 5), Vec3(1), root);
         // The child keeps its offset of 5 and ends at 8, although only its parent was touched.
         return [root] { root->transform().SetPosition(Vec3(0, 0, 3)); };
       },
       "Box", 8.5f, nullptr},
      {"a disabled collider",
       [](World& w) {
         auto* box = Box(w, "Box", Vec3(0, 0, 5))->GetComponent<BoxCollider>();
         return [box] { box->SetEnabled(false); };
       },
       nullptr, 0, nullptr},
      {"a collider enabled again",
       [](World& w) {
         auto* box = Box(w, "Box", Vec3(0, 0, 5))->GetComponent<BoxCollider>();
         box->SetEnabled(false);
         return [box] { box->SetEnabled(true); };
       },
       "Box", 5.5f, nullptr},
      {"a layer outside the mask",
       [](World& w) {
         SceneObject* o = Box(w, "Box", Vec3(0, 0, 5));
         return [o] { o->SetLayer(kIgnoreRaycastLayer); };
       },
       nullptr, 0, nullptr},
      {"a deactivated parent",
       [](World& w) {
         SceneObject* root = w.CreateObject("Root");
         Box(w, "Box", Vec3(0, 0, 5), Vec3(1), root);
         return [root] { root->SetActive(false); };
       },
       nullptr, 0, nullptr},
      {"re-parented under a body",
       [](World& w) {
         SceneObject* carrier = w.CreateObject("Carrier");
         carrier->transform().SetPosition(Vec3(0, 0, 20));
         auto* rb = carrier->AddComponent<Rigidbody>();
         rb->isKinematic = true;
         SceneObject* o = Box(w, "Box", Vec3(0, 0, 5));
         // By default the box keeps its world place, so the distance is unchanged and only the
         // body reported with the hit shows the new parent.
         return [o, carrier] { o->SetParent(carrier); };
       },
       "Box", 5.5f, "Carrier"},
      {"re-parented away from a body",
       [](World& w) {
         SceneObject* carrier = w.CreateObject("Carrier");
         carrier->AddComponent<Rigidbody>()->isKinematic = true;
         SceneObject* o = Box(w, "Box", Vec3(0, 0, 5), Vec3(1), carrier);
         return [o] { o->SetParent(nullptr); };
       },
       "Box", 5.5f, nullptr},
      {"re-parented without keeping the world place",
       [](World& w) {
         SceneObject* holder = w.CreateObject("Holder");
         holder->transform().SetPosition(Vec3(0, 0, 10));
         SceneObject* o = Box(w, "Box", Vec3(0, 0, 5));
         // Passing false keeps the local position instead: 5 under a holder at 10 is world 15, hit
         // at 14.5 + 1 = 15.5.
         return [o, holder] { o->SetParent(holder, false); };
       },
       "Box", 15.5f, nullptr},
      {"a body added above",
       [](World& w) {
         SceneObject* o = Box(w, "Box", Vec3(0, 0, 5));
         return [o] { o->AddComponent<Rigidbody>()->isKinematic = true; };
       },
       "Box", 5.5f, "Box"},
      {"a body removed",
       [](World& w) {
         SceneObject* o = Box(w, "Box", Vec3(0, 0, 5));
         auto* rb = o->AddComponent<Rigidbody>();
         rb->isKinematic = true;
         // Disabling the body counts as removing it: the collider is still hit, but no body is
         // reported.
         return [rb] { rb->SetEnabled(false); };
       },
       "Box", 5.5f, nullptr},
      {"a moved kinematic body with its part off its origin",
       [](World& w) {
         SceneObject* o = w.CreateObject("Enemy");
         auto* capsule = o->AddComponent<CapsuleCollider>();
         // The capsule's centre is 1 above the pivot and the pivot is set to y = -1, which brings
         // the shape onto the ray at y = 0.
         capsule->center = Vec3(0, 1, 0);
         o->AddComponent<Rigidbody>()->isKinematic = true;
         o->transform().SetPosition(Vec3(0, -1, 5));
         return [o] { o->transform().SetPosition(Vec3(0, -1, 8)); };
       },
       "Enemy", 8.5f, "Enemy"},
      {"a part moved within its body",
       [](World& w) {
         SceneObject* body = w.CreateObject("Body");
         body->transform().SetPosition(Vec3(0, 0, 5));
         body->AddComponent<Rigidbody>()->isKinematic = true;
         SceneObject* part = Box(w, "Part", Vec3(0, 0, 5), Vec3(1), body);
         // The body stays at 5 and the part goes to 5 + 4 = 9, so its near face at 8.5 gives 9.5.
         return [part] { part->transform().SetLocalPosition(Vec3(0, 0, 4)); };
       },
       "Part", 9.5f, "Body"},
      {"a dynamic body's only part moved off its origin",
       [](World& w) {
         SceneObject* body = w.CreateObject("Body");
         body->transform().SetPosition(Vec3(0, 0, 5));
         // Unlike the case above, this body is dynamic, so its part's offset is also checked for a
         // body that is not kinematic.
         body->AddComponent<Rigidbody>()->useGravity = false;
         SceneObject* part = Box(w, "Part", Vec3(0, 0, 5), Vec3(1), body);
         return [part] { part->transform().SetLocalPosition(Vec3(0, 0, 4)); };
       },
       "Part", 9.5f, "Body"},
      {"a pooled record taken by another shape",
       [](World& w) {
         SceneObject* ball = w.CreateObject("Ball");
         ball->transform().SetPosition(Vec3(0, 0, 5));
         ball->AddComponent<SphereCollider>();
         RaycastHit hit;
         Cast(hit);
         ball->SetActive(false);
         Cast(hit);  // its record is free for the next collider
         // The crate's half size of 2 puts its face at 8, hit at 9. If the ball's radius of 0.5
         // were left in the record, the distance would be 10.5.
         return [&w] { Box(w, "Crate", Vec3(0, 0, 10), Vec3(4)); };
       },
       "Crate", 9, nullptr},
      {"a pooled projectile fired again",
       [](World& w) {
         SceneObject* shot = w.CreateObject("Shot");
         shot->transform().SetPosition(Vec3(0, 0, 5));
         shot->AddComponent<Rigidbody>()->isKinematic = true;
         // The query must report trigger colliders too, as this case expects a hit on one.
         shot->AddComponent<SphereCollider>()->isTrigger = true;
         RaycastHit hit;
         Cast(hit);
         shot->SetActive(false);
         Cast(hit);
         return [shot] {
           // The move happens while the object is inactive, so activation has to pick up the new
           // place and not the one last synced.
           shot->transform().SetPosition(Vec3(0, 0, 12));
           shot->SetActive(true);
         };
       },
       "Shot", 12.5f, "Shot"},
      {"a body's second part moved",
       [](World& w) {
         SceneObject* body = w.CreateObject("Body");
         body->transform().SetPosition(Vec3(0, 0, 5));
         body->AddComponent<Rigidbody>()->isKinematic = true;
         // The second collider makes this a body of several parts. It lies behind the moved part,
         // so the ray meets the moved one first.
         Box(w, "Far", Vec3(0, 0, 30), Vec3(1), body);
         SceneObject* part = Box(w, "Part", Vec3(0, 0, 5), Vec3(1), body);
         return [part] { part->transform().SetLocalPosition(Vec3(0, 0, 4)); };
       },
       "Part", 9.5f, "Body"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::function<void()> change = c.build(world());
    RaycastHit hit;
    Cast(hit);  // syncs everything built so far
    change();
    bool got = Cast(hit);
    // Stops the test on a mismatch, since the hit's fields are worth reading only when both sides
    // agree that there is one.
    ASSERT_EQ(got, c.hitName != nullptr);
    if (got) {
      EXPECT_EQ(hit.collider->gameObject().Name(), c.hitName);
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
      if (c.bodyName) {
        ASSERT_NE(hit.rigidbody, nullptr);
        EXPECT_EQ(hit.rigidbody->gameObject().Name(), c.bodyName);
      } else {
        EXPECT_EQ(hit.rigidbody, nullptr);
      }
    }
    // Clear the scene for the next case.
    for (SceneObject* root : std::vector<SceneObject*>(world().ActiveScene().Roots())) world().Destroy(root);
    Step();
    // A collider left over could be hit in the next case and spoil its result, so the test stops
    // here if any remains on the ray.
    ASSERT_FALSE(Cast(hit));
  }
}

}  // namespace

namespace {

class TriggerCount : public Component {
 public:
  int enters = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
};

// A one-part kinematic body uses its part's shape directly, placed at the part's offset.
TEST_F(ChangeTrackingTest, OffsetPartOfAKinematicBodyTouchesWhereThePartIs) {
  // The enemy's pivot stays at the origin while its capsule sits 5 above it. One sensor waits at
  // each place, so a shape put at the pivot by mistake would set off the wrong one.
  SceneObject* enemy = world().CreateObject("Enemy");
  auto* capsule = enemy->AddComponent<CapsuleCollider>();
  capsule->center = Vec3(0, 5, 0);
  enemy->AddComponent<Rigidbody>()->isKinematic = true;
  auto sensor = [&](const char* name, Vec3 at) {
    SceneObject* o = world().CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<Rigidbody>()->isKinematic = true;
    auto* sphere = o->AddComponent<SphereCollider>();
    // The small radius keeps each sensor's touch close to its own spot.
    sphere->radius = 0.3f;
    sphere->isTrigger = true;
    return o->AddComponent<TriggerCount>();
  };
  TriggerCount* atPart = sensor("AtPart", Vec3(0, 5, 0));
  TriggerCount* atOrigin = sensor("AtOrigin", Vec3(0, 0, 0));
  Step(3);
  EXPECT_EQ(atPart->enters, 1);
  EXPECT_EQ(atOrigin->enters, 0);
  // Moved away and back: one more enter, where the part now is.
  enemy->transform().SetPosition(Vec3(20, 0, 0));
  Step(3);
  // The sensor follows to the enemy's new place plus the offset of 5. The count of 2 needs the old
  // contact to have ended when the enemy left.
  atPart->gameObject().transform().SetPosition(Vec3(20, 5, 0));
  Step(3);
  EXPECT_EQ(atPart->enters, 2);
  EXPECT_EQ(atOrigin->enters, 0);
}

// Fields written straight into a live collider, without their setters, are picked up by the step.
TEST_F(ChangeTrackingTest, SizeFieldsWrittenDirectlyAreSeenAfterTheNextStep) {
  // Here the first query checks the distance before the change as well, so a wrong starting shape
  // is not mistaken for a missed update.
  struct Case {
    const char* what;
    std::function<std::function<void()>(World&)> build;
    float before, after;  // the hit's distance
  };
  const Case cases[] = {
      {"a box's size",
       [](World& w) {
         auto* box = Box(w, "Shape", Vec3(0, 0, 5))->GetComponent<BoxCollider>();
         return [box] { box->size = Vec3(3); };
       },
       5.5f, 4.5f},
      {"a sphere's radius",
       [](World& w) {
         SceneObject* o = w.CreateObject("Shape");
         o->transform().SetPosition(Vec3(0, 0, 5));
         auto* sphere = o->AddComponent<SphereCollider>();
         return [sphere] { sphere->radius = 2; };
       },
       5.5f, 4},
      {"a capsule's height, lying along the ray",
       [](World& w) {
         SceneObject* o = w.CreateObject("Shape");
         // The quarter turn about x lays the capsule's long axis along z, so its height decides
         // the distance: 5 - 1 + 1 = 5 at height 2, and 5 - 3 + 1 = 3 at height 6.
         o->transform().SetPositionAndRotation(Vec3(0, 0, 5), math::Euler(90, 0, 0));
         auto* capsule = o->AddComponent<CapsuleCollider>();
         capsule->radius = 0.5f;
         capsule->height = 2;
         return [capsule] { capsule->height = 6; };
       },
       5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::function<void()> change = c.build(world());
    RaycastHit hit;
    ASSERT_TRUE(Cast(hit));
    EXPECT_NEAR(hit.distance, c.before, 1e-3f);
    change();
    // One step stands between the write and the query because a plain field write, unlike the
    // setters above, is noticed only when the simulation runs.
    world().GetSystem<Physics>().Simulate(0.02f);
    ASSERT_TRUE(Cast(hit));
    EXPECT_NEAR(hit.distance, c.after, 1e-3f);
    for (SceneObject* root : std::vector<SceneObject*>(world().ActiveScene().Roots())) world().Destroy(root);
    Step();
  }
}

// A body's pull follows its mass, and the world's gravity, however they change while it falls.
TEST_F(ChangeTrackingTest, AFallingBodyKeepsFallingAtTheWorldsGravityThroughChanges) {
  // Nothing lies below the ball, so gravity alone changes its speed.
  SceneObject* o = world().CreateObject("Ball");
  o->AddComponent<SphereCollider>();
  auto* rb = o->AddComponent<Rigidbody>();
  Physics& physics = world().GetSystem<Physics>();
  const float dt = 0.02f;
  physics.Simulate(dt);
  float v = rb->velocity->y;
  EXPECT_NEAR(v, -9.81f * dt, 1e-4f);
  rb->mass = 7;
  physics.Simulate(dt);
  // Speed gained in a step does not depend on mass: -9.81 * 0.02 is about -0.196 again. A pull
  // still sized for the old mass would give another value.
  EXPECT_NEAR(rb->velocity->y - v, -9.81f * dt, 1e-4f);
  v = rb->velocity->y;
  physics.SetGravity(Vec3(0, -2, 0));
  physics.Simulate(dt);
  // The new gravity must act on a body already falling: -2 * 0.02 = -0.04 in this step.
  EXPECT_NEAR(rb->velocity->y - v, -2 * dt, 1e-4f);
  v = rb->velocity->y;
  rb->useGravity = false;
  physics.Simulate(dt);
  // With gravity off the body keeps its speed, so v is not read again and still serves the last
  // comparison.
  EXPECT_NEAR(rb->velocity->y, v, 1e-5f);
  rb->useGravity = true;
  // Mass changes while gravity comes back on, so the pull must be worked out from the new mass and
  // the world's current gravity of -2.
  rb->mass = 0.5f;
  physics.Simulate(dt);
  EXPECT_NEAR(rb->velocity->y - v, -2 * dt, 1e-4f);
}

}  // namespace
