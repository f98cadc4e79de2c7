// World poses are kept between reads; these pin that no sequence of sets, re-parents, copies and
// destroys leaves a stale one, and that watchers hear of exactly the changes they did before.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// The world views worked out from the local values alone, the same arithmetic in the same order,
// so a cached view must equal them bit for bit.
Mat4 FreshLocalToWorld(const Transform& t) {
  Mat4 local = math::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  return t.Parent() ? FreshLocalToWorld(*t.Parent()) * local : local;
}
Quat FreshRotation(const Transform& t) {
  return t.Parent() ? glm::normalize(FreshRotation(*t.Parent()) * t.LocalRotation()) : t.LocalRotation();
}
Vec3 FreshScale(const Transform& t) {
  return t.Parent() ? FreshScale(*t.Parent()) * t.LocalScale() : t.LocalScale();
}
Vec3 FreshPosition(const Transform& t) {
  return t.Parent() ? Vec3(FreshLocalToWorld(*t.Parent()) * Vec4(t.LocalPosition(), 1.0f))
                    : t.LocalPosition();
}

void ExpectFresh(const SceneObject& o) {
  SCOPED_TRACE(o.Name());
  const Transform& t = o.transform();
  EXPECT_EQ(t.Position(), FreshPosition(t));
  EXPECT_EQ(t.Rotation(), FreshRotation(t));
  EXPECT_EQ(t.LossyScale(), FreshScale(t));
  EXPECT_EQ(t.LocalToWorld(), FreshLocalToWorld(t));
  EXPECT_EQ(t.WorldToLocal(), glm::inverse(FreshLocalToWorld(t)));
}

class TransformCacheTest : public WorldTest {
 protected:
  // root -> a -> b -> c -> d, and a second root e with a child f.
  void SetUp() override {
    SceneObject* parent = nullptr;
    for (const char* name : {"root", "a", "b", "c", "d"}) {
      parent = world().CreateObject(name, parent);
      chain.push_back(parent);
    }
    other = world().CreateObject("e");
    otherChild = world().CreateObject("f", other);
    all = chain;
    all.push_back(other);
    all.push_back(otherChild);
    float k = 1;
    for (SceneObject* o : all) {
      o->transform().SetLocalPosition(Vec3(k, 2 * k, -k));
      o->transform().SetLocalRotation(math::Euler(10 * k, 20 * k, 5 * k));
      o->transform().SetLocalScale(Vec3(1 + 0.1f * k, 1, 1 - 0.05f * k));
      k += 1;
    }
  }
  // Reads every view of every object, so each one is cached before the next change.
  void ReadAll() {
    for (SceneObject* o : all) {
      const Transform& t = o->transform();
      (void)t.Position(), (void)t.Rotation(), (void)t.LossyScale(), (void)t.WorldToLocal();
    }
  }
  void ExpectAllFresh() {
    for (SceneObject* o : all) ExpectFresh(*o);
  }

  std::vector<SceneObject*> chain, all;
  SceneObject* other = nullptr;
  SceneObject* otherChild = nullptr;
};

