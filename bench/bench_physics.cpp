// Physics costs: closest-hit rays and sphere overlaps through our wrapper against the same calls
// made directly on the simulation library's world, and rays against the library's broadphase walk
// alone (the floor under any ray test: the wrapper's overhead is measured against it), in a still scene and
// with an object moved before every ray; one fixed step with 200 dynamic bodies (a pile, asleep once
// it rests), and one with 200 bodies without parts in flight.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace {

using namespace engine;

// The battle's worst case: 500 colliders over a 200 x 200 level (boxes, spheres and capsules on
// layers 0, 3 and 6, a tenth of them triggers), plus the ground.
struct BattleScene {
  VirtualClock clock;
  World world{&clock};
  std::vector<Vec3> origins, directions;
  std::vector<Vec3> centres;
  std::vector<SceneObject*> objects;  // the 500, in creation order

  BattleScene() {
    SceneObject* ground = world.CreateObject("Ground");
    ground->transform().SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
    Random rng(7);
    for (int i = 0; i < 500; ++i) {
      SceneObject* o = world.CreateObject("C");
      objects.push_back(o);
      o->SetLayer(i % 3 == 0 ? 0 : (i % 3 == 1 ? 3 : 6));
      o->transform().SetPosition(
          Vec3(rng.Range(-95.0f, 95.0f), rng.Range(0.0f, 6.0f), rng.Range(-95.0f, 95.0f)));
      o->transform().SetEulerAngles(Vec3(0, rng.Range(0.0f, 360.0f), 0));
      Collider* c = nullptr;
      switch (i % 3) {
        case 0:
          c = o->AddComponent<BoxCollider>();
          break;
        case 1:
          c = o->AddComponent<SphereCollider>();
          break;
        default:
          c = o->AddComponent<CapsuleCollider>();
          break;
      }
      c->isTrigger = i % 10 == 0;
    }
    for (int i = 0; i < 100; ++i) {
      origins.push_back(Vec3(rng.Range(-100.0f, 100.0f), rng.Range(1.0f, 5.0f), -100));
      directions.push_back(math::Normalized(Vec3(rng.Range(-0.3f, 0.3f), rng.Range(-0.05f, 0.05f), 1)));
    }
    for (int i = 0; i < 1000; ++i)
      centres.push_back(Vec3(rng.Range(-100.0f, 100.0f), rng.Range(0.0f, 5.0f), rng.Range(-100.0f, 100.0f)));
    physics().Simulate(TimeState::kFixedDeltaTime);
  }
  Physics& physics() { return world.GetSystem<Physics>(); }
  btDiscreteDynamicsWorld& raw() {
    return *static_cast<btDiscreteDynamicsWorld*>(physics().RawWorldForBenchmark());
  }
};

// Ray i of the scene, closest hit, straight on the simulation library's world.
bool RawRay(btDiscreteDynamicsWorld& w, const BattleScene& s, int i) {
  btVector3 from(s.origins[i].x, s.origins[i].y, s.origins[i].z);
  Vec3 e = s.origins[i] + s.directions[i] * 2000.0f;
  btVector3 to(e.x, e.y, e.z);
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  w.rayTest(from, to, cb);
  return cb.hasHit();
}

BattleScene& Scene() {
  static BattleScene* scene = new BattleScene();
  return *scene;
}

void BM_Raycast100_Wrapper(benchmark::State& state) {
  BattleScene& s = Scene();
  Physics& p = s.physics();
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      RaycastHit hit;
      hits += p.CastRay(s.origins[i], s.directions[i], 2000, kAllLayers, hit);
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 100);
  state.counters["hits"] = hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast100_Wrapper);

void BM_Raycast100_Raw(benchmark::State& state) {
  BattleScene& s = Scene();
  btDiscreteDynamicsWorld& w = s.raw();
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      hits += RawRay(w, s, i);
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 100);
  state.counters["hits"] = hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast100_Raw);

