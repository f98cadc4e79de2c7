#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/scene_object.h"
#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// Records contact and trigger callbacks as "enter:<other>", "exit:<other>", "tenter:<other>", ...
class ContactLog : public Component {
 public:
  std::vector<std::string> calls;
  bool deactivateOnEnter = false;
  void OnContactEnter(const Contact& c) override {
    calls.push_back("enter:" + c.gameObject().Name());
    lastContact = c;
    if (deactivateOnEnter) gameObject().SetActive(false);
  }
  void OnContactExit(const Contact& c) override { calls.push_back("exit:" + c.gameObject().Name()); }
  void OnTriggerEnter(Collider& o) override { calls.push_back("tenter:" + o.gameObject().Name()); }
  void OnTriggerExit(Collider& o) override { calls.push_back("texit:" + o.gameObject().Name()); }
  int Count(const std::string& s) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), s));
  }
  Contact lastContact;
};

class PhysicsTest : public WorldTest {
 protected:
  SceneObject* Box(const char* name, Vec3 pos, Vec3 size, int layer = 0) {
    SceneObject* o = world().CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  SceneObject* Ground() { return Box("Ground", Vec3(0, -0.5f, 0), Vec3(100, 1, 100)); }
  SceneObject* Ball(const char* name, Vec3 pos, float radius = 0.5f) {
    SceneObject* o = world().CreateObject(name);
    o->transform().SetPosition(pos);
    o->AddComponent<SphereCollider>()->radius = radius;
    o->AddComponent<Rigidbody>();
    return o;
  }
  Physics& physics() { return world().GetSystem<Physics>(); }
};

TEST_F(PhysicsTest, RaycastFiltersByMaskLayerStateAndOrigin) {
  SceneObject* wall = Box("Wall", Vec3(0, 0, 10), Vec3(4, 4, 1), 3);
  SceneObject* near = Box("Near", Vec3(0, 0, 5), Vec3(1, 1, 1), 6);
  SceneObject* zone = Box("Zone", Vec3(0, 0, 2), Vec3(1, 1, 1), 0);
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  SceneObject* ignored = Box("Ignored", Vec3(0, 0, 1), Vec3(1, 1, 1), kIgnoreRaycastLayer);
  (void)ignored;

  struct Case {
    const char* what;
    Vec3 origin, dir;
    float maxDistance;
    std::uint32_t mask;
    const char* expect;  // null: no hit
    float distance;
  };
  const Case cases[] = {
      {"default mask hits the trigger first, skips layer 2",
       {0, 0, -1},
       {0, 0, 1},
       100,
       kDefaultRaycastLayers,
       "Zone",
       2.5f},
      {"aim mask 72 (layers 3 and 6) takes the nearest", {0, 0, -1}, {0, 0, 1}, 100, 72, "Near", 5.5f},
      {"layer 3 only", {0, 0, -1}, {0, 0, 1}, 100, 1u << 3, "Wall", 10.5f},
      {"unnormalised direction", {0, 0, -1}, {0, 0, 7}, 100, 1u << 3, "Wall", 10.5f},
      {"too short", {0, 0, -1}, {0, 0, 1}, 9, 1u << 3, nullptr, 0},
      {"mask of an empty layer", {0, 0, -1}, {0, 0, 1}, 100, 1u << 9, nullptr, 0},
      {"pointing away", {0, 0, -1}, {0, 0, -1}, 100, kAllLayers, nullptr, 0},
      {"zero direction", {0, 0, -1}, {0, 0, 0}, 100, kAllLayers, nullptr, 0},
      {"zero distance", {0, 0, -1}, {0, 0, 1}, 0, kAllLayers, nullptr, 0},
      {"origin inside a collider skips it", {0, 0, 5}, {0, 0, 1}, 100, 72, "Wall", 4.5f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, c.dir, c.maxDistance, c.mask, hit);
    ASSERT_EQ(got, c.expect != nullptr) << c.what;
    if (!got) continue;
    EXPECT_EQ(hit.collider->gameObject().Name(), c.expect) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3f) << c.what;
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f) << c.what;
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform(), &hit.collider->transform());
  }

  // Disabled colliders and inactive objects are never hit; moved objects are seen at once.
  RaycastHit hit;
  near->GetComponent<BoxCollider>()->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, -1), Vec3(0, 0, 1), 100, 72, hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Wall");
  near->GetComponent<BoxCollider>()->SetEnabled(true);
  wall->SetActive(false);
  near->transform().SetPosition(Vec3(0, 0, 20));
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, -1), Vec3(0, 0, 1), 100, 72, hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Near");
  EXPECT_NEAR(hit.distance, 20.5f, 1e-3f);
}

