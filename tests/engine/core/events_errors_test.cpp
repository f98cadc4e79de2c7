/*
 * Exercises how errors raised in game code are contained, how events call and drop their handlers,
 * and where scene loads, systems, game time and posted work take effect within a frame. Small
 * components count or record their callbacks; the tests attach them to objects in the fixture's
 * world, run frames with Step and compare the counts and the captured log. Tests that provoke
 * logged errors call ExpectErrors first. The order of calls around Step matters, because scene
 * switches and posted work wait for a frame to carry them out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/core/event.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class Listener : public Component {
 public:
  int hits = 0;
  // Must be set before RemovesItself is raised, since the handler dereferences it unchecked.
  Event<int>* source = nullptr;
  // Adds the raised value, so with raises of 1 the total equals the number of calls.
  void OnHit(int n) { hits += n; }
  void RemovesItself(int) {
    ++hits;
    // Changes the subscription list while a raise is still walking it.
    source->Remove(this, &Listener::RemovesItself);
  }
};

class EventTest : public WorldTest {};

class Thrower : public Component {
 public:
  void OnHit(int) { throw NullReferenceError("no health bar"); }
};

TEST_F(EventTest, EachHandlerIsItsOwnErrorBoundaryAndNullSubscribersAreLogged) {
  ExpectErrors();
  auto* a = world().CreateObject("a")->AddComponent<Listener>();
  auto* t = world().CreateObject("t")->AddComponent<Thrower>();
  auto* b = world().CreateObject("b")->AddComponent<Listener>();
  Event<int> e;
  e.Add(a, &Listener::OnHit);
  e.Add(t, &Thrower::OnHit);
  e.Add(b, &Listener::OnHit);
  // The thrower is subscribed between a and b, so b's count shows whether the walk goes on past
  // the exception. The second raise shows that a failing handler stays subscribed: it throws
  // again, which makes two errors.
  EXPECT_NO_THROW(e.Raise(1));
  EXPECT_NO_THROW(e.Raise(1));
  EXPECT_EQ(a->hits, 2);
  EXPECT_EQ(b->hits, 2) << "subscribers after the failing one still hear it";
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no health bar (in an event handler of Thrower on 't')"));

  // The raise ended cleanly: removing compacts as usual and the event empties.
  e.Remove(a, &Listener::OnHit);
  e.Remove(t, &Thrower::OnHit);
  e.Remove(b, &Listener::OnHit);
  EXPECT_FALSE(e.HasHandlers());

  // Cleared so that the count below covers just the null subscriber: Add, Has and Remove are given
  // it once each, which makes three errors, and no handler is left behind.
  log.Clear();
  Listener* missing = nullptr;
  e.Add(missing, &Listener::OnHit);
  EXPECT_FALSE(e.Has(missing, &Listener::OnHit));
  e.Remove(missing, &Listener::OnHit);
  EXPECT_FALSE(e.HasHandlers());
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "missing subscriber"));
}

TEST_F(EventTest, DuplicatesAllowedRemoveTakesOneOccurrence) {
  auto* l = world().CreateObject("l")->AddComponent<Listener>();
  Event<int> e;
  e.Add(l, &Listener::OnHit);
  e.Add(l, &Listener::OnHit);
  e.Raise(1);
  EXPECT_EQ(l->hits, 2);
  // One of two equal subscriptions goes, so the next raise adds 1 instead of 2 and the total ends
  // at 3.
  e.Remove(l, &Listener::OnHit);
  EXPECT_TRUE(e.Has(l, &Listener::OnHit));
  e.Raise(1);
  EXPECT_EQ(l->hits, 3);
  e.Remove(l, &Listener::OnHit);
  EXPECT_FALSE(e.HasHandlers());
}

class Speaker : public Component {
 public:
  // Shared by the speakers of a test, so it records the order of calls across objects. The test
  // owns it and must set it before raising.
  std::vector<std::string>* said = nullptr;
  void Say() { said->push_back(gameObject().Name()); }
};

TEST_F(EventTest, RemoveTakesTheLastAddedOccurrence) {
  std::vector<std::string> said;
  auto* a = world().CreateObject("a")->AddComponent<Speaker>();
  auto* b = world().CreateObject("b")->AddComponent<Speaker>();
  a->said = b->said = &said;
  Event<> e;
  e.Add(a, &Speaker::Say);
  e.Add(b, &Speaker::Say);
  e.Add(a, &Speaker::Say);
  // The subscriptions are a, b, a. Taking the last a leaves a, b, while taking the first would
  // leave b, a, so the order of the names tells the two apart.
  e.Remove(a, &Speaker::Say);
  e.Raise();
  EXPECT_EQ(said, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventTest, RaiseWalksASnapshotAndSkipsDestroyedSubscribers) {
  auto* a = world().CreateObject("a")->AddComponent<Listener>();
  auto* b = world().CreateObject("b")->AddComponent<Listener>();
  Event<int> e;
  a->source = &e;
  e.Add(a, &Listener::RemovesItself);
  e.Add(b, &Listener::OnHit);
  int plain = 0;
  // Just its address is used, as the subscriber for handlers that belong to no component.
  static int token;
  e.Add(&token, [&](int) {
    ++plain;
    e.Add(&token, [&](int) { ++plain; });  // added during the raise: not called this time
  });
  // Here a drops itself and the lambda adds another handler, both in the middle of the walk; b
  // must still be called, and the new handler must not be.
  e.Raise(1);
  EXPECT_EQ(a->hits, 1);
  EXPECT_EQ(b->hits, 1);
  EXPECT_EQ(plain, 1);
  world().Destroy(&b->gameObject());  // outside a frame: torn down at once
  // The first raise left the outer lambda and one inner one. Both run now, taking plain from 1 to
  // 3, and the inner one added by this raise waits again.
  e.Raise(1);
  EXPECT_EQ(a->hits, 1);
  EXPECT_EQ(plain, 3);
}

class Faulty : public Component {
 public:
  Ref<SceneObject> missing;
  int updates = 0;
  void OnUpdate() override {
    // Counted before the line that raises, so it shows the update was entered even though it never
    // completes.
    ++updates;
    missing->SetActive(true);  // none: raises
  }
};

class Healthy : public Component {
 public:
  int updates = 0;
  void OnUpdate() override { ++updates; }
};

TEST_F(EventTest, ReachingThroughNoneIsLoggedWithTypeAndObjectAndTheFrameGoesOn) {
  ExpectErrors();
  auto* f = world().CreateObject("broken")->AddComponent<Faulty>();
  auto* h = world().CreateObject("fine")->AddComponent<Healthy>();
  // Two frames, to show that a component which failed once is still updated in the next frame.
  Step(2);
  EXPECT_EQ(f->updates, 2);
  EXPECT_EQ(h->updates, 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Faulty on 'broken'"));
}

// Game code that relies on a look-up: nothing after a failed one runs, the frame goes on.
class Relier : public Component {
 public:
  // Must be set before the first frame, since calling an empty std::function throws.
  std::function<void(Relier&)> lookUp;
  int reachedPast = 0;
  void OnUpdate() override {
    lookUp(*this);
    ++reachedPast;
  }
};

TEST_F(EventTest, LookUpsThatFindNothingRaiseTheLoggedNullReferenceError) {
  ExpectErrors();
  struct Case {
    const char* name;
    std::function<void(Relier&)> lookUp;
    const char* logged;
  };
  const Case cases[] = {
      {"component", [](Relier& r) { r.gameObject().RequireComponent<Healthy>(); },
       "'component' has no Healthy"},
      {"found", [](Relier& r) { Require(r.world().FindFirstActive<Healthy>(), "the healthy one"); },
       "the healthy one is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    SceneObject* o = world().CreateObject(c.name);
    auto* r = o->AddComponent<Relier>();
    r->lookUp = c.lookUp;
    Step();
    EXPECT_EQ(r->reachedPast, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Relier on '") + c.name + "'"));
    // One component serves both cases: it sits on the object that RequireComponent asks and is
    // also found by the search through the world.
    auto* h = o->AddComponent<Healthy>();  // now there is one
    Step();
    EXPECT_EQ(r->reachedPast, 1);
    EXPECT_EQ(h->updates, 1);
    // Without this, the Healthy of the first case would satisfy the world-wide look-up of the
    // second, and its failure could not be seen.
    world().Destroy(o);
    Step();
  }
}

// Systems made on first use from inside a pass over the systems (a first sound played from a
// tween's completion) must not pull the list out from under the pass.
template <int N>
class LateSystem final : public System {
 public:
  // GetSystem is given no arguments, so the system has to be constructible from the world alone,
  // even where it makes no use of it.
  explicit LateSystem(World&) {}
  void AfterUpdates() override { ++ran; }
  int ran = 0;
};
class SpawningSystem final : public System {
 public:
  explicit SpawningSystem(World& w) : world(w) {}
  // The indices 0 to 23 name 24 different types, so the first pass asks for 24 new systems while
  // the systems are being walked.
  void AfterUpdates() override { Spawn(std::make_integer_sequence<int, 24>{}); }
  template <int... N>
  void Spawn(std::integer_sequence<int, N...>) {
    (world.GetSystem<LateSystem<N>>(), ...);
  }
  World& world;
};

TEST_F(EventTest, SystemsCreatedDuringAPassJoinItSafely) {
  // Asking for the system creates it, which is enough to have it take part in the passes that
  // follow.
  world().GetSystem<SpawningSystem>();
  Step();
  EXPECT_EQ(world().FindSystem<LateSystem<0>>()->ran, 1) << "joins the rest of the pass it was made in";
  Step();
  // Even the last one made ran twice: once in the rest of the pass that created it and once in the
  // second.
  EXPECT_EQ(world().FindSystem<LateSystem<23>>()->ran, 2);
}

TEST_F(EventTest, TimeScaleZeroStillRunsUpdatesWithZeroFrameTime) {
  class Sampler : public Component {
   public:
    std::vector<float> dts;
    int steps = 0;
    void OnUpdate() override { dts.push_back(Time::DeltaTime()); }
    void OnPhysicsStep() override { ++steps; }
  };
  auto* s = world().CreateObject("s")->AddComponent<Sampler>();
  // The scale is static state, not part of this world, so it has to be put back to 1 before the
  // later measurements.
  Time::SetTimeScale(0);
  Step(3);
  EXPECT_EQ(s->dts, (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(s->steps, 0) << "no physics steps at time scale 0";
  Time::SetTimeScale(1);
  StepSeconds(1.0);
  // One second of game time holds 50 steps of 0.02 s, with one step of slack for where the span
  // begins and ends.
  EXPECT_NEAR(s->steps, 50, 1);
  // A long real frame counts at most a third of a second of game time.
  tw.clock.Advance(5.0);
  world().RunFrame();
  EXPECT_FLOAT_EQ(s->dts.back(), 1.0f / 3.0f);
}

class Keeper : public Component {};

TEST_F(EventTest, SceneLoadsHappenAtFrameEndAndKeptObjectsSurvive) {
  // A Ref turns false once its object is destroyed, so it can still be asked after the scene is
  // gone, where a raw pointer would dangle.
  Ref<SceneObject> kept, dropped;
  world().RegisterScene(0, "a", [&](World& w) {
    kept = w.CreateObject("kept");
    kept->AddComponent<Keeper>();
    dropped = w.CreateObject("dropped");
    return true;
  });
  world().RegisterScene(1, "b", [](World& w) {
    w.CreateObject("new");
    return true;
  });
  ASSERT_TRUE(world().LoadSceneNow(0));
  world().KeepAcrossLoads(kept.Get());
  auto op = world().LoadSceneAsync(1);
  // Holds the switch back: progress stays at 0.9 and the old scene lives on, here through ten
  // frames, until this is set to true.
  op->allowSceneActivation = false;
  Step(10);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_TRUE(dropped);
  op->allowSceneActivation = true;
  // One frame is enough to finish the held load. It takes the old scene's dropped object away,
  // while the kept one is still found through its component.
  Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_FALSE(dropped);
  EXPECT_TRUE(kept);
  EXPECT_NE(world().FindObject("new"), nullptr);
  EXPECT_NE(world().FindFirstActive<Keeper>(), nullptr);
  EXPECT_EQ(world().ActiveScene().BuildIndex(), 1);
}

// Asks for a scene from inside its own code and goes on using itself afterwards.
class Chooser : public Component {
 public:
  bool finished = false;
  bool onUpdate = false;
  void Choose() {
    world().LoadScene(1);
    finished = true;  // the caller's object is still alive here
  }
  void OnUpdate() override {
    if (onUpdate) Choose();
  }
  void OnLateUpdate() override {
    if (finished) ++lateAfterChoosing;
  }
  // Static, so it can be read after the scene switch has destroyed the component that counted.
  static inline int lateAfterChoosing = 0;
  template <class B>
  static void Describe(B& b) {
    // Registers the method under the text that the button's click entry uses to name it.
    b.Operation("Choose", &Chooser::Choose);
  }
};

TEST_F(EventTest, ASynchronousLoadFromGameCodeWaitsForTheCallerToFinish) {
  Ref<Chooser> chooser;
  world().RegisterScene(0, "menu", [&](World& w) {
    chooser = w.CreateObject("chooser")->AddComponent<Chooser>();
    return true;
  });
  world().RegisterScene(1, "play", [](World& w) {
    w.CreateObject("new");
    return true;
  });
  ASSERT_TRUE(world().LoadSceneNow(0));

  // A click handled between frames: the switch happens before the next frame, not inside the click.
  auto* button = world().CreateObject("button")->AddComponent<Button>();
  button->onClick.push_back({chooser.Get(), "Choose", 0});
  button->Click();
  ASSERT_TRUE(chooser);
  EXPECT_TRUE(chooser->finished);
  EXPECT_EQ(world().ActiveScene().BuildIndex(), 0);
  Step();
  EXPECT_FALSE(chooser);
  EXPECT_EQ(world().ActiveScene().BuildIndex(), 1);

  // From an update: the rest of the frame still runs on the old scene; the switch is at its end.
  ASSERT_TRUE(world().LoadSceneNow(0));
  // Loading scene 0 again ran its builder, which pointed chooser at a new component, so the flag
  // has to be set on that one.
  chooser->onUpdate = true;
  Chooser::lateAfterChoosing = 0;
  Step();
  // Exactly one late update after choosing: the old scene finished its frame but did not get
  // another.
  EXPECT_EQ(Chooser::lateAfterChoosing, 1);
  EXPECT_FALSE(chooser);
  EXPECT_NE(world().FindObject("new"), nullptr);

  // Unknown scenes are an error that changes nothing; an unknown asynchronous load is done at once.
  ExpectErrors();
  world().LoadScene(7);
  auto op = world().LoadSceneAsync(8);
  EXPECT_TRUE(op->isDone);
  Step();
  EXPECT_EQ(world().ActiveScene().BuildIndex(), 1);
  EXPECT_NE(world().FindObject("new"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "build index 7"));
}

TEST_F(EventTest, ASceneWithErrorsDoesNotStart) {
  ExpectErrors();
  // An object already exists when the builder reports failure, and the look-up below checks that
  // it does not stay behind.
  world().RegisterScene(0, "bad", [](World& w) {
    w.CreateObject("half")->AddComponent<Keeper>();
    return false;
  });
  EXPECT_FALSE(world().LoadSceneNow(0));
  EXPECT_EQ(world().FindFirstActive<Keeper>(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "does not start"));
}

TEST_F(EventTest, PostedWorkRunsOnALaterFrameInOrder) {
  std::vector<int> got;
  // Posting just queues the work. The callables hold got by reference, so it has to outlive the
  // frame that runs them.
  world().Post([&] { got.push_back(1); });
  world().Post([&] { got.push_back(2); });
  EXPECT_TRUE(got.empty());
  Step();
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
}

}  // namespace
