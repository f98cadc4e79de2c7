/*
 * Drives the two singleton bases through scene loads and checks who ends up registered, how often
 * Init runs, and what happens to spare copies. The helper components count their callbacks or do a
 * look-up from their own wake. The tests capture pointers while a scene is built, let the load
 * wake its components, then compare those pointers with what the static accessors return.
 */
#include "core/singleton.h"

#include "core/persistent_singleton.h"
#include "foundation_fixture.h"

using engine::SceneObject;
using engine::World;

namespace {

class Probe : public Singleton<Probe> {
 public:
  int inits = 0;
  void Init() override { ++inits; }
};

// Declares its own wake handler: registered by look-up only.
class LookupOnly : public Singleton<LookupOnly> {
 public:
  int inits = 0;
  bool woke = false;
  void Init() override { ++inits; }
  // Does not call the base handler, so inits is still 0 after the wake and becomes 1 at the first
  // instance() call.
  void OnWake() override { woke = true; }
};

// Looks the probe up in its own wake, before the probe has woken.
class EarlyLooker : public engine::Component {
 public:
  // The order, not the place in the scene, has to bring this wake forward: the test creates Probe
  // before the looker.
  static constexpr int kExecutionOrder = -10;
  Probe* seen = nullptr;
  void OnWake() override { seen = Probe::instance(); }
};

class Service : public PersistentSingleton<Service> {
 public:
  int wakes = 0;
  void OnWake() override {
    // The override replaces the base handler, so the base's own wake work runs only through this
    // call.
    PersistentSingleton::OnWake();
    ++wakes;
  }
};

class ServiceUser : public engine::Component {
 public:
  static constexpr int kExecutionOrder = -10;
  Service* got = nullptr;
  void OnWake() override { got = Service::Instance(); }
};

}  // namespace

using SingletonTest = FoundationTest;

TEST_F(SingletonTest, LookUpInAnotherWakeRegistersOnceAndInitRunsOnce) {
  EarlyLooker* looker = nullptr;
  Probe* probe = nullptr;
  LoadScene(1, [&](World& w) {
    probe = w.CreateObject("Probe")->AddComponent<Probe>();
    looker = w.CreateObject("Looker")->AddComponent<EarlyLooker>();
  });
  EXPECT_EQ(looker->seen, probe);
  // The look-up from the looker's wake already ran Init, so a count of 1 shows that Probe's own
  // later wake did not run it again.
  EXPECT_EQ(probe->inits, 1);
  EXPECT_EQ(Probe::instance(), probe);
  EXPECT_EQ(probe->inits, 1);
}

TEST_F(SingletonTest, FirstRegisteredWinsAndTheSecondStaysAliveUnregistered) {
  Probe* first = nullptr;
  Probe* second = nullptr;
  LoadScene(1, [&](World& w) {
    first = w.CreateObject("A")->AddComponent<Probe>();
    second = w.CreateObject("B")->AddComponent<Probe>();
  });
  // Destruction completes in a later step, so a frame passes before the test concludes that B was
  // left alone.
  Step();
  EXPECT_EQ(Probe::instance(), first);
  EXPECT_EQ(first->inits, 1);
  EXPECT_EQ(second->inits, 0);
  EXPECT_FALSE(second->gameObject().IsDestroyRequested());
  EXPECT_NE(world().FindObject("B"), nullptr);
}

TEST_F(SingletonTest, InactiveOnlyObjectGivesNoneAndSceneChangeFindsTheNewObject) {
  LoadScene(1, [&](World& w) {
    SceneObject* o = w.CreateObject("Off");
    o->AddComponent<LookupOnly>();
    o->SetActive(false);
  });
  // The object was switched off while the scene was being built, so its component has not woken
  // and the look-up passes it over without logging.
  EXPECT_EQ(LookupOnly::instance(), nullptr);
  EXPECT_FALSE(LookupOnly::Exists());
  EXPECT_TRUE(log.Lines().empty());

  LookupOnly* a = nullptr;
  LoadScene(2, [&](World& w) { a = w.CreateObject("A")->AddComponent<LookupOnly>(); });
  EXPECT_TRUE(a->woke);
  EXPECT_EQ(a->inits, 0) << "own wake handler: not registered at wake";
  EXPECT_EQ(LookupOnly::instance(), a);
  EXPECT_EQ(a->inits, 1);

  LookupOnly* b = nullptr;
  LoadScene(3, [&](World& w) { b = w.CreateObject("B")->AddComponent<LookupOnly>(); });
  // The registration made in scene 2 must not outlast that scene: the look-up has to drop it, find
  // b and run Init on b.
  EXPECT_EQ(LookupOnly::instance(), b);
  EXPECT_EQ(b->inits, 1);
}