TEST_F(PhysicsTest, CompoundBodyReportsPartAndBody) {
  SceneObject* trooper = world().CreateObject("Trooper");
  trooper->transform().SetPosition(Vec3(0, 0, 10));
  trooper->AddComponent<BoxCollider>()->size = Vec3(1, 2, 1);
  auto* body = trooper->AddComponent<Rigidbody>();
  body->useGravity = false;
  SceneObject* head = world().CreateObject("Head", trooper);
  head->SetLayer(6);
  head->transform().SetLocalPosition(Vec3(0, 1.5f, 0));
  head->AddComponent<BoxCollider>()->size = Vec3(0.5f, 0.5f, 0.5f);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1.5f, 0), Vec3(0, 0, 1), 100, 1u << 6, hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Head");
  EXPECT_EQ(hit.rigidbody, body);
  EXPECT_EQ(hit.transform(), &trooper->transform());
  EXPECT_NEAR(hit.distance, 9.75f, 1e-3f);
  // The torso is on layer 0: the head-only mask looking at the torso misses.
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 100, 1u << 6, hit));
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 100, kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Trooper");

  // One overlap entry per collider; the part moves with the body.
  auto found = Physics::OverlapSphere(Vec3(0, 0, 10), 4);
  EXPECT_EQ(found.size(), 2u);
  head->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0, 10), 4).size(), 1u);
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 1.5f, 0), Vec3(0, 0, 1), 100, 1u << 6, hit));
  head->GetComponent<BoxCollider>()->SetEnabled(true);
  body->velocity = Vec3(5, 0, 0);
  StepSeconds(1.0);
  EXPECT_NEAR(trooper->transform().Position().x, 5, 0.2f);
  ASSERT_TRUE(Physics::Raycast(trooper->transform().Position() + Vec3(0, 1.5f, -5), Vec3(0, 0, 1), 100,
                               1u << 6, hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Head");
}

TEST_F(PhysicsTest, OverlapSphereFindsEveryColliderTouching) {
  Box("A", Vec3(0, 0, 0), Vec3(1, 1, 1), 1);
  Box("B", Vec3(3, 0, 0), Vec3(1, 1, 1), 2);
  SceneObject* t = Box("T", Vec3(0, 3, 0), Vec3(1, 1, 1), 3);
  t->GetComponent<BoxCollider>()->isTrigger = true;
  Box("Far", Vec3(20, 0, 0), Vec3(1, 1, 1), 1);
  SceneObject* off = Box("Off", Vec3(0, -3, 0), Vec3(1, 1, 1), 1);
  off->SetActive(false);

  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().Name());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0), 4)), (std::vector<std::string>{"A", "B", "T"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0), 4, (1u << 1) | (1u << 3))),
            (std::vector<std::string>{"A", "T"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0), 2.4f)), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(Physics::OverlapSphere(Vec3(10, 0, 0), 1).empty());

  // The lent-list form sees the same colliders, also when a call nests inside another (a blast
  // setting off a blast elsewhere) and after the lists have been lent before.
  for (int round = 0; round < 2; ++round) {
    std::vector<Collider*> outer, inner;
    Physics::ForEachOverlap(Vec3(0), 4, [&](Collider* c) {
      outer.push_back(c);
      Physics::ForEachOverlap(Vec3(20, 0, 0), 1, [&](Collider* d) { inner.push_back(d); });
    });
    EXPECT_EQ(names(outer), (std::vector<std::string>{"A", "B", "T"}));
    EXPECT_EQ(names(inner), (std::vector<std::string>{"Far", "Far", "Far"}));
  }
}