// The floor under any closest-hit ray: the library's broadphase walk along the ray alone, every
// bounding box it crosses visited and nothing tested inside it. The wrapper's rays (the walk, then
// an exact test of each shape crossed) are measured against this, not against the library's general
// ray test, which the wrapper beats.
struct WalkOnly final : btBroadphaseRayCallback {
  WalkOnly(const btVector3& from, const btVector3& to) {
    btVector3 dir = to - from;
    dir.normalize();
    for (int a = 0; a < 3; ++a) {
      m_rayDirectionInverse[a] = dir[a] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[a];
      m_signs[a] = m_rayDirectionInverse[a] < 0.0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy*) override {
    ++visited;
    return true;
  }
  int visited = 0;
};

void BM_Raycast100_BroadphaseWalk(benchmark::State& state) {
  BattleScene& s = Scene();
  btDiscreteDynamicsWorld& w = s.raw();
  long visited = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      btVector3 from(s.origins[i].x, s.origins[i].y, s.origins[i].z);
      const Vec3 e = s.origins[i] + s.directions[i] * 2000.0f;
      btVector3 to(e.x, e.y, e.z);
      WalkOnly walk(from, to);
      w.getBroadphase()->rayTest(from, to, walk);
      visited += walk.visited;
    }
  }
  benchmark::DoNotOptimize(visited);
  state.SetItemsProcessed(state.iterations() * 100);
  state.counters["boxes_per_ray"] =
      static_cast<double>(visited) / (100.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Raycast100_BroadphaseWalk);

// The same rays with one object nudged by a millimetre before each (there and back on alternate
// runs): what the wrapper pays to keep the simulation in step with moving objects.
void BM_Raycast100Moving_Wrapper(benchmark::State& state) {
  BattleScene& s = Scene();
  Physics& p = s.physics();
  int hits = 0;
  float sign = 1;
  AllocationCounts counted;
  for (auto _ : state) {
    AllocationCounts before = Allocations();
    for (int i = 0; i < 100; ++i) {
      Transform& t = s.objects[i]->transform();
      t.SetPosition(t.Position() + Vec3(0.001f * sign, 0, 0));
      RaycastHit hit;
      hits += p.CastRay(s.origins[i], s.directions[i], 2000, kAllLayers, hit);
    }
    counted += Allocations() - before;
    sign = -sign;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 100);
  state.counters["hits"] = hits / static_cast<double>(state.iterations());
  ReportAllocations(state, counted, static_cast<double>(state.iterations() * 100), "ray");
}
BENCHMARK(BM_Raycast100Moving_Wrapper);

void BM_Raycast100Moving_Raw(benchmark::State& state) {
  BattleScene& s = Scene();
  btDiscreteDynamicsWorld& w = s.raw();
  // The simulation objects of the same 100 colliders, found once by where they stand (later runs
  // find them moved behind the wrapper's back).
  static std::vector<btCollisionObject*> movers;
  static float sign = 1;
  const auto& all = w.getCollisionObjectArray();
  for (int i = static_cast<int>(movers.size()); i < 100; ++i) {
    Vec3 p = s.objects[i]->transform().Position();
    btCollisionObject* found = nullptr;
    for (int k = 0; k < all.size() && !found; ++k) {
      const btVector3& o = all[k]->getWorldTransform().getOrigin();
      if (o.x() == p.x && o.y() == p.y && o.z() == p.z) found = all[k];
    }
    if (!found) {
      state.SkipWithError("a collider has no simulation object");
      return;
    }
    movers.push_back(found);
  }
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      movers[i]->getWorldTransform().getOrigin() += btVector3(0.001f * sign, 0, 0);
      w.updateSingleAabb(movers[i]);
      hits += RawRay(w, s, i);
    }
    sign = -sign;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 100);
  state.counters["hits"] = hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast100Moving_Raw);

