/*
 * Checks the order in which components wake, enable, start, update, disable and are destroyed, and
 * how copies, scene loads, unloads and look-ups depend on it. Many tests put probes on objects;
 * these write their label and the callback's name to one recorder, reached through a global
 * pointer that the fixture sets before each test and clears after the world's teardown. A test
 * then changes the hierarchy, runs frames or loads scenes, and compares the recorded list,
 * clearing it between phases so that an expectation covers a single phase.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "test_world.h"

using namespace engine;
using testing_support::Recorder;
using testing_support::WorldTest;

namespace {

// The recorder of the running test. Probes write through it unchecked, so it has to be set for as
// long as one of them can receive a callback.
Recorder* gRec = nullptr;

class Probe : public Component {
 public:
  std::string label = "probe";
  Ref<SceneObject> other;
  void OnWake() override { gRec->Add(label, "Wake"); }
  void OnEnable() override { gRec->Add(label, "Enable"); }
  void OnStart() override { gRec->Add(label, "Start"); }
  void OnUpdate() override { gRec->Add(label, "Update"); }
  void OnDisable() override { gRec->Add(label, "Disable"); }
  void OnDestroy() override { gRec->Add(label, "Destroy"); }
  template <class B>
  static void Describe(B& b) {
    // Makes both fields known to the engine. The Instantiate test depends on other being carried
    // into the copy and remapped there.
    b.Field("label", &Probe::label).Field("other", &Probe::other);
  }
};

class Early : public Probe {
 public:
  // Lower orders go first, so this wakes ahead of a plain Probe, which sets no order of its own.
  static constexpr int kExecutionOrder = -100;
};

class Idle : public Component {};

class LifecycleTest : public WorldTest {
 protected:
  void SetUp() override { gRec = &rec; }
  void TearDown() override {
    // The base goes first, because probes that are still alive may record their last callbacks
    // while the world is taken down, and they need gRec for that.
    WorldTest::TearDown();
    gRec = nullptr;
  }
  // On an active object Wake and Enable fire inside AddComponent, before the label is assigned,
  // and are recorded under the default label. Use an inactive object when those two calls must
  // carry the given one.
  Probe* AddProbe(SceneObject* o, const std::string& label) {
    auto* p = o->AddComponent<Probe>();
    p->label = label;
    return p;
  }
  Recorder rec;
};

TEST_F(LifecycleTest, ActivationIsSynchronousParentBeforeChildren) {
  SceneObject* root = world().CreateObject("root");
  root->SetActive(false);
  SceneObject* child = world().CreateObject("child", root);
  // Labels are set after AddComponent, so give them before activation via the inactive root.
  AddProbe(root, "r");
  AddProbe(child, "c");
  EXPECT_TRUE(rec.calls.empty());
  root->SetActive(true);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"r:Wake", "r:Enable", "c:Wake", "c:Enable"}));
  rec.calls.clear();
  Step();
  // Both starts come before the first update of either object; the frame does not finish one
  // object before going on to the next.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"r:Start", "c:Start", "r:Update", "c:Update"}));
  rec.calls.clear();
  root->SetActive(false);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"r:Disable", "c:Disable"}));
  // The child is off because its parent is, while its own flag stays set, so switching the root on
  // again would bring it back.
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  SceneObject* o = world().CreateObject("o");
  o->SetActive(false);
  Probe* p = AddProbe(o, "p");
  o->SetActive(true);
  Ref<Probe> ref(p);
  Step();
  rec.calls.clear();

  class Killer : public Component {
   public:
    Ref<SceneObject> victim;
    bool sawAlive = false;
    void OnUpdate() override {
      world().Destroy(victim.Get());
      sawAlive = static_cast<bool>(victim);  // still usable until the frame ends
    }
  };
  SceneObject* k = world().CreateObject("k");
  auto* killer = k->AddComponent<Killer>();
  killer->victim = o;
  Step();  // killer starts this frame and updates
  EXPECT_TRUE(killer->sawAlive);
  // The destroy asked for during the update has been carried out by the time the frame returns,
  // with Disable and Destroy called on the way.
  EXPECT_FALSE(ref);
  EXPECT_TRUE(rec.Has("p:Disable"));
  EXPECT_TRUE(rec.Has("p:Destroy"));
}

TEST_F(LifecycleTest, InstantiateRemapsInternalReferencesAndKeepsOuterOnes) {
  SceneObject* outside = world().CreateObject("outside");
  SceneObject* tmpl = world().CreateTemplate("enemy");
  SceneObject* head = world().CreateObject("head", tmpl);
  auto* p = tmpl->AddComponent<Probe>();
  // One reference points inside the template and the other, set below, points outside. The copy
  // has to follow the first to its own head and leave the second as it is.
  p->other = head;
  auto* q = head->AddComponent<Probe>();
  q->other = outside;
  EXPECT_TRUE(rec.calls.empty()) << "templates never wake";

  SceneObject* copy = world().Instantiate(*tmpl);
  ASSERT_NE(copy, nullptr);
  auto* cp = copy->GetComponent<Probe>();
  SceneObject* copyHead = copy->FindChild("head");
  ASSERT_NE(copyHead, nullptr);
  EXPECT_EQ(cp->other.Get(), copyHead);
  EXPECT_EQ(copyHead->GetComponent<Probe>()->other.Get(), outside);
  EXPECT_EQ(rec.calls.size(), 4u);  // wake+enable for both, inside the call
}

TEST_F(LifecycleTest, SceneLoadCreatesAllBeforeWakingInExecutionOrder) {
  Probe* found = nullptr;
  world().RegisterScene(0, "test", [&](World& w) {
    SceneObject* a = w.CreateObject("a");
    a->AddComponent<Probe>()->label = "late";
    // Created second but woken first, since the execution order of -100 outranks the order of
    // creation.
    SceneObject* b = w.CreateObject("b");
    b->AddComponent<Early>()->label = "early";
    found = w.FindFirstActive<Early>();  // look-ups work before wake
    return true;
  });
  ASSERT_TRUE(world().LoadSceneNow(0));
  EXPECT_NE(found, nullptr);
  ASSERT_GE(rec.calls.size(), 2u);
  EXPECT_EQ(rec.calls[0], "early:Wake");
  EXPECT_EQ(rec.calls[2], "late:Wake");
}

TEST_F(LifecycleTest, ReparentingWhileASceneIsBuiltWakesNothingEarly) {
  world().RegisterScene(0, "test", [&](World& w) {
    SceneObject* hidden = w.CreateObject("hidden");
    hidden->SetActive(false);
    SceneObject* moved = w.CreateObject("moved", hidden);
    AddProbe(moved, "moved");
    // Moving from a hidden parent to a shown one makes the object active, which outside a scene
    // build would wake it at once. Here the wake has to wait until the builder has returned.
    moved->SetParent(w.CreateObject("shown"));
    EXPECT_TRUE(rec.calls.empty()) << "woke while the scene was still being built";
    return true;
  });
  ASSERT_TRUE(world().LoadSceneNow(0));
  EXPECT_TRUE(rec.Has("moved:Wake"));
  EXPECT_TRUE(rec.Has("moved:Enable"));
}

TEST_F(LifecycleTest, IdleComponentsAreNotOnTheUpdateList) {
  // The flag follows from whether a type has its own or an inherited OnUpdate: Idle has none,
  // while Early counts through the one it inherits from Probe.
  EXPECT_FALSE(ComponentTypeOf<Idle>().hasUpdate);
  EXPECT_TRUE(ComponentTypeOf<Probe>().hasUpdate);
  EXPECT_TRUE(ComponentTypeOf<Early>().hasUpdate);
  EXPECT_EQ(ComponentTypeOf<Early>().executionOrder, -100);
  EXPECT_EQ(ComponentTypeOf<Probe>().name, "Probe");
}

}  // namespace

namespace {

class SelfDestructs : public Component {
 public:
  // Static, because the component is gone by the time the test reads the count.
  static inline int destroyed = 0;
  // Asks for the destroy while the scene load is still waking this very component, so the object
  // has to stay valid until the call has returned.
  void OnWake() override { world().Destroy(&gameObject()); }
  void OnDestroy() override { ++destroyed; }
};

TEST_F(LifecycleTest, DestroyingFromInsideItsOwnWakeWorks) {
  // Static state outlives a test, so a repeated run in the same process has to start from zero.
  SelfDestructs::destroyed = 0;
  world().RegisterScene(0, "s", [](World& w) {
    w.CreateObject("dup")->AddComponent<SelfDestructs>();
    return true;
  });
  ASSERT_TRUE(world().LoadSceneNow(0));
  Step();
  EXPECT_EQ(SelfDestructs::destroyed, 1);
  EXPECT_EQ(world().FindObject("dup"), nullptr);
}

class StepOrder : public Component {
 public:
  std::vector<std::string> seen;
  void OnStart() override { seen.push_back("start"); }
  void OnPhysicsStep() override { seen.push_back("step"); }
  void OnPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
  void OnQuit() override { seen.push_back("quit"); }
};

TEST_F(LifecycleTest, StartRunsBeforeTheFirstPhysicsStepAndAppEventsReachEveryone) {
  auto* s = world().CreateObject("s")->AddComponent<StepOrder>();
  Step();
  ASSERT_FALSE(s->seen.empty());
  EXPECT_EQ(s->seen.front(), "start");
  world().SendPause(true);
  world().SendPause(false);
  // The frame has already recorded its own entries, so the two pause events are looked for at the
  // end of the list.
  EXPECT_EQ(s->seen[s->seen.size() - 2], "pause");
  EXPECT_EQ(s->seen.back(), "resume");
  world().Quit();
}

TEST_F(LifecycleTest, LookUpsSkipInactiveAndSearchAncestorsAndChildren) {
  SceneObject* root = world().CreateObject("root");
  SceneObject* mid = world().CreateObject("mid", root);
  SceneObject* leaf = world().CreateObject("leaf", mid);
  auto* a = AddProbe(root, "a");
  auto* b = AddProbe(leaf, "b");
  // The search begins at the object itself: leaf finds its own b, whereas mid carries no probe and
  // goes up to a.
  EXPECT_EQ(leaf->GetComponentInParent<Probe>(), b);
  EXPECT_EQ(mid->GetComponentInParent<Probe>(), a);
  EXPECT_EQ(mid->GetComponentInChildren<Probe>(), b);
  EXPECT_EQ(world().FindAllActive<Probe>().size(), 2u);
  // Switching off mid also takes leaf and its probe b out of the look-ups for active components.
  mid->SetActive(false);
  EXPECT_EQ(world().FindAllActive<Probe>(), std::vector<Probe*>{a});
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), a);
  // Passing true includes inactive objects, so b is found even though mid and leaf are both off.
  EXPECT_EQ(mid->GetComponentInChildren<Probe>(true), b);
  EXPECT_EQ(world().FindFirstActive<Early>(), nullptr);
  // Type answers are kept per concrete type: a subclass counts as its base, other types do not.
  auto* early = root->AddComponent<Early>();
  auto* idle = root->AddComponent<Idle>();
  // Early derives from Probe, so a search for Probe returns it too, while Idle stays out.
  EXPECT_EQ(world().FindAllActive<Probe>(), (std::vector<Probe*>{a, early}));
  EXPECT_EQ(world().FindFirstActive<Early>(), early);
  EXPECT_EQ(world().FindAllActive<Idle>(), std::vector<Idle*>{idle});
  EXPECT_EQ(world().FindAllActive<Early>(), std::vector<Early*>{early});
}

TEST_F(LifecycleTest, AddingAComponentToAnActiveObjectWakesItInsideTheCall) {
  SceneObject* o = world().CreateObject("o");
  rec.calls.clear();
  o->AddComponent<Probe>();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"probe:Wake", "probe:Enable"}));
  auto* p = o->GetComponent<Probe>();
  p->SetEnabled(false);
  EXPECT_TRUE(rec.Has("probe:Disable"));
  rec.calls.clear();
  Step();
  EXPECT_FALSE(rec.Has("probe:Start")) << "a disabled component does not start";
  // The start was put off, not lost: it comes with the first frame after the component is enabled.
  p->SetEnabled(true);
  Step();
  EXPECT_TRUE(rec.Has("probe:Start"));
}

}  // namespace

namespace {

class WhereAmI : public Component {
 public:
  // Differs from the position used in the test, so a wake that never ran cannot pass for a correct
  // one.
  Vec3 atWake{-1};
  void OnWake() override { atWake = transform().Position(); }
};

TEST_F(LifecycleTest, APlacedCopyWakesWhereItWasPutAndTheOriginalIsUntouched) {
  SceneObject* tmpl = world().CreateTemplate("shell");
  tmpl->AddComponent<WhereAmI>();
  SceneObject* copy = world().Instantiate(*tmpl, Vec3(3, 4, 5), math::Identity());
  // The position is read inside OnWake, so this holds only if the copy is placed before it wakes;
  // placing it afterwards would record the template's position.
  EXPECT_EQ(copy->GetComponent<WhereAmI>()->atWake, Vec3(3, 4, 5));
  EXPECT_TRUE(copy->ActiveInHierarchy());
  EXPECT_TRUE(tmpl->ActiveSelf());
  // A template keeps its own flag on, yet does not count as active in the hierarchy.
  EXPECT_FALSE(tmpl->ActiveInHierarchy());
}

}  // namespace

namespace {

// On its disable (scene unload) it leaves an effect behind, under itself or at the scene's root;
// with `again` the effect does the same on its own destruction, without end.
class LeavesEffect : public Component {
 public:
  Ref<SceneObject> effect;
  bool underItself = false;
  void OnDisable() override {
    // A null parent puts the copy at the root of the scene.
    if (effect) world().Instantiate(*effect, underItself ? &gameObject() : nullptr);
  }
};
Ref<SceneObject> gForever;  // a template; a field inside it would be remapped to each copy
class Spawns : public Component {
 public:
  void OnDestroy() override {
    // Every copy made here carries this component too, so destroying it makes the next one. The
    // chain has no end of its own.
    if (gForever) world().Instantiate(*gForever);
  }
};

// Taken down together (one frame's destroys, a scene's unload) as if one after the other: each
// destroy hook sees those before it gone, and the survivors keep their order.
class SeesOther : public Component {
 public:
  std::string label;
  Ref<SceneObject> other;
  // A destroyed object makes the Ref false, so the text tells whether the other was already gone
  // when this hook ran.
  void OnDestroy() override { gRec->Add(label, other ? "Destroy, other alive" : "Destroy, other gone"); }
};

TEST_F(LifecycleTest, ObjectsDestroyedTogetherGoOneAfterAnotherAndSurvivorsKeepTheirOrder) {
  SceneObject* parent = world().CreateObject("parent");
  std::vector<SceneObject*> kids;
  for (int i = 0; i < 6; ++i) kids.push_back(world().CreateObject("c" + std::to_string(i), parent));
  SceneObject* lone = world().CreateObject("lone");
  SceneObject* last = world().CreateObject("last");
  // Mixes children of one parent with a root object, so that both the list of children and the
  // list of roots lose entries from their middle.
  std::vector<SceneObject*> victims = {kids[0], kids[2], lone, kids[4]};
  for (std::size_t i = 0; i < victims.size(); ++i) {
    auto* s = victims[i]->AddComponent<SeesOther>();
    s->label = victims[i]->Name();
    // Each victim watches the one destroyed just before it. The first watches an object that
    // survives, so c0 alone should report the other as alive.
    s->other = i > 0 ? victims[i - 1] : last;
  }
  class Killer : public Component {
   public:
    std::vector<SceneObject*> victims;
    void OnUpdate() override {
      for (SceneObject* v : victims) world().Destroy(v);
      // Removes just this component. Its object stays, which is why killer is still among the
      // roots below.
      world().Destroy(this);
    }
  };
  world().CreateObject("killer")->AddComponent<Killer>()->victims = victims;
  Step();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"c0:Destroy, other alive", "c2:Destroy, other gone",
                                                 "lone:Destroy, other gone", "c4:Destroy, other gone"}));
  std::vector<std::string> left;
  for (SceneObject* c : parent->Children()) left.push_back(c->Name());
  EXPECT_EQ(left, (std::vector<std::string>{"c1", "c3", "c5"}));
  std::vector<std::string> roots;
  for (SceneObject* r : world().ActiveScene().Roots()) roots.push_back(r->Name());
  EXPECT_EQ(roots, (std::vector<std::string>{"parent", "last", "killer"}));
}

TEST_F(LifecycleTest, ObjectsMadeWhileASceneUnloadsGoWithIt) {
  ExpectErrors();
  world().RegisterScene(1, "battle", [&](World& w) {
    SceneObject* effect = w.CreateTemplate("effect");
    AddProbe(effect, "effect");
    auto* a = w.CreateObject("dies")->AddComponent<LeavesEffect>();
    a->effect = effect;
    auto* b = w.CreateObject("dies under itself")->AddComponent<LeavesEffect>();
    b->effect = effect;
    b->underItself = true;
    SceneObject* forever = w.CreateTemplate("forever");
    forever->AddComponent<Spawns>();
    gForever = forever;
    // This copy starts the endless chain when the scene is unloaded, since its destruction makes
    // the next one.
    w.Instantiate(*forever);
    return true;
  });
  world().RegisterScene(2, "map", [](World& w) {
    w.CreateObject("map");
    return true;
  });
  ASSERT_TRUE(world().LoadSceneNow(1));
  // Unloading battle disables both LeavesEffect components, each of which makes an effect in the
  // middle of the unload, and destroys the Spawns copy. The engine has to break off that chain,
  // and logs the error checked at the end.
  ASSERT_TRUE(world().LoadSceneNow(2));
  // The root effect woke and was taken down with the scene (the one under its dying parent never
  // woke, and went too).
  EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "effect:Wake"), 1);
  EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "effect:Destroy"), 1);
  EXPECT_EQ(world().FindObject("effect(Clone)"), nullptr);
  // Asserted rather than expected, so a wrong count ends the test before the index below is used.
  ASSERT_EQ(world().ActiveScene().Roots().size(), 1u);
  EXPECT_EQ(world().ActiveScene().Roots()[0]->Name(), "map");
  rec.calls.clear();
  Step(2);
  EXPECT_TRUE(rec.calls.empty()) << "nothing of the old scene updates";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "kept being created while scene 'battle' unloaded"));
}

}  // namespace