TEST_F(PhysicsTest, FallingBodyLandsStaysAndReportsContactOnce) {
  SceneObject* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  SceneObject* ball = Ball("Ball", Vec3(0, 5, 0));
  auto* ballLog = ball->AddComponent<ContactLog>();

  StepSeconds(3.0);
  EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.05f);
  EXPECT_EQ(ballLog->calls, (std::vector<std::string>{"enter:Ground"}));
  EXPECT_EQ(groundLog->calls, (std::vector<std::string>{"enter:Ball"}));
  EXPECT_EQ(ballLog->lastContact.thisCollider, ball->GetComponent<Collider>());
  EXPECT_NEAR(ballLog->lastContact.normal.y, 1, 1e-3f);
  EXPECT_EQ(ballLog->lastContact.rigidbody, nullptr);
  EXPECT_NEAR(glm::length(ball->GetComponent<Rigidbody>()->velocity.get()), 0, 0.05f);

  // Lifted off by code: one exit each side; it falls and touches again.
  ball->transform().SetPosition(Vec3(0, 3, 0));
  Step(2);
  EXPECT_EQ(ballLog->Count("exit:Ground"), 1);
  EXPECT_EQ(groundLog->Count("exit:Ball"), 1);
  StepSeconds(2.0);
  EXPECT_EQ(ballLog->Count("enter:Ground"), 2);
  EXPECT_EQ(ballLog->Count("exit:Ground"), 1);
}

TEST_F(PhysicsTest, TriggerReportsWithoutPushing) {
  Ground();
  SceneObject* zone = Box("Zone", Vec3(0, 2, 0), Vec3(4, 1, 4));
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneLog = zone->AddComponent<ContactLog>();
  SceneObject* ball = Ball("Ball", Vec3(0, 5, 0));
  auto* ballLog = ball->AddComponent<ContactLog>();
  StepSeconds(3.0);
  EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.05f);  // fell through the zone
  EXPECT_EQ(zoneLog->calls, (std::vector<std::string>{"tenter:Ball", "texit:Ball"}));
  EXPECT_EQ(ballLog->calls, (std::vector<std::string>{"tenter:Zone", "texit:Zone", "enter:Ground"}));
}

TEST_F(PhysicsTest, CallbacksStopForAnObjectDeactivatedInTheDispatch) {
  Ground();
  SceneObject* ball = Ball("Ball", Vec3(0, 0.45f, 0));
  auto* log = ball->AddComponent<ContactLog>();
  log->deactivateOnEnter = true;
  auto* second = ball->AddComponent<ContactLog>();
  Step(3);  // the first physics step falls in the third frame
  EXPECT_EQ(log->calls.size(), 1u);
  EXPECT_TRUE(second->calls.empty());
  EXPECT_FALSE(ball->ActiveInHierarchy());
  Step(5);
  EXPECT_EQ(log->calls.size(), 1u);  // no exit to the deactivated side
}

TEST_F(PhysicsTest, DisabledColliderGetsNoContacts) {
  SceneObject* ground = Ground();
  ground->GetComponent<BoxCollider>()->SetEnabled(false);
  SceneObject* ball = Ball("Ball", Vec3(0, 1, 0));
  auto* log = ball->AddComponent<ContactLog>();
  StepSeconds(1.0);
  EXPECT_LT(ball->transform().Position().y, -2);
  EXPECT_TRUE(log->calls.empty());
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhatCollides) {
  SceneObject* ground = Ground();
  ground->SetLayer(8);
  SceneObject* a = Ball("A", Vec3(-3, 2, 0));
  SceneObject* b = Ball("B", Vec3(3, 2, 0));
  b->SetLayer(9);
  physics().SetLayerCollision(8, 9, false);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 8));
  StepSeconds(2.0);
  EXPECT_NEAR(a->transform().Position().y, 0.5f, 0.05f);
  EXPECT_LT(b->transform().Position().y, -5);
}