TEST_F(SingletonTest, RequiredRaisesTheNullReferenceErrorWhenThereIsNone) {
  LoadScene(1, [](World& w) { w.CreateObject("empty"); });
  try {
    Probe::Required();
    ADD_FAILURE() << "no error raised";
  } catch (const engine::NullReferenceError& e) {
    EXPECT_NE(std::string(e.what()).find("no active Probe"), std::string::npos) << e.what();
  }
  Probe* p = world().CreateObject("probe")->AddComponent<Probe>();
  EXPECT_EQ(&Probe::Required(), p);
}

TEST_F(SingletonTest, QuitClearsTheRegistration) {
  Probe* probe = nullptr;
  LoadScene(1, [&](World& w) { probe = w.CreateObject("P")->AddComponent<Probe>(); });
  ASSERT_TRUE(Probe::Exists());
  // Calling the handler directly leaves the object alive, so the cleared registration comes from
  // OnQuit and not from destruction.
  probe->OnQuit();
  EXPECT_FALSE(Probe::Exists());
}

TEST_F(SingletonTest, PersistentLookUpCreatesANamedKeptServiceWithOneWarning) {
  LoadScene(1, [](World&) {});
  Service* s = Service::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->gameObject().Name(), "Service");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Create new instance of Service"));
  EXPECT_EQ(Service::Instance(), s);
  // Still 1: the second look-up returned the service already made, where creating another would
  // have logged a second warning.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);

  LoadScene(2, [](World&) {});
  EXPECT_EQ(Service::Instance(), s);
  EXPECT_TRUE(s->gameObject().IsKeptAcrossLoads());
}

TEST_F(SingletonTest, LaterCopyDestroysItsWholeObjectAndClearsTheExistingFlag) {
  Service* first = nullptr;
  LoadScene(1, [&](World& w) { first = w.CreateObject("Services")->AddComponent<Service>(); });
  EXPECT_TRUE(Service::IsInstanceExisting());
  EXPECT_TRUE(first->gameObject().IsKeptAcrossLoads());

  LoadScene(2, [&](World& w) {
    SceneObject* copy = w.CreateObject("ServicesCopy");
    copy->AddComponent<Service>();
    w.CreateObject("Child", copy);
  });
  Step();
  EXPECT_EQ(world().FindObject("ServicesCopy"), nullptr);
  // The child has no Service of its own, so its absence shows that the copy's object went with its
  // children, not just the component.
  EXPECT_EQ(world().FindObject("Child"), nullptr);
  EXPECT_EQ(Service::Instance(), first);
  // The flag reads false although first is still the instance, so it does not tell whether
  // Instance() will find one.
  EXPECT_FALSE(Service::IsInstanceExisting());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(SingletonTest, CopyRegisteredByLookUpBeforeItsWakeKeepsItself) {
  ServiceUser* user = nullptr;
  Service* placed = nullptr;
  LoadScene(1, [&](World& w) {
    SceneObject* o = w.CreateObject("Services");
    o->AddComponent<Service>()->keepAcrossSceneLoads = false;
    placed = o->GetComponent<Service>();
    user = w.CreateObject("User")->AddComponent<ServiceUser>();
  });
  Step();
  // The user wakes first and its look-up registers the placed service. When that service then
  // wakes, it finds itself registered and must not take itself for a later copy.
  EXPECT_EQ(user->got, placed);
  EXPECT_EQ(placed->wakes, 1);
  EXPECT_FALSE(placed->gameObject().IsDestroyRequested());
  // Follows from keepAcrossSceneLoads being cleared during the build, before the service woke.
  EXPECT_FALSE(placed->gameObject().IsKeptAcrossLoads());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}
