/*
 * Builds small levels from box colliders, turns them into a navigation mesh and steps agents
 * across it, checking where they end up. Most tests call the fixture's level builder first,
 * because it rebuilds the mesh that agents added afterwards attach to. Others load registered
 * scenes or a baked file and use the mesh's build counter and recorded source to tell a fresh
 * build from a reused or baked one. Distances are mostly measured on the ground plane, with height
 * checked apart.
 */
#include "engine/navigation/navigation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

constexpr std::uint32_t kAllLayersForTest = 0xFFFFFFFFu;

class NavigationTest : public WorldTest {
 protected:
  // The position is the box's centre, so a floor whose top lies at y = 0 has to sit half its
  // thickness lower.
  SceneObject* Box(const char* name, Vec3 pos, Vec3 size, int layer = 0) {
    SceneObject* o = world().CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  // A 30 x 30 floor with a wall across the middle, open at both ends (z beyond +-8).
  void Level() {
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(30, 1, 30));
    // The wall covers x from -0.5 to 0.5 and z from -8 to 8. Its layer 5 is not among the walkable
    // layers set below, so it blocks the way and its top is no ground to walk on.
    Box("Wall", Vec3(0, 1, 0), Vec3(1, 2, 16), 5);
    nav().settings.walkableLayers = 1u << 0;
    nav().Rebuild();
    // A failed ASSERT returns only from this helper, and the calling test runs on. The macro also
    // requires the helper to return void.
    ASSERT_FALSE(nav().Mesh().Empty());
  }
  // The object is placed before the agent is added, so the agent starts out at the wanted spot.
  NavAgent* Agent(Vec3 pos) {
    SceneObject* o = world().CreateObject("Agent");
    o->transform().SetPosition(pos);
    return o->AddComponent<NavAgent>();
  }
  Navigation& nav() { return world().GetSystem<Navigation>(); }
  float FlatDistance(Vec3 a, Vec3 b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }
};

TEST_F(NavigationTest, AgentWalksAroundTheWallAndStopsWithinStoppingDistance) {
  Level();
  NavAgent* agent = Agent(Vec3(-6, 0, 0));
  agent->stoppingDistance = 0.5f;
  agent->speed = 4;
  const Vec3 goal(6, 0, 0);
  ASSERT_TRUE(agent->SetDestination(goal));
  float planned = nav().Mesh().PathLength(Vec3(-6, 0, 0), goal);
  // The straight line is 12 long. Rounding the wall's end at z = 8 takes about 9.7 + 1 + 9.7 =
  // 20.4, so a bound of 16 tells the two apart.
  EXPECT_GT(planned, 12 + 4);  // around the wall, not through it

  int frames = 0;
  // The frame cap of 15 seconds ends the loop if the agent never arrives, and the check after it
  // then fails.
  while (frames < 60 * 15 &&
         FlatDistance(agent->transform().Position(), goal) > agent->stoppingDistance + 0.05f) {
    Step();
    ++frames;
    // Tested on each frame, since the end position alone would not show a shortcut through the
    // wall.
    ASSERT_FALSE(std::fabs(agent->transform().Position().x) < 0.5f &&
                 std::fabs(agent->transform().Position().z) < 8)
        << "walked through the wall";
  }
  EXPECT_LT(frames, 60 * 15);
  // About 20.4 units at speed 4 take some 5 seconds, or 300 frames. Arriving in under 180 would
  // mean the agent moved faster than its speed allows.
  EXPECT_GT(frames, 60 * 3);  // ~ planned / speed seconds
  Step(60);
  Vec3 rest = agent->transform().Position();
  EXPECT_LE(FlatDistance(rest, goal), agent->stoppingDistance + 0.1f);
  EXPECT_NEAR(glm::length(agent->Velocity()), 0, 1e-3f);
  EXPECT_NEAR(agent->RemainingDistance(), FlatDistance(rest, goal), 0.1f);
  Step(30);
  // Exact equality is meant here: a resting agent must not drift or jitter at all over 30 frames.
  EXPECT_EQ(agent->transform().Position(), rest);
}

