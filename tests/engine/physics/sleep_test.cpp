// Resting bodies sleep, wake for whatever a game programmer expects to move them, and keep their
// contact and trigger reports across sleep.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "test_world.h"

using namespace engine;

namespace {

// Builds a small crate stack in a fresh world for every scenario, lets it rest until both bodies
// report sleep, disturbs it in one way and steps again. Callbacks are appended to a string list on
// the object that received them, so comparing whole lists checks order and absence of reports as
// well as presence. The log must be attached before the steps it should cover, since it only holds
// what arrives afterwards. Most checks need the stack asleep first, which is why that is asserted
// with ASSERT before the disturbance.
class EventLog : public Component {
 public:
  std::vector<std::string> calls;
  void OnContactEnter(const Contact& c) override { calls.push_back("enter:" + c.gameObject().Name()); }
  void OnContactExit(const Contact& c) override { calls.push_back("exit:" + c.gameObject().Name()); }
  void OnTriggerEnter(Collider& o) override { calls.push_back("tenter:" + o.gameObject().Name()); }
  void OnTriggerExit(Collider& o) override { calls.push_back("texit:" + o.gameObject().Name()); }
};

// Two crates stacked on the ground, the top one below a holder object; settled until asleep.
struct Stack {
  // Member initialisers run in declaration order, and the helpers below use tw, so it must stay
  // first. Likewise holder must precede top, and both crates must precede the body pointers taken
  // from them.
  testing_support::TestWorld tw;
  // The ground spans y -1 to 0, the bottom crate 0 to 1 and the top crate 1 to 2, so the stack
  // starts in touching positions and needs no fall to settle.
  SceneObject* ground = Solid("Ground", Vec3(0, -0.5f, 0), Vec3(50, 1, 50));
  SceneObject* bottom = Crate("Bottom", Vec3(0, 0.5f, 0));
  SceneObject* holder = tw.world.CreateObject("Holder");
  SceneObject* top = Crate("Top", Vec3(0, 1.5f, 0), holder);
  Rigidbody* bottomBody = bottom->GetComponent<Rigidbody>();
  Rigidbody* topBody = top->GetComponent<Rigidbody>();

