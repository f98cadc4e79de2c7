// Agents on objects that other code also moves or turns: a falling body, an enemy that turns to
// aim while it walks, an agent added or enabled at the end of a frame, and settings given to an
// agent that is off.
#include <gtest/gtest.h>

#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "test_world.h"

using namespace engine;

namespace {

class AgentBodiesTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    SceneObject* ground = world().CreateObject("Ground");
    ground->transform().SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vec3(60, 1, 60);
    world().GetSystem<Navigation>().Rebuild();
    ASSERT_FALSE(world().GetSystem<Navigation>().Mesh().Empty());
  }
  // A falling body 3 units above the ground: close enough for an agent to find the mesh.
  SceneObject* Faller(bool withAgent) {
    SceneObject* o = world().CreateObject("Faller");
    o->transform().SetPosition(Vec3(0, 3, 0));
    auto* body = o->AddComponent<Rigidbody>();
    body->drag = 4;  // slow, as under a canopy
    o->AddComponent<BoxCollider>()->center = Vec3(0, 0.5f, 0);
    if (withAgent) o->AddComponent<NavAgent>();
    return o;
  }
};

// Physics writes a dynamic body's transform through the same setters as game code, which warp an
// enabled agent: the body is snapped onto the mesh. So a falling body keeps its agent off.
TEST_F(AgentBodiesTest, EnabledAgentSnapsAFallingBodyOntoTheMesh) {
  SceneObject* free = Faller(false);
  SceneObject* held = Faller(true);
  held->transform().SetPosition(Vec3(5, 3, 0));
  Step(6);
  EXPECT_GT(free->transform().Position().y, 2.5f);  // still high in the air
  EXPECT_LT(held->transform().Position().y, 0.5f);  // on the mesh within a few frames
}

class Aimer : public Component {
 public:
  void OnUpdate() override { transform().SetRotation(math::Euler(0, float(++turns) * 7, 0)); }
  int turns = 0;
};

TEST_F(AgentBodiesTest, TurningAWalkingObjectKeepsItsPathButMovingItWarps) {
  SceneObject* o = world().CreateObject("Walker");
  o->transform().SetPosition(Vec3(0, 0, -20));
  auto* agent = o->AddComponent<NavAgent>();
  agent->speed = 6;
  agent->acceleration = 50;
  o->AddComponent<Aimer>();
  ASSERT_TRUE(agent->SetDestination(Vec3(0, 0, 20)));
  StepSeconds(2);
  EXPECT_NEAR(o->transform().Position().z, -20 + 12, 1.5f);  // full speed despite the turning
  o->transform().SetPosition(Vec3(10, 0, 0));
  Step(2);
  EXPECT_NEAR(o->transform().Position().x, 10, 0.5f);  // a move by code warps the agent there
}

class EndOfFrameLander : public Component {
 public:
  void Land() { StartRoutine(AddAgent(this)); }
  static Routine AddAgent(EndOfFrameLander* self) {
    co_await EndOfFrame();
    NavAgent* a = self->gameObject().GetComponent<NavAgent>();
    if (!a) a = self->gameObject().AddComponent<NavAgent>();
    a->SetEnabled(true);
    a->speed = 5;
    a->SetDestination(Vec3(0, 0, 15));
  }
};

TEST_F(AgentBodiesTest, AgentAddedOrEnabledAtTheEndOfAFrameWalks) {
  SceneObject* o = world().CreateObject("Lander");
  auto* lander = o->AddComponent<EndOfFrameLander>();
  lander->Land();
  StepSeconds(2);
  EXPECT_GT(o->transform().Position().z, 5);

  // Off for a while: speed and destination may be given meanwhile without effect or harm.
  auto* agent = o->GetComponent<NavAgent>();
  agent->SetEnabled(false);
  const Vec3 stopped = o->transform().Position();
  agent->speed = 0.1f;
  StepSeconds(1);
  EXPECT_EQ(o->transform().Position(), stopped);
  lander->Land();  // on again at the end of a frame, from where it stood
  StepSeconds(2);
  EXPECT_GT(o->transform().Position().z, stopped.z + 5);
}

}  // namespace