TEST_F(PhysicsTest, KinematicSwitchAndForceModes) {
  Ground();
  SceneObject* o = Ball("Body", Vec3(0, 10, 0));
  auto* rb = o->GetComponent<Rigidbody>();
  rb->isKinematic = true;
  StepSeconds(1.0);
  EXPECT_EQ(o->transform().Position().y, 10);  // held by its transform
  o->transform().SetPosition(Vec3(0, 8, 0));
  Step();
  EXPECT_EQ(o->transform().Position().y, 8);
  rb->isKinematic = false;
  StepSeconds(0.5);
  EXPECT_LT(o->transform().Position().y, 7.5f);

  // Force modes, gravity off, mass 2.
  rb->useGravity = false;
  rb->mass = 2;
  rb->velocity = Vec3(0);
  rb->AddForce(Vec3(4, 0, 0), ForceMode::Impulse);
  EXPECT_EQ(rb->velocity, Vec3(2, 0, 0));
  rb->AddForce(Vec3(1, 0, 0), ForceMode::VelocityChange);
  EXPECT_EQ(rb->velocity, Vec3(3, 0, 0));
  rb->velocity = Vec3(0);
  rb->AddForce(Vec3(0, 0, 100), ForceMode::Force);  // one step: dv = F/m * dt = 1
  physics().Simulate(0.02f);
  EXPECT_NEAR(rb->velocity->z, 1, 1e-4f);
  physics().Simulate(0.02f);
  EXPECT_NEAR(rb->velocity->z, 1, 1e-4f);  // forces last one step
  rb->AddForce(Vec3(0, 0, 50), ForceMode::Acceleration);
  physics().Simulate(0.02f);
  EXPECT_NEAR(rb->velocity->z, 2, 1e-4f);
  rb->AddTorque(Vec3(0, 3, 0), ForceMode::VelocityChange);
  EXPECT_EQ(rb->angularVelocity, Vec3(0, 3, 0));
  rb->drag = 5;
  float before = rb->velocity->z;
  physics().Simulate(0.02f);
  EXPECT_NEAR(rb->velocity->z, before / 1.1f, 1e-3f);
}

TEST_F(PhysicsTest, DeactivationClearsVelocityForPoolReuse) {
  SceneObject* bullet = Ball("Bullet", Vec3(0, 0, 0), 0.1f);
  auto* rb = bullet->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->velocity = Vec3(0, 0, 50);
  StepSeconds(0.2);
  EXPECT_GT(bullet->transform().Position().z, 5);
  bullet->SetActive(false);
  EXPECT_EQ(rb->velocity, Vec3(0));
  // Taken from the pool: placed, activated, then given a new velocity in the same frame.
  bullet->transform().SetPosition(Vec3(100, 0, 0));
  bullet->SetActive(true);
  StepSeconds(0.1);
  EXPECT_EQ(bullet->transform().Position(), Vec3(100, 0, 0));  // restarted at rest
  rb->velocity = Vec3(10, 0, 0);
  StepSeconds(0.1);
  EXPECT_NEAR(bullet->transform().Position().x, 101, 0.05f);
  EXPECT_EQ(rb->velocity, Vec3(10, 0, 0));
  // Given its velocity while still in the pool, then activated: the velocity holds.
  bullet->SetActive(false);
  rb->velocity = Vec3(0, 0, 10);
  bullet->SetActive(true);
  StepSeconds(0.1);
  EXPECT_NEAR(bullet->transform().Position().z, 1, 0.05f);
}