  // Without a Rigidbody the box is a fixed support. Under a parent that has one it becomes another
  // part of that body, which the "part added" case relies on.
  SceneObject* Solid(const char* name, Vec3 pos, Vec3 size, SceneObject* parent = nullptr) {
    SceneObject* o = tw.world.CreateObject(name, parent);
    o->transform().SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  SceneObject* Crate(const char* name, Vec3 pos, SceneObject* parent = nullptr) {
    SceneObject* o = Solid(name, pos, Vec3(1), parent);
    o->AddComponent<Rigidbody>();
    return o;
  }
  bool Asleep() const { return bottomBody->IsSleeping() && topBody->IsSleeping(); }
};

TEST(SleepTest, RestingStackSleepsAndEveryCauseWakesIt) {
  struct Case {
    const char* cause;
    std::function<void(Stack&)> poke;
    bool bottomWakes;  // else only the top crate must wake
    int frames = 3;    // until the cause has reached the stack
  };
  const Case cases[] = {
      {"WakeUp", [](Stack& s) { s.topBody->WakeUp(); }, false},
      {"velocity set", [](Stack& s) { s.topBody->velocity = Vec3(0, 0, 2); }, false},
      {"angular velocity set", [](Stack& s) { s.topBody->angularVelocity = Vec3(0, 3, 0); }, false},
      {"force", [](Stack& s) { s.topBody->AddForce(Vec3(0, 0, 30)); }, false},
      {"impulse", [](Stack& s) { s.topBody->AddForce(Vec3(0, 0, 1), ForceMode::Impulse); }, false},
      {"torque", [](Stack& s) { s.topBody->AddTorque(Vec3(0, 5, 0)); }, false},
      {"transform set", [](Stack& s) { s.top->transform().SetPosition(Vec3(0, 3, 0)); }, false},
      {"ancestor moved", [](Stack& s) { s.holder->transform().SetPosition(Vec3(0, 0.5f, 0)); }, false},
      {"made kinematic and back", [](Stack& s) { s.topBody->isKinematic = true; }, false},
      {"mass", [](Stack& s) { s.topBody->mass = 3; }, false},
      {"gravity off", [](Stack& s) { s.topBody->useGravity = false; }, false},
      {"world gravity", [](Stack& s) { s.tw.world.GetSystem<Physics>().SetGravity(Vec3(1, -9.81f, 0)); },
       true},
      {"part resized", [](Stack& s) { s.top->GetComponent<BoxCollider>()->SetSize(Vec3(1.5f)); }, false},
      {"part added", [](Stack& s) { s.Solid("Extra", Vec3(0.5f, 1.5f, 0), Vec3(0.5f), s.top); }, false},
      {"part removed", [](Stack& s) { s.top->GetComponent<BoxCollider>()->SetEnabled(false); }, false},
      {"support removed", [](Stack& s) { s.bottom->SetActive(false); }, false},
      {"bottom teleported away", [](Stack& s) { s.bottom->transform().SetPosition(Vec3(10, 0.5f, 0)); },
       false},
      {"ground resized", [](Stack& s) { s.ground->GetComponent<BoxCollider>()->SetSize(Vec3(50, 0.5f, 50)); },
       true},
      {"ground lowered", [](Stack& s) { s.ground->transform().SetPosition(Vec3(0, -0.8f, 0)); }, true},
      {"ground lowered after a landing elsewhere",
       [](Stack& s) {
         // The ground ends at x = 25 and this pad starts at x = 39, so the landing shares no body
         // with the stack. Only the later lowering of the ground, which opens a gap of 0.3 under
         // the bottom crate, may wake it.
         s.Solid("Pad", Vec3(40, -0.5f, 0), Vec3(2, 1, 2));
         s.Crate("Faller", Vec3(40, 1, 0));
         // The crate's underside starts at 0.5, a fall of about 0.32 s, so the new contact exists
         // before the ground moves.
         s.tw.Step(60);
         s.ground->transform().SetPosition(Vec3(0, -0.8f, 0));
       },
       true},
      {"dropped on", [](Stack& s) { s.Crate("Dropped", Vec3(0.3f, 2.6f, 0)); }, true, 12},
      {"kinematic pushes in",
       [](Stack& s) {
         // The pusher's right face starts at -0.7, clear of the top crate's left face at -0.5.
         // Stepping there first makes the later move to -0.8 the cause: the face then reaches -0.3
         // and overlaps by 0.2.
         SceneObject* pusher = s.Crate("Pusher", Vec3(-1.2f, 1.5f, 0));
         pusher->GetComponent<Rigidbody>()->isKinematic = true;
         s.tw.Step(3);
         pusher->transform().SetPosition(Vec3(-0.8f, 1.5f, 0));
       },
       false},
  };
  // A new Stack per case keeps one cause from affecting the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    Stack s;
    s.tw.StepSeconds(2.0);
    ASSERT_TRUE(s.Asleep());
    // Compared exactly after another second, so even a tiny drift of a sleeping body fails.
    const Vec3 rest = s.top->transform().Position();
    s.tw.StepSeconds(1.0);
    EXPECT_EQ(s.top->transform().Position(), rest);  // no creep while asleep
    c.poke(s);
    s.tw.Step(c.frames);
    EXPECT_FALSE(s.topBody->IsSleeping());
    // A false flag leaves the bottom crate unchecked; it does not demand that it stays asleep.
    if (c.bottomWakes) EXPECT_FALSE(s.bottomBody->IsSleeping());
    // Ends the kinematic case, whose poke only switches the flag on; elsewhere the value is
    // already false.
    s.topBody->isKinematic = false;
    // Left alone, it settles and sleeps again.
    s.tw.StepSeconds(4.0);
    // With its only collider disabled, the top crate falls without end and can't settle, so a
    // height below -5 is accepted instead of sleep.
    EXPECT_TRUE(s.topBody->IsSleeping() || s.top->transform().Position().y < -5)
        << s.top->transform().Position().y << " " << glm::length(s.topBody->velocity.get()) << " "
        << glm::length(s.topBody->angularVelocity.get());
  }
}

TEST(SleepTest, UntouchedNeighboursStaySleepingAndAwakeBodiesNeverSleepMidFlight) {
  Stack s;
  s.tw.StepSeconds(2.0);
  SceneObject* far = s.Crate("Far", Vec3(10, 0.5f, 0));
  s.tw.StepSeconds(2.0);
  ASSERT_TRUE(far->GetComponent<Rigidbody>()->IsSleeping());
  far->GetComponent<Rigidbody>()->velocity = Vec3(0, 5, 0);  // thrown up: slow at the top, still awake
  // Thrown at 5 against gravity of 9.81, the crate rises about 1.27 and is nearly still after 0.51
  // s. Checking each frame catches a body put to sleep at that moment, and a stack woken through
  // the ground it shares with the crate.
  for (int i = 0; i < 90; ++i) {
    s.tw.Step();
    ASSERT_FALSE(far->GetComponent<Rigidbody>()->IsSleeping()) << i;
    ASSERT_TRUE(s.Asleep()) << i;
  }
}

TEST(SleepTest, ContactsAndTriggersReportAcrossSleep) {
  Stack s;
  auto* topLog = s.top->AddComponent<EventLog>();
  auto* groundLog = s.ground->AddComponent<EventLog>();
  s.tw.StepSeconds(4.0);
  ASSERT_TRUE(s.Asleep());
  EXPECT_EQ(topLog->calls, (std::vector<std::string>{"enter:Bottom"}));  // no exit for falling asleep
  EXPECT_EQ(groundLog->calls, (std::vector<std::string>{"enter:Bottom"}));

  // A trigger moved over the sleeping stack reports both ways and does not wake it.
  SceneObject* zone = s.Solid("Zone", Vec3(5, 1.5f, 0), Vec3(2));
  // Must be set before the next step, or the zone would enter the simulation as a solid box.
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneLog = zone->AddComponent<EventLog>();
  s.tw.Step(3);
  // Here the zone covers y 0.5 to 2.5 and so overlaps both crates.
  zone->transform().SetPosition(Vec3(0, 1.5f, 0));
  s.tw.Step(3);
  EXPECT_EQ(zoneLog->calls, (std::vector<std::string>{"tenter:Bottom", "tenter:Top"}));
  EXPECT_TRUE(s.Asleep());
  s.tw.StepSeconds(1.0);
  zone->transform().SetPosition(Vec3(5, 1.5f, 0));
  s.tw.Step(3);
  // Two enters plus one exit for each crate.
  EXPECT_EQ(zoneLog->calls.size(), 4u);
  EXPECT_EQ(topLog->calls, (std::vector<std::string>{"enter:Bottom", "tenter:Zone", "texit:Zone"}));

  // A trigger created around a sleeper reports too.
  SceneObject* around = s.Solid("Around", Vec3(0, 0.5f, 0), Vec3(3));
  around->GetComponent<BoxCollider>()->isTrigger = true;
  auto* aroundLog = around->AddComponent<EventLog>();
  s.tw.Step(3);
  // The box reaches down to y -1 and overlaps the ground too, yet no report for it is expected:
  // neither of those two has a Rigidbody.
  EXPECT_EQ(aroundLog->calls, (std::vector<std::string>{"tenter:Bottom", "tenter:Top"}));

  // Woken and lifted: the resting contact ends once.
  s.top->transform().SetPosition(Vec3(0, 4, 0));
  s.tw.Step(3);
  // Counts single entries because the log now also holds reports about the "Around" trigger.
  EXPECT_EQ(std::count(topLog->calls.begin(), topLog->calls.end(), "exit:Bottom"), 1);
  s.tw.StepSeconds(2.0);
  // From y 4 the crate drops 2.5 onto the bottom one in about 0.7 s, which gives the second enter
  // without another exit.
  EXPECT_EQ(std::count(topLog->calls.begin(), topLog->calls.end(), "enter:Bottom"), 2);
  EXPECT_EQ(std::count(topLog->calls.begin(), topLog->calls.end(), "exit:Bottom"), 1);
}

// Code run by a contact callback is code like any other: what it writes into a sleeper wakes it.
class PushOnLanding : public Component {
 public:
  // Null means the landing pushes nothing.
  Rigidbody* target = nullptr;
  void OnContactEnter(const Contact&) override {
    if (target) target->velocity = Vec3(0, 0, 2);
  }
};

TEST(SleepTest, AVelocityWrittenInAContactCallbackWakesASleeper) {
  Stack s;
  s.tw.StepSeconds(2.0);
  ASSERT_TRUE(s.Asleep());
  s.Solid("Pad", Vec3(40, -0.5f, 0), Vec3(2, 1, 2));
  SceneObject* faller = s.Crate("Faller", Vec3(40, 1, 0));
  // Set before any step, so the target is known when the first contact is reported.
  faller->AddComponent<PushOnLanding>()->target = s.topBody;
  s.tw.StepSeconds(1.0);
  EXPECT_FALSE(s.topBody->IsSleeping());
  // Being awake is not enough: the written velocity must also have moved the crate.
  EXPECT_GT(s.top->transform().Position().z, 0.01f);
}

// A sleeping pair's contact points are not read again each step: what decides whether they count
// without moving anything (a layer, the layer filter) must still end and restore the contact.
TEST(SleepTest, LayerChangesEndAndRestoreASleepingContact) {
  Stack s;
  Physics& physics = s.tw.world.GetSystem<Physics>();
  // Blocked while no object of the stack is on layer 7, so it changes nothing until the top crate
  // is moved there.
  physics.SetLayerCollision(0, 7, false);
  auto* topLog = s.top->AddComponent<EventLog>();
  s.tw.StepSeconds(4.0);
  ASSERT_TRUE(s.Asleep());
  ASSERT_EQ(topLog->calls, (std::vector<std::string>{"enter:Bottom"}));

  // The pair is now layers 0 and 7, which are filtered, so the contact ends although neither crate
  // moved.
  s.top->SetLayer(7);
  s.tw.Step(2);
  EXPECT_EQ(topLog->calls, (std::vector<std::string>{"enter:Bottom", "exit:Bottom"}));
  physics.SetLayerCollision(0, 7, true);
  s.tw.Step(2);
  EXPECT_EQ(topLog->calls, (std::vector<std::string>{"enter:Bottom", "exit:Bottom", "enter:Bottom"}));
  physics.SetLayerCollision(0, 7, false);
  s.tw.Step(2);
  // The fourth entry is the second exit; the full list is compared after the layer is put back.
  EXPECT_EQ(topLog->calls.size(), 4u);
  s.top->SetLayer(0);
  s.tw.Step(2);
  EXPECT_EQ(topLog->calls, (std::vector<std::string>{"enter:Bottom", "exit:Bottom", "enter:Bottom",
                                                     "exit:Bottom", "enter:Bottom"}));
  // The filter changes must alter the reports without waking either crate.
  EXPECT_TRUE(s.Asleep());
}

}  // namespace