// The crowd starts small: agents beyond its first size make it grow, and those already walking
// keep their destinations.
TEST_F(NavigationTest, ManyAgentsAllWalk) {
  Level();
  std::vector<NavAgent*> agents;
  const Vec3 goal(-10, 0, 12);
  for (int i = 0; i < 70; ++i) {
    // Rows of seven put the agents at x from 6 to 13.2 and z from -10 to 3.5, on the far side of
    // the wall from the goal.
    agents.push_back(Agent(Vec3(6 + (i % 7) * 1.2f, 0, -10 + (i / 7) * 1.5f)));
    ASSERT_TRUE(agents.back()->IsOnNavMesh()) << "agent " << i;
    // Each destination is given before the next agent is added, so any growth of the crowd happens
    // while earlier agents already have theirs.
    ASSERT_TRUE(agents.back()->SetDestination(goal));
  }
  const Vec3 start = agents.front()->transform().Position();
  Step(120);
  for (NavAgent* a : agents) {
    EXPECT_TRUE(a->IsOnNavMesh());
    EXPECT_TRUE(a->HasDestination());
  }
  EXPECT_GT(glm::distance(agents.front()->transform().Position(), start), 1.0f);
}

TEST_F(NavigationTest, FrozenAtTimeScaleZeroAndDisabledAgentIsHarmless) {
  Level();
  NavAgent* agent = Agent(Vec3(-6, 0, 10));
  agent->SetDestination(Vec3(6, 0, 10));
  Time::SetTimeScale(0);
  Step(30);
  EXPECT_NEAR(agent->transform().Position().x, -6, 1e-3f);
  Time::SetTimeScale(1);
  Step(30);
  EXPECT_GT(agent->transform().Position().x, -5);

  agent->SetEnabled(false);
  Vec3 at = agent->transform().Position();
  // A disabled agent refuses the destination and reports it by returning false.
  EXPECT_FALSE(agent->SetDestination(Vec3(-6, 0, 10)));  // a warning, no error
  agent->speed = 10;
  Step(30);
  EXPECT_EQ(agent->transform().Position(), at);
  // Code places the object while the agent is off; enabling re-attaches it there.
  agent->transform().SetPosition(Vec3(5, 0, -12));
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_NEAR(FlatDistance(agent->transform().Position(), Vec3(5, 0, -12)), 0, 0.05f);
}

TEST_F(NavigationTest, SettingThePositionWarpsTheAgent) {
  Level();
  NavAgent* agent = Agent(Vec3(-6, 0, 10));
  agent->SetDestination(Vec3(-6, 0, -10));
  Step(30);
  // The new place is across the wall from the old one, so a walk could not cover the distance
  // within the single step that follows.
  agent->transform().SetPosition(Vec3(6, 0, 10));
  Step(1);
  EXPECT_NEAR(FlatDistance(agent->transform().Position(), Vec3(6, 0, 10)), 0, 0.2f);
  // It walks on from the new place toward the same destination, around the wall.
  StepSeconds(12);
  EXPECT_LT(FlatDistance(agent->transform().Position(), Vec3(-6, 0, -10)), 0.3f);
}

TEST_F(NavigationTest, UnreachableDestinationLeadsToNearestReachablePoint) {
  Level();
  NavAgent* agent = Agent(Vec3(-6, 0, 0));
  agent->SetDestination(Vec3(40, 0, 0));  // off the floor, which ends at x = 15
  StepSeconds(12);
  Vec3 p = agent->transform().Position();
  // The floor's edge is at x = 15. The bound leaves 1.5 units for the agent to stop short of it.
  EXPECT_GT(p.x, 13.5f);
  EXPECT_NEAR(p.z, 0, 1.5f);
}

