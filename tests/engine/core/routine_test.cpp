/*
 * Checks when coroutine routines run, resume and end by having them append words to the trace of
 * the Host that runs them. A test starts a routine, moves the world on with Step or StepSeconds,
 * then compares the trace. Since the trace is ordered, it shows where in a frame a resume fell as
 * well as whether it happened. The code up to the first co_await runs inside StartRoutine, so
 * entries can appear before the first step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class Host : public Component {
 public:
  std::vector<std::string> trace;
  int stepsBeforeKill = -1;
  void Ping() { trace.push_back("ping"); }
  template <class B>
  static void Describe(B& b) {
    // Invoke finds its target by this string, so "Ping" works in the delayed-call test, while
    // "Nope", which is not described here, logs an error.
    b.Operation("Ping", &Host::Ping);
  }
};

Routine WaitsGame(Host* h, float s) {
  h->trace.push_back("begin");
  co_await WaitGameSeconds(s);
  h->trace.push_back("game");
}

Routine WaitsReal(Host* h, float s) {
  co_await WaitRealSeconds(s);
  h->trace.push_back("real");
}

// Never finishes by itself, so it ends only when it is stopped or its object is deactivated or
// destroyed. One tick comes from the start itself, so n steps leave n + 1 ticks.
Routine Counts(Host* h) {
  for (;;) {
    h->trace.push_back("tick");
    co_await NextFrame();
  }
}

Routine DeactivatesItself(Host* h) {
  h->trace.push_back("before");
  // This ends the routine while its own body is still executing, so the coroutine frame must stay
  // valid until the co_await below is reached.
  h->gameObject().SetActive(false);
  co_await NextFrame();
  h->trace.push_back("after");  // never reached
}

Routine Child(Host* h, bool suspend) {
  h->trace.push_back("child");
  if (suspend) co_await NextFrame();
  h->trace.push_back("child-end");
}

// The child's flag decides whether the parent gets through in one go or has to wait a frame along
// with it.
Routine Parent(Host* h, bool suspend) {
  co_await RunChild(Child(h, suspend));
  h->trace.push_back("parent-end");
}

// The shape that double-destroys the string temporary under g++ 12: a braced awaiter with a string
// member inside co_await. It must run clean (ASan watches) with the compiler the build uses.
struct NamedWait {
  std::string name;
  float seconds;
};
// Only the seconds go into the awaiter; the string is there to give the co_await expression a
// heap-owning object to destroy.
detail::WaitAwaiter Wait(NamedWait w) {
  return WaitGameSeconds(w.seconds);
}
Routine BracedTemporary(Host* h) {
  co_await Wait(NamedWait{std::string("a string long enough to live on the heap, not inline"), 0.1f});
  h->trace.push_back("done");
}

class RoutineTest : public WorldTest {
 protected:
  Host* NewHost() { return world().CreateObject("host")->AddComponent<Host>(); }
};

TEST_F(RoutineTest, FirstSegmentRunsInsideStartThenGameWaitFollowsTimeScale) {
  Host* h = NewHost();
  h->StartRoutine(WaitsGame(h, 0.5f));
  EXPECT_EQ(h->trace, std::vector<std::string>{"begin"});
  Time::SetTimeScale(0);
  // No game time passes here, so the full 0.5 is still to wait. After the scale returns to 1, 0.45
  // falls short and a further 0.1 makes 0.55, which is enough.
  StepSeconds(2.0);
  EXPECT_EQ(h->trace.size(), 1u) << "game waits are frozen at time scale 0";
  Time::SetTimeScale(1);
  StepSeconds(0.45);
  EXPECT_EQ(h->trace.size(), 1u);
  StepSeconds(0.1);
  EXPECT_EQ(h->trace.back(), "game");
}

TEST_F(RoutineTest, RealWaitPassesAtTimeScaleZero) {
  Host* h = NewHost();
  Time::SetTimeScale(0);
  h->StartRoutine(WaitsReal(h, 0.25f));
  StepSeconds(0.2);
  EXPECT_TRUE(h->trace.empty());
  StepSeconds(0.1);
  EXPECT_EQ(h->trace, std::vector<std::string>{"real"});
}

TEST_F(RoutineTest, StopOneStopAllAndHandlesStaySafe) {
  Host* h = NewHost();
  RoutineHandle a = h->StartRoutine(Counts(h));
  RoutineHandle b = h->StartRoutine(WaitsReal(h, 100));
  EXPECT_TRUE(a.Running());
  Step(2);
  // One tick from the start plus one for each of the two steps.
  EXPECT_EQ(h->trace.size(), 3u);
  h->StopRoutine(a);
  EXPECT_TRUE(a.IsNone());
  Step(2);
  EXPECT_EQ(h->trace.size(), 3u);
  EXPECT_TRUE(b.Running());
  h->StopAllRoutines();
  EXPECT_FALSE(b.Running());
  h->StopRoutine(b);  // stopping an ended routine is harmless
}

TEST_F(RoutineTest, DeactivationEndsRoutinesEvenFromInsideTheirOwnStep) {
  Host* h = NewHost();
  RoutineHandle r = h->StartRoutine(DeactivatesItself(h));
  // A routine that was still alive would add "after" on the first of these steps.
  Step(3);
  EXPECT_EQ(h->trace, std::vector<std::string>{"before"});
  EXPECT_FALSE(r.Running());
  h->gameObject().SetActive(true);
  Step(2);
  EXPECT_EQ(h->trace, std::vector<std::string>{"before"}) << "not restarted on reactivation";
}

// Marks the frame's phases in its trace so waits can be placed against them.
class Phases : public Component {
 public:
  std::vector<std::string>* trace = nullptr;
  void OnUpdate() override { trace->push_back("update"); }
  void OnLateUpdate() override { trace->push_back("late"); }
};

Routine EndOfFrameOnce(Host* h) {
  co_await EndOfFrame();
  h->trace.push_back("end-of-frame");
}

// The flag is read through a pointer at each check, so the test can change it between frames; it
// has to outlive the routine.
Routine UntilFlag(Host* h, const bool* flag) {
  std::function<bool()> ready = [flag] { return *flag; };
  co_await WaitUntil(ready);
  h->trace.push_back("until");
}

TEST_F(RoutineTest, EachWaitResumesAtItsPointOfTheFrame) {
  Host* h = NewHost();
  // Phases writes to the host's own trace, so frame phases and routine entries fall into a single
  // order.
  h->gameObject().AddComponent<Phases>()->trace = &h->trace;
  Step();
  h->trace.clear();

  // End of frame: after the late updates of the frame it was started in (here between frames, so
  // the next one).
  h->StartRoutine(EndOfFrameOnce(h));
  Step();
  EXPECT_EQ(h->trace, (std::vector<std::string>{"update", "late", "end-of-frame"}));

  // Next frame keeps resuming at time scale 0.
  h->trace.clear();
  Time::SetTimeScale(0);
  h->StartRoutine(Counts(h));
  Step(2);
  // The first tick is from StartRoutine; after that a NextFrame wait resumes between update and
  // late in both frames.
  EXPECT_EQ(h->trace, (std::vector<std::string>{"tick", "update", "tick", "late", "update", "tick", "late"}));
  h->StopAllRoutines();
  Time::SetTimeScale(1);

  // Until a predicate: the first frame it holds.
  h->trace.clear();
  bool flag = false;
  h->StartRoutine(UntilFlag(h, &flag));
  Step(2);
  EXPECT_EQ(std::count(h->trace.begin(), h->trace.end(), "until"), 0);
  flag = true;
  Step();
  // With "late" last and "until" present once, the predicate was checked before the late updates
  // of that frame.
  EXPECT_EQ(h->trace.back(), "late");
  EXPECT_EQ(std::count(h->trace.begin(), h->trace.end(), "until"), 1);
}

// The name is taken by value so that the coroutine frame keeps its own copy; a reference to the
// caller's temporary would dangle after the first suspension.
Routine EveryEndOfFrame(Host* h, std::string name) {
  for (;;) {
    co_await EndOfFrame();
    h->trace.push_back(name);
  }
}

Routine EndOfFrameThenStartsAnother(Host* h) {
  co_await EndOfFrame();
  h->trace.push_back("first");
  h->StartRoutine(EndOfFrameOnce(h));  // waits for the next frame's end
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeOncePerFrameInCreationOrder) {
  Host* h = NewHost();
  RoutineHandle a = h->StartRoutine(EveryEndOfFrame(h, "a"));
  h->StartRoutine(EndOfFrameThenStartsAnother(h));
  RoutineHandle b = h->StartRoutine(EveryEndOfFrame(h, "b"));
  Step();
  EXPECT_EQ(h->trace, (std::vector<std::string>{"a", "first", "b"}));
  h->trace.clear();
  h->StopRoutine(a);  // while it waits: never resumed again
  Step();
  EXPECT_EQ(h->trace, (std::vector<std::string>{"b", "end-of-frame"}));  // b is the older
  h->trace.clear();
  // Turning the object off ends b and the waits left on it, and turning it on again brings none
  // back, so the count below is zero.
  h->gameObject().SetActive(false);
  h->gameObject().SetActive(true);
  Step(2);
  EXPECT_TRUE(h->trace.empty());
  EXPECT_FALSE(b.Running());
  EXPECT_EQ(world().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesAndDestroyEndsThem) {
  Host* h = NewHost();
  RoutineHandle r = h->StartRoutine(Counts(h));
  h->SetEnabled(false);
  Step(2);
  EXPECT_EQ(h->trace.size(), 3u) << "only deactivating the object stops routines";
  EXPECT_TRUE(r.Running());
  world().Destroy(&h->gameObject());
  Step(2);
  // Only the handle is asked after the destroy, because h may no longer point at a live component.
  EXPECT_FALSE(r.Running());
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectWarnsAndDoesNothing) {
  Host* h = NewHost();
  h->gameObject().SetActive(false);
  RoutineHandle r = h->StartRoutine(Counts(h));
  EXPECT_TRUE(r.IsNone());
  // Not even the first tick is there: calling Counts only creates the routine, and the refused
  // start never enters its body.
  EXPECT_TRUE(h->trace.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, ChildThatFinishesWithoutSuspendingLetsTheParentGoOnDirectly) {
  Host* h = NewHost();
  h->StartRoutine(Parent(h, false));
  // No step was needed, so child and parent both ran to the end inside StartRoutine.
  EXPECT_EQ(h->trace, (std::vector<std::string>{"child", "child-end", "parent-end"}));

  Host* g = NewHost();
  g->StartRoutine(Parent(g, true));
  EXPECT_EQ(g->trace, std::vector<std::string>{"child"});
  // A single step is enough for both, as the parent goes on in the same frame in which its child
  // ends.
  Step();
  EXPECT_EQ(g->trace, (std::vector<std::string>{"child", "child-end", "parent-end"}));
}

TEST_F(RoutineTest, BracedTemporaryWithStringInsideAwaitRunsClean) {
  Host* h = NewHost();
  h->StartRoutine(BracedTemporary(h));
  StepSeconds(0.2);
  EXPECT_EQ(h->trace, std::vector<std::string>{"done"});
}

TEST_F(RoutineTest, NamedDelayedCallsFireInGameTimeAndCancelByName) {
  Host* h = NewHost();
  h->Invoke("Ping", 0.5f);
  // Two calls under one name are pending together. At 0.6 only the first has fired; the cancel
  // removes the second, so passing 1.0 adds nothing.
  h->Invoke("Ping", 1.0f);
  EXPECT_TRUE(h->IsInvoking("Ping"));
  StepSeconds(0.6);
  EXPECT_EQ(h->trace.size(), 1u);
  h->CancelInvoke("Ping");
  StepSeconds(1.0);
  EXPECT_EQ(h->trace.size(), 1u);
  EXPECT_FALSE(h->IsInvoking("Ping"));
}

TEST_F(RoutineTest, UnknownDelayedCallIsAnError) {
  // Comes first because the Invoke below logs an error on purpose.
  ExpectErrors();
  Host* h = NewHost();
  h->Invoke("Nope", 0.1f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Nope"));
}

}  // namespace