TEST_F(TransformCacheTest, EverySetReachesTheWholeSubtree) {
  struct Case {
    const char* what;
    int target;  // index into the chain
    void (*set)(Transform&);
  };
  const Case cases[] = {
      {"local position of the root", 0, [](Transform& t) { t.SetLocalPosition(Vec3(3, -1, 7)); }},
      {"local rotation of the middle", 2, [](Transform& t) { t.SetLocalRotation(math::Euler(0, 45, 0)); }},
      {"local scale of the middle", 2, [](Transform& t) { t.SetLocalScale(Vec3(2, 3, 0.5f)); }},
      {"world position of the leaf's parent", 3, [](Transform& t) { t.SetPosition(Vec3(1, 1, 1)); }},
      {"world rotation of the leaf", 4, [](Transform& t) { t.SetRotation(math::Euler(30, 0, 0)); }},
      {"translate of the first child", 1, [](Transform& t) { t.Translate(Vec3(0, 0, 2)); }},
      {"rotate in world space", 1, [](Transform& t) { t.Rotate(math::kUp, 30, Space::World); }},
      {"look at", 2, [](Transform& t) { t.LookAt(Vec3(-5, 0, 9)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadAll();
    c.set(chain[c.target]->transform());
    ExpectAllFresh();
    // A set twice in a row (the subtree has nothing cached at the second) still reaches it all.
    ReadAll();
    c.set(chain[c.target]->transform());
    chain[0]->transform().SetLocalPosition(chain[0]->transform().LocalPosition() + Vec3(0.5f));
    ExpectAllFresh();
  }
}

TEST_F(TransformCacheTest, SetsOfTheWorldPoseLandWhereAsked) {
  ReadAll();
  Transform& leaf = chain[4]->transform();
  leaf.SetPosition(Vec3(4, 5, 6));
  EXPECT_NEAR(glm::distance(leaf.Position(), Vec3(4, 5, 6)), 0, 1e-4f);
  // Moving an ancestor after the cached inverse was used must not reuse the old one.
  chain[1]->transform().SetLocalRotation(math::Euler(0, 90, 0));
  leaf.SetPosition(Vec3(-2, 0, 1));
  EXPECT_NEAR(glm::distance(leaf.Position(), Vec3(-2, 0, 1)), 0, 1e-4f);
  leaf.SetRotation(math::Euler(0, 0, 60));
  EXPECT_NEAR(math::Angle(leaf.Rotation(), math::Euler(0, 0, 60)), 0, 1e-2f);
  ExpectAllFresh();
  // Both at once give exactly what the two sets in turn give.
  SceneObject* twin = world().CreateObject("twin", chain[3]);
  leaf.SetPositionAndRotation(Vec3(7, -1, 2), math::Euler(10, 20, 30));
  twin->transform().SetPosition(Vec3(7, -1, 2));
  twin->transform().SetRotation(math::Euler(10, 20, 30));
  EXPECT_EQ(leaf.LocalPosition(), twin->transform().LocalPosition());
  EXPECT_EQ(leaf.LocalRotation(), twin->transform().LocalRotation());
  ExpectAllFresh();
}

TEST_F(TransformCacheTest, ReparentingMovesTheCachedSubtree) {
  for (bool keepWorld : {true, false}) {
    SCOPED_TRACE(keepWorld ? "keeping the world pose" : "keeping the local pose");
    ReadAll();
    chain[2]->SetParent(otherChild, keepWorld);  // b, c, d now under e -> f
    ExpectAllFresh();
    ReadAll();
    other->transform().SetLocalRotation(math::Euler(0, 15, 0));  // moves the moved subtree
    chain[0]->transform().SetLocalPosition(Vec3(9, 9, 9));       // no longer moves it
    ExpectAllFresh();
    ReadAll();
    chain[2]->SetParent(nullptr, keepWorld);  // a root of its own
    ExpectAllFresh();
    ReadAll();
    chain[2]->SetParent(chain[1], keepWorld);  // back where it was
    chain[0]->transform().SetLocalScale(Vec3(1.5f));
    ExpectAllFresh();
  }
}

TEST_F(TransformCacheTest, RandomEditsNeverLeaveAStalePose) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> u(-3, 3);
  std::uniform_int_distribution<std::size_t> pick(0, all.size() - 1);
  for (int step = 0; step < 400; ++step) {
    SceneObject* o = all[pick(rng)];
    Transform& t = o->transform();
    switch (rng() % 7) {
      case 0:
        t.SetLocalPosition(Vec3(u(rng), u(rng), u(rng)));
        break;
      case 1:
        t.SetLocalRotation(math::Euler(30 * u(rng), 30 * u(rng), 30 * u(rng)));
        break;
      case 2:
        t.SetLocalScale(Vec3(1 + 0.2f * u(rng)));
        break;
      case 3:
        t.SetPosition(Vec3(u(rng), u(rng), u(rng)));
        break;
      case 4:
        t.SetRotation(math::Euler(0, 60 * u(rng), 0));
        break;
      case 5: {
        SceneObject* to = rng() % 4 == 0 ? nullptr : all[pick(rng)];
        o->SetParent(to, rng() % 2 == 0);  // refused when it would make a loop
        break;
      }
      default:
        break;  // only reads
    }
    // Read some views, not all, so the cache is left partly filled between edits.
    SceneObject* r = all[pick(rng)];
    if (rng() % 2) (void)r->transform().Position();
    if (rng() % 2) (void)r->transform().Rotation();
    if (rng() % 3 == 0) (void)r->transform().WorldToLocal();
    if (step % 10 == 0) ExpectAllFresh();
  }
  ExpectAllFresh();
}

TEST_F(TransformCacheTest, CopiesAndDestroysKeepPosesFresh) {
  ReadAll();
  // A copy placed under a cached parent, then the parent moved.
  SceneObject* copy = world().Instantiate(*chain[3], Vec3(1, 2, 3), math::Euler(0, 30, 0), otherChild);
  all.push_back(copy);
  all.push_back(copy->Child(0));
  ExpectAllFresh();
  ReadAll();
  other->transform().SetLocalPosition(Vec3(-4, 0, 0));
  ExpectAllFresh();
  // Destroying part of a chain leaves the rest reading as before, and setting it still works.
  ReadAll();
  world().Destroy(chain[3]);
  all = {chain[0], chain[1], chain[2], other, otherChild, copy, copy->Child(0)};
  chain[1]->transform().SetLocalRotation(math::Euler(5, 5, 5));
  ExpectAllFresh();
}

class Recorder : public TransformWatcher {
 public:
  Recorder(std::string name, std::vector<std::string>& log, Transform* read = nullptr)
      : name_(std::move(name)), log_(log), read_(read) {}
  void OnTransformSet() override { Record("set"); }
  void OnAncestorSet() override { Record("ancestor"); }
  void OnReparented() override { Record("reparented"); }

 private:
  void Record(const char* what) {
    std::string line = name_ + " " + what;
    // A watcher that reads a pose in its callback sees the new one.
    if (read_) line += read_->Position() == FreshPosition(*read_) ? " fresh" : " STALE";
    log_.push_back(line);
  }
  std::string name_;
  std::vector<std::string>& log_;
  Transform* read_;
};

TEST_F(TransformCacheTest, WatchersHearExactlyWhatTheyDid) {
  std::vector<std::string> log;
  // Watchers on b and on the leaf d, none on c between them; d's watcher reads its pose.
  Recorder onB("b", log), onD("d", log, &chain[4]->transform()), onF("f", log);
  chain[2]->transform().AddWatcher(&onB);
  chain[4]->transform().AddWatcher(&onD);
  otherChild->transform().AddWatcher(&onF);
  ReadAll();

  chain[0]->transform().SetLocalPosition(Vec3(1, 0, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"b ancestor", "d ancestor fresh"}));
  log.clear();
  chain[3]->transform().SetLocalRotation(math::Euler(0, 10, 0));  // c: only d is below
  EXPECT_EQ(log, (std::vector<std::string>{"d ancestor fresh"}));
  log.clear();
  chain[4]->transform().SetPosition(Vec3(0, 3, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"d set fresh"}));
  log.clear();
  chain[3]->transform().SetPositionAndRotation(Vec3(1, 2, 3), math::Euler(0, 30, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"d ancestor fresh"}));
  log.clear();

  // c (with d under it) moves under f: the move is told below, and the sets now go the new way.
  chain[3]->SetParent(otherChild, false);
  EXPECT_EQ(log, (std::vector<std::string>{"d reparented fresh"}));
  log.clear();
  chain[0]->transform().SetLocalPosition(Vec3(2, 0, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"b ancestor"}));
  log.clear();
  other->transform().SetLocalPosition(Vec3(0, 0, 2));
  EXPECT_EQ(log, (std::vector<std::string>{"f ancestor", "d ancestor fresh"}));
  log.clear();

  // Removed watchers hear nothing; the others still do.
  chain[4]->transform().RemoveWatcher(&onD);
  chain[2]->transform().RemoveWatcher(&onB);
  chain[0]->transform().SetLocalPosition(Vec3(3, 0, 0));
  other->transform().SetLocalPosition(Vec3(0, 0, 3));
  EXPECT_EQ(log, (std::vector<std::string>{"f ancestor"}));
  otherChild->transform().RemoveWatcher(&onF);
}

}  // namespace