// Once per geometry in the process: the agent that wakes with the scene and the load's end ask for
// the same mesh, and a level loaded again reuses it.
TEST_F(NavigationTest, SceneLoadBuildsTheMeshOnceAndALoadAgainReusesIt) {
  NavMesh::ForgetBuiltMeshes();
  // The counter covers the whole process, so the test compares differences from this reading and
  // not absolute counts.
  const std::uint64_t builds = NavMesh::BuildsSoFar();
  world().RegisterScene(1, "Level", [](World& w) {
    SceneObject* g = w.CreateObject("Ground");
    g->transform().SetPosition(Vec3(0, -0.5f, 0));
    g->AddComponent<BoxCollider>()->size = Vec3(20, 1, 20);
    SceneObject* a = w.CreateObject("Walker");
    a->AddComponent<NavAgent>();
    return true;
  });
  ASSERT_TRUE(world().LoadSceneNow(1));
  Navigation* n = world().FindSystem<Navigation>();
  ASSERT_NE(n, nullptr);
  EXPECT_FALSE(n->Mesh().Empty());
  NavAgent* a = world().FindFirstActive<NavAgent>();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsOnNavMesh());
  Vec3 on;
  // The sample starts one unit above the floor and may search 2 units around, so it has to find
  // the ground below.
  EXPECT_TRUE(n->Mesh().SamplePosition(Vec3(3, 1, 3), 2, on));
  EXPECT_NEAR(on.y, 0, 0.25f);
  EXPECT_EQ(NavMesh::BuildsSoFar() - builds, 1u);

  ASSERT_TRUE(world().LoadSceneNow(1));
  // The count stays at 1 because the second load has the same geometry, and the mesh names reuse
  // as its source.
  EXPECT_EQ(NavMesh::BuildsSoFar() - builds, 1u);
  EXPECT_EQ(n->Mesh().LastBuild().source, NavMesh::Source::Reused);
  EXPECT_TRUE(world().FindFirstActive<NavAgent>()->IsOnNavMesh());

  // Other geometry is another mesh.
  world().FindObject("Ground")->transform().SetPosition(Vec3(1, -0.5f, 0));
  n->Rebuild();
  EXPECT_EQ(n->Mesh().LastBuild().source, NavMesh::Source::Built);
  EXPECT_EQ(NavMesh::BuildsSoFar() - builds, 2u);
}

// A baked file holds the mesh exactly as built: a level reading it walks the same paths.
TEST_F(NavigationTest, ABakedMeshIsTheBuiltMeshBitForBit) {
  NavMesh::ForgetBuiltMeshes();
  Level();
  const std::vector<unsigned char> bytes = nav().Mesh().BakedBytes();
  ASSERT_FALSE(bytes.empty());
  std::vector<Vec3> built, read;
  const float length = nav().Mesh().PathLength(Vec3(-6, 0, 0), Vec3(6, 0, 0), &built);

  std::filesystem::create_directories(dataFolder.Root() + "/navmesh");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the rebuild reads it.
  std::ofstream(dataFolder.Root() + "/navmesh/level.navmesh", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  world().GetSystem<ContentLibrary>().SetRoot(dataFolder.Root());
  world().CreateObject("Level")->AddComponent<BakedNavMesh>()->file = "navmesh/level.navmesh";
  // Without forgetting again, the rebuild could take the mesh still in memory and the baked file
  // would go untested.
  NavMesh::ForgetBuiltMeshes();
  const std::uint64_t builds = NavMesh::BuildsSoFar();
  nav().Rebuild();
  EXPECT_EQ(nav().Mesh().LastBuild().source, NavMesh::Source::Baked);
  EXPECT_EQ(NavMesh::BuildsSoFar(), builds);
  EXPECT_EQ(nav().Mesh().BakedBytes(), bytes);
  // Length and points are compared exactly, not within a tolerance, because the baked mesh must be
  // the same data.
  EXPECT_EQ(nav().Mesh().PathLength(Vec3(-6, 0, 0), Vec3(6, 0, 0), &read), length);
  EXPECT_EQ(read, built);
}

// Content whose only agents wait inactive in a pool still gets its mesh when the scene loads, so
// that no frame of play builds it, and the first agent to come out (whose own box is static
// geometry) does not carve itself into the mesh.
TEST_F(NavigationTest, ContentWithPooledAgentsBuildsTheMeshAtLoad) {
  // The pooled object stands on the floor at (3, 0, 3) with a box 1 wide and 2 high, raised by 1
  // so that its base is at the pivot.
  const std::string text = R"({"scene": "S", "buildIndex": 1, "objects": [
      {"name": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
      {"name": "Pool", "children": [{"name": "Pooled", "active": false, "position": [3, 0, 3],
       "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 1], "center": [0, 1, 0]}},
                      {"type": "NavAgent"}]}]}]})";
  world().RegisterScene(1, "S",
                        [text](World& w) { return w.GetSystem<ContentLibrary>().BuildSceneText(text, "S"); });
  ASSERT_TRUE(world().LoadSceneNow(1));
  Navigation* n = world().FindSystem<Navigation>();
  ASSERT_NE(n, nullptr);
  EXPECT_FALSE(n->Mesh().Empty());

  SceneObject* pool = world().FindObject("Pool");
  ASSERT_NE(pool, nullptr);
  SceneObject* pooled = pool->FindChild("Pooled");
  ASSERT_NE(pooled, nullptr);
  pooled->SetActive(true);
  world().RunFrame();
  EXPECT_TRUE(pooled->GetComponent<NavAgent>()->IsOnNavMesh());
  Vec3 on;
  // Had the object's box been carved in, the nearest mesh point would be at least its half width
  // of 0.5 away. Finding one within 0.1 shows there is no hole.
  ASSERT_TRUE(n->Mesh().SamplePosition(Vec3(3, 0.2f, 3), 0.5f, on));
  EXPECT_LT(FlatDistance(on, Vec3(3, 0, 3)), 0.1f);
}