// A pooled body coming back may take over the simulation record of another body that left; it still
// moves by its own settings, though none of them was written since.
TEST_F(PhysicsTest, APooledBodyDampsByItsOwnDragWhicheverRecordItTakes) {
  SceneObject* slow = Ball("Slow", Vec3(0, 0, 0), 0.1f);
  auto* slowBody = slow->GetComponent<Rigidbody>();
  slowBody->useGravity = false;
  slowBody->drag = 5;
  slow->SetActive(false);  // waits in its pool
  SceneObject* fast = Ball("Fast", Vec3(0, 5, 0), 0.1f);
  fast->GetComponent<Rigidbody>()->useGravity = false;  // no drag
  StepSeconds(0.1);
  fast->SetActive(false);
  StepSeconds(0.1);
  slow->SetActive(true);
  slowBody->velocity = Vec3(0, 0, 10);
  physics().Simulate(0.02f);
  EXPECT_NEAR(slowBody->velocity->z, 10 / 1.1f, 1e-3f);
}

// A body without parts (the game's bullets) stays out of the collision search until it gets a
// shape: it still flies and falls, is hit by nothing, and collides as soon as a part is added.
TEST_F(PhysicsTest, BodyWithoutPartsFliesAndCollidesOnceItHasAPart) {
  Ground();
  SceneObject* shot = world().CreateObject("Shot");
  shot->transform().SetPosition(Vec3(0, 5, 0));
  auto* rb = shot->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->velocity = Vec3(0, 0, 10);
  StepSeconds(0.5);
  EXPECT_NEAR(shot->transform().Position().z, 5, 0.3f);
  RaycastHit hit;
  const Vec3 above(0, 10, shot->transform().Position().z);
  ASSERT_TRUE(physics().CastRay(above, Vec3(0, -1, 0), 100, kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Ground");

  // Back from its pool: still without parts, it moves from where it was placed.
  shot->SetActive(false);
  shot->transform().SetPosition(Vec3(0, 5, 0));
  rb->velocity = Vec3(10, 0, 0);
  shot->SetActive(true);
  StepSeconds(0.5);
  EXPECT_NEAR(shot->transform().Position().x, 5, 0.3f);

  // A part makes it solid: rays hit it and, falling, it lands on the ground.
  shot->AddComponent<SphereCollider>()->radius = 0.5f;
  const Vec3 over = shot->transform().Position() + Vec3(0, 5, 0);
  ASSERT_TRUE(physics().CastRay(over, Vec3(0, -1, 0), 100, kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Shot");
  rb->velocity = Vec3(0);
  rb->useGravity = true;
  StepSeconds(2.0);
  EXPECT_NEAR(shot->transform().Position().y, 0.5f, 0.05f);

  // Losing the part again: it falls through the ground, and rays pass it.
  shot->GetComponent<SphereCollider>()->SetEnabled(false);
  StepSeconds(0.5);
  EXPECT_LT(shot->transform().Position().y, -0.5f);
  const Vec3 below = shot->transform().Position();
  EXPECT_FALSE(physics().CastRay(below + Vec3(0, 0, -3), Vec3(0, 0, 1), 6, kAllLayers, hit));
}

// Bodies without parts are moved by the engine rather than the simulation library: in free flight
// they must move exactly as a body with a part does (gravity, drag, forces, spin), follow a transform
// set by code, and hold still while kinematic.
TEST_F(PhysicsTest, BodyWithoutPartsMovesExactlyAsOneWithAPart) {
  SceneObject* bare = world().CreateObject("Bare");
  SceneObject* solid = Ball("Solid", Vec3(0), 0.5f);
  solid->transform().SetPosition(Vec3(0, 100, 0));
  bare->transform().SetPosition(Vec3(0, 100, 0));
  auto* a = bare->AddComponent<Rigidbody>();
  auto* b = solid->GetComponent<Rigidbody>();
  for (Rigidbody* rb : {a, b}) {
    rb->mass = 0.25f;
    rb->drag = 0.3f;
    rb->angularDrag = 0.4f;
    rb->velocity = Vec3(30, 2, -5);
    rb->angularVelocity = Vec3(0.5f, 4, -1);
  }
  auto same = [&](const char* when) {
    const Transform &ta = bare->transform(), &tb = solid->transform();
    EXPECT_EQ(ta.Position(), tb.Position()) << when;
    EXPECT_EQ(ta.Rotation(), tb.Rotation()) << when;
    EXPECT_EQ(a->velocity, b->velocity) << when;
    EXPECT_EQ(a->angularVelocity, b->angularVelocity) << when;
  };
  auto both = [&](auto&& f) {
    f(*a);
    f(*b);
  };
  for (int i = 0; i < 40; ++i) {
    both([&](Rigidbody& rb) {
      rb.AddForce(Vec3(1, 0.5f * (i % 3), -2));
      if (i % 5 == 0) rb.AddForce(Vec3(0, 3, 0), ForceMode::Acceleration);
      if (i == 7) rb.AddForce(Vec3(0, 0, 1), ForceMode::Impulse);
    });
    physics().Simulate(0.02f);
  }
  same("after forces, gravity and drag");
  EXPECT_LT(a->velocity->x, 30 / 1.1f);
  EXPECT_NE(bare->transform().Rotation(), Quat(1, 0, 0, 0));

  // Moved by code: it goes on from there with its velocity.
  both([](Rigidbody& rb) { rb.transform().SetPosition(Vec3(5, 50, 5)); });
  const Vec3 v = a->velocity;
  physics().Simulate(0.02f);
  same("after a teleport");
  EXPECT_NEAR(bare->transform().Position().x, 5 + v.x * 0.02f, 0.05f);

  // Kinematic: held where code puts it; dynamic again: falls from there.
  both([](Rigidbody& rb) { rb.isKinematic = true; });
  const Vec3 held = bare->transform().Position();
  for (int i = 0; i < 10; ++i) physics().Simulate(0.02f);
  EXPECT_EQ(bare->transform().Position(), held);
  EXPECT_EQ(a->velocity, Vec3(0));
  both([](Rigidbody& rb) { rb.transform().SetPosition(Vec3(0, 20, 0)); });
  physics().Simulate(0.02f);
  EXPECT_EQ(bare->transform().Position(), Vec3(0, 20, 0));
  both([](Rigidbody& rb) { rb.isKinematic = false; });
  for (int i = 0; i < 25; ++i) physics().Simulate(0.02f);
  same("falling again");
  EXPECT_LT(bare->transform().Position().y, 19);

  // Torque on a body without parts turns it as a unit-ish solid (inertia a tenth of its mass).
  a->angularVelocity = Vec3(0);
  a->angularDrag = 0;
  a->AddTorque(Vec3(0, 0.5f, 0));
  physics().Simulate(0.02f);
  EXPECT_NEAR(a->angularVelocity->y, 0.5f / (0.1f * 0.25f) * 0.02f, 1e-4f);
}

std::vector<Vec3> RunScript() {
  testing_support::TestWorld tw;
  World& w = tw.world;
  SceneObject* ground = w.CreateObject("Ground");
  ground->transform().SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->size = Vec3(50, 1, 50);
  std::vector<SceneObject*> bodies;
  for (int i = 0; i < 12; ++i) {
    SceneObject* o = w.CreateObject("B");
    o->transform().SetPosition(Vec3(0.3f * (i % 3), 1 + 1.1f * i, 0.2f * (i % 2)));
    o->transform().SetEulerAngles(Vec3(10.0f * i, 5, 0));
    if (i % 2)
      o->AddComponent<BoxCollider>();
    else
      o->AddComponent<CapsuleCollider>()->height = 1.5f;
    auto* rb = o->AddComponent<Rigidbody>();
    rb->angularVelocity = Vec3(0, 0.5f * i, 0);
    bodies.push_back(o);
  }
  tw.StepSeconds(3.0);
  std::vector<Vec3> out;
  for (SceneObject* o : bodies) {
    out.push_back(o->transform().Position());
    Quat q = o->transform().Rotation();
    out.push_back(Vec3(q.x, q.y, q.z));
  }
  return out;
}

TEST(PhysicsDeterminism, SameScriptGivesBitIdenticalPositions) {
  auto a = RunScript();
  auto b = RunScript();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)), 0);
  // And the stack really moved.
  EXPECT_NE(a[2].y, 1 + 1.1f);
}

}  // namespace