void BM_Overlap1000_Wrapper(benchmark::State& state) {
  BattleScene& s = Scene();
  Physics& p = s.physics();
  std::vector<Collider*> out;
  std::size_t found = 0;
  for (auto _ : state) {
    for (const Vec3& c : s.centres) {
      p.Overlap(c, 10, kAllLayers, out);
      found += out.size();
    }
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["found"] = found / static_cast<double>(state.iterations() * 1000);
}
BENCHMARK(BM_Overlap1000_Wrapper);

struct RawOverlap final : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe;
  std::vector<const btCollisionObject*>* out;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;
    const btCollisionObject* o =
        w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
    if (out->empty() || out->back() != o) out->push_back(o);
    return 0;
  }
};

void BM_Overlap1000_Raw(benchmark::State& state) {
  BattleScene& s = Scene();
  btDiscreteDynamicsWorld& w = s.raw();
  std::vector<const btCollisionObject*> out;
  std::size_t found = 0;
  for (auto _ : state) {
    for (const Vec3& c : s.centres) {
      out.clear();
      btSphereShape sphere(10);
      btCollisionObject probe;
      probe.setCollisionShape(&sphere);
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
      RawOverlap cb;
      cb.probe = &probe;
      cb.out = &out;
      w.contactTest(&probe, cb);
      found += out.size();
    }
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["found"] = found / static_cast<double>(state.iterations() * 1000);
}
BENCHMARK(BM_Overlap1000_Raw);

// One fixed step with 200 dynamic bodies falling into a pile on the ground.
void BM_FixedStep200Bodies(benchmark::State& state) {
  VirtualClock clock;
  World world(&clock);
  SceneObject* ground = world.CreateObject("Ground");
  ground->transform().SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->size = Vec3(100, 1, 100);
  for (int i = 0; i < 200; ++i) {
    SceneObject* o = world.CreateObject("Body");
    o->transform().SetPosition(Vec3((i % 10) * 1.5f - 7, 1 + (i / 100) * 1.2f, ((i / 10) % 10) * 1.5f - 7));
    if (i % 2)
      o->AddComponent<BoxCollider>();
    else
      o->AddComponent<SphereCollider>();
    o->AddComponent<Rigidbody>();
  }
  Physics& p = world.GetSystem<Physics>();
  for (int i = 0; i < 50; ++i) p.Simulate(TimeState::kFixedDeltaTime);
  AllocationCounts counted;
  for (auto _ : state) {
    AllocationCounts before = Allocations();
    p.Simulate(TimeState::kFixedDeltaTime);
    counted += Allocations() - before;
  }
  ReportAllocations(state, counted, static_cast<double>(state.iterations()), "step");
  int asleep = 0;
  for (Rigidbody* rb : world.FindAllActive<Rigidbody>())
    if (rb->IsSleeping()) ++asleep;
  state.counters["asleep"] = asleep;  // of the 200, once the pile has rested for a moment
}
BENCHMARK(BM_FixedStep200Bodies);

// One fixed step with 200 bodies without parts in flight (the battle's bullets: each keeps its
// velocity, falls or not, and has no shape until it is given one).
void BM_FixedStep200Bullets(benchmark::State& state) {
  VirtualClock clock;
  World world(&clock);
  SceneObject* ground = world.CreateObject("Ground");
  ground->transform().SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->size = Vec3(100, 1, 100);
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 200; ++i) {
    SceneObject* o = world.CreateObject("Bullet");
    o->transform().SetPosition(Vec3((i % 20) * 0.5f, 2, (i / 20) * 0.5f));
    auto* rb = o->AddComponent<Rigidbody>();
    rb->useGravity = i % 2 == 0;
    bodies.push_back(rb);
  }
  Physics& p = world.GetSystem<Physics>();
  std::int64_t steps = 0;
  for (auto _ : state) {
    if (steps++ % 100 == 0) {  // back to the muzzle now and then, as pooled bullets are
      state.PauseTiming();
      for (Rigidbody* rb : bodies) {
        rb->transform().SetPosition(Vec3(0, 2, 0));
        rb->velocity = Vec3(0, 0, 80);
      }
      state.ResumeTiming();
    }
    p.Simulate(TimeState::kFixedDeltaTime);
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_FixedStep200Bullets);

}  // namespace