TEST_F(NavigationTest, ThePivotStandsOnTheGroundsTopRaisedByItsBaseOffset) {
  // Centre 0.525 plus half of 1.05 puts the top at 1.05. The platform must exist before Level(),
  // which is what builds the mesh.
  Box("Platform", Vec3(10, 0.525f, -10), Vec3(6, 1.05f, 6));
  Level();
  struct Case {
    Vec3 at;
    float baseOffset, ground;
  };
  // The cases are flat ground, flat ground with a raised pivot, and the platform's top. The
  // expected height is ground plus offset: 0, 0.5 and 1.05.
  const Case cases[] = {{{-6, 0, 10}, 0, 0}, {{-6, 0, 10}, 0.5f, 0}, {{10, 1.05f, -10}, 0, 1.05f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ground + c.baseOffset);
    NavAgent* agent = Agent(c.at);
    agent->baseOffset = c.baseOffset;
    agent->transform().SetPosition(c.at);  // re-placed with its offset
    Step();
    EXPECT_NEAR(agent->transform().Position().y, c.ground + c.baseOffset, 1e-3f);
    agent->SetDestination(c.at + Vec3(1.5f, 0, 1));
    StepSeconds(0.5);
    EXPECT_GT(FlatDistance(agent->transform().Position(), c.at), 0.2f) << "it walked";
    EXPECT_NEAR(agent->transform().Position().y, c.ground + c.baseOffset, 1e-3f)
        << "and stayed on the ground";
    // The first two cases use the same spot, so the old agent must go before the next one is
    // placed there.
    world().Destroy(&agent->gameObject());
  }
}

TEST_F(NavigationTest, OnlyTheMeshLayersGoIntoTheMesh) {
  // The player's own static collider stands where its agent will be enabled.
  SceneObject* player = Box("Player", Vec3(-6, 1, 10), Vec3(1, 2, 1), 8);
  for (bool keptOut : {false, true}) {
    SCOPED_TRACE(keptOut);
    // The second pass clears bit 8 alone, which keeps the player's layer out of the mesh and
    // leaves the others in.
    nav().settings.meshLayers = keptOut ? ~(1u << 8) : kAllLayersForTest;
    Level();
    auto* agent = player->AddComponent<NavAgent>();
    player->transform().SetPosition(Vec3(-6, 0, 10));
    Step();
    // The comparison serves both passes: the agent must stay within 0.05 of its place when its
    // collider is kept out, and must be farther away when it is in.
    EXPECT_EQ(FlatDistance(player->transform().Position(), Vec3(-6, 0, 10)) < 0.05f, keptOut)
        << "a collider in the mesh carves a hole that pushes its own agent aside";
    // Only the agent component is destroyed. The player and its collider stay for the second pass.
    world().Destroy(agent);
    Step();
  }
}

TEST_F(NavigationTest, DisablingAnAgentDropsItsDestination) {
  Level();
  NavAgent* agent = Agent(Vec3(-6, 0, 10));
  agent->SetDestination(Vec3(6, 0, 10));
  StepSeconds(0.5);
  agent->SetEnabled(false);
  agent->SetEnabled(true);
  // No frame runs between switching off and on, so the destination has to be dropped by the switch
  // itself.
  EXPECT_FALSE(agent->HasDestination());
  const Vec3 at = agent->transform().Position();
  StepSeconds(1);
  EXPECT_LT(FlatDistance(agent->transform().Position(), at), 0.05f) << "it waits for a new destination";
}

}  // namespace
