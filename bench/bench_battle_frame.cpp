// A busy battle frame built the way the battle uses the engine, from its public interface only:
// a 100 x 100 level with 40 obstacles; 30 enemies with capsule colliders, kinematic bodies and
// navigation agents walking to random points; 100 projectiles, each a kinematic body with a sphere
// trigger that casts a ray along its next step in its update and then moves; 20 looping tweens;
// 200 suspended timed routines. Reports CPU time per frame (median and 99th percentile over 3,000
// frames after a warm-up) and heap allocations per frame of both kinds.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"

namespace {

using namespace engine;

constexpr int kGroundLayer = 3;
constexpr int kObstacleLayer = 9;
constexpr int kEnemyLayer = 6;
constexpr int kProjectileLayer = 8;
constexpr std::uint32_t kShotMask = (1u << kGroundLayer) | (1u << kObstacleLayer) | (1u << kEnemyLayer);
constexpr float kHalfSize = 50;

Random& Rng() {
  static Random rng(2024);
  return rng;
}

Vec3 RandomFloorPoint() {
  return Vec3(Rng().Range(-kHalfSize + 2, kHalfSize - 2), 0, Rng().Range(-kHalfSize + 2, kHalfSize - 2));
}

class Walker : public Component {
 public:
  NavAgent* agent = nullptr;
  void OnUpdate() override {
    if (agent->RemainingDistance() <= agent->stoppingDistance + 0.1f)
      agent->SetDestination(RandomFloorPoint());
  }
};

class Shot : public Component {
 public:
  Vec3 velocity{0};
  int triggers = 0;
  bool pooled = false;  // a hit sends it back to the pool (deactivated), which fires it again
  void Respawn() {
    Vec3 from(Rng().Range(-kHalfSize, kHalfSize), Rng().Range(0.5f, 2.0f), -kHalfSize + 0.5f);
    Vec3 to = RandomFloorPoint() + Vec3(0, 1, 0);
    velocity = math::Normalized(to - from) * 30.0f;
    transform().SetPosition(from);
  }
  void OnUpdate() override {
    Vec3 step = velocity * world().time().deltaTime;
    float length = glm::length(step);
    Vec3 p = transform().Position();
    RaycastHit hit;
    if (length > 0 && Physics::Raycast(p, step, length, kShotMask, hit)) {
      if (pooled) {
        SceneObject& self = gameObject();
        self.SetActive(false);
        Respawn();
        self.SetActive(true);
      } else {
        Respawn();
      }
      return;
    }
    p += step;
    if (std::abs(p.x) > kHalfSize || std::abs(p.z) > kHalfSize || p.y < 0)
      Respawn();
    else
      transform().SetPosition(p);
  }
  void OnTriggerEnter(Collider&) override { ++triggers; }
};

class Ticking : public Component {
 public:
  int ticks = 0;
};

Routine Tick(Ticking* host, float period) {
  for (;;) {
    co_await WaitGameSeconds(period);
    ++host->ticks;
  }
}

struct BattleFrame {
  VirtualClock clock;
  World world{&clock};

  explicit BattleFrame(bool pooledShots) {
    SceneObject* ground = world.CreateObject("Ground");
    ground->SetLayer(kGroundLayer);
    ground->transform().SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vec3(2 * kHalfSize, 1, 2 * kHalfSize);
    for (int i = 0; i < 40; ++i) {
      SceneObject* o = world.CreateObject("Obstacle");
      o->SetLayer(kObstacleLayer);
      o->transform().SetPosition(Vec3(Rng().Range(-45.0f, 45.0f), 1.5f, Rng().Range(-45.0f, 45.0f)));
      o->transform().SetEulerAngles(Vec3(0, Rng().Range(0.0f, 90.0f), 0));
      o->AddComponent<BoxCollider>()->size = Vec3(Rng().Range(1.0f, 4.0f), 3, Rng().Range(1.0f, 4.0f));
    }
    Navigation& nav = world.GetSystem<Navigation>();
    nav.settings.walkableLayers = 1u << kGroundLayer;
    nav.settings.meshLayers = (1u << kGroundLayer) | (1u << kObstacleLayer);
    nav.Rebuild();

    for (int i = 0; i < 30; ++i) {
      SceneObject* o = world.CreateObject("Enemy");
      o->SetLayer(kEnemyLayer);
      o->transform().SetPosition(RandomFloorPoint());
      auto* capsule = o->AddComponent<CapsuleCollider>();
      capsule->radius = 0.4f;
      capsule->height = 1.8f;
      capsule->center = Vec3(0, 0.9f, 0);
      o->AddComponent<Rigidbody>()->isKinematic = true;
      auto* agent = o->AddComponent<NavAgent>();
      agent->speed = 3.5f;
      agent->radius = 0.4f;
      agent->stoppingDistance = 0.5f;
      agent->SetDestination(RandomFloorPoint());
      o->AddComponent<Walker>()->agent = agent;
    }
    for (int i = 0; i < 100; ++i) {
      SceneObject* o = world.CreateObject("Projectile");
      o->SetLayer(kProjectileLayer);
      auto* body = o->AddComponent<Rigidbody>();
      body->isKinematic = true;
      body->useGravity = false;
      auto* sphere = o->AddComponent<SphereCollider>();
      sphere->radius = 0.1f;
      sphere->isTrigger = true;
      auto* shot = o->AddComponent<Shot>();
      shot->pooled = pooledShots;
      shot->Respawn();
    }
    for (int i = 0; i < 20; ++i) {
      SceneObject* o = world.CreateObject("Decoration");
      o->transform().SetPosition(Vec3(i * 2.0f - 20, 4, kHalfSize));
      Tween::Move(o, o->transform().Position() + Vec3(0, 2, 0), 0.5f + 0.1f * i)
          .SetLoops(-1, LoopType::Yoyo)
          .SetEase(Ease::InOutSine);
    }
    auto* host = world.CreateObject("Director")->AddComponent<Ticking>();
    for (int i = 0; i < 200; ++i) host->StartRoutine(Tick(host, 0.25f + 0.01f * i));
  }

  void Frame() {
    clock.Advance(1.0 / 60.0);
    world.RunFrame();
  }
};

double ThreadCpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// state.range(0): 1 when a projectile that hits goes back to its pool (deactivated, then fired again
// by activating it), 0 when it is only moved back to a new start.
void BM_BattleFrame(benchmark::State& state) {
  constexpr int kWarmUp = 600;
  constexpr int kFrames = 3000;
  std::vector<double> times;
  times.reserve(kFrames);
  AllocationCounts counted;
  for (auto _ : state) {
    BattleFrame battle(state.range(0) != 0);
    for (int i = 0; i < kWarmUp; ++i) battle.Frame();
    times.clear();
    counted = {};

    for (int i = 0; i < kFrames; ++i) {
      AllocationCounts before = Allocations();
      double t0 = ThreadCpuSeconds();
      battle.Frame();
      double t1 = ThreadCpuSeconds();
      counted += Allocations() - before;
      times.push_back(t1 - t0);
    }
  }
  std::sort(times.begin(), times.end());
  const double medianUs = times[times.size() / 2] * 1e6;
  const double p99Us = times[times.size() * 99 / 100] * 1e6;
  state.counters["median_us"] = medianUs;
  state.counters["p99_us"] = p99Us;
  ReportAllocations(state, counted, kFrames);
}
BENCHMARK(BM_BattleFrame)
    ->ArgName("pooledShots")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
