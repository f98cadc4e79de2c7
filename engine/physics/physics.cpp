#include <atomic>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_impl.h"
#include "engine/physics/simulation_memory.h"

namespace engine {

namespace {
// Game code's queries name no world (every bullet casts a ray each step): the current world's
// physics is looked up once, until that world changes or any physics world goes.
struct CurrentPhysics {
  const World* world = nullptr;
  Physics* physics = nullptr;
  std::uint64_t generation = 0;
};
thread_local CurrentPhysics currentPhysics;
std::atomic<std::uint64_t> physicsGeneration{1};
}  // namespace

Physics::Physics(World& world)
    : world_(world), impl_((detail::InstallSimulationMemory(), std::make_unique<Impl>())) {
  // Lists for nested overlap tests, with room for a blast's catch, made before any battle needs one.
  GiveOverlapList(TakeOverlapList());
  std::vector<std::vector<Collider*>> made;
  while (made.size() < 4) {
    made.push_back(TakeOverlapList());
    made.back().reserve(128);
  }
  for (auto& list : made) GiveOverlapList(std::move(list));
}
Physics::~Physics() {
  physicsGeneration.fetch_add(1, std::memory_order_acq_rel);
  Shutdown();
}

Physics& Physics::Get() {
  World& w = World::Current();
  CurrentPhysics& c = currentPhysics;
  const std::uint64_t g = physicsGeneration.load(std::memory_order_acquire);
  if (c.world != &w || c.generation != g) c = {&w, &w.GetSystem<Physics>(), g};
  return *c.physics;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  Get().SetLayerCollision(a, b, !ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return !Get().LayersCollide(a, b);
}

void Physics::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("Layer collision " + std::to_string(a) + "/" + std::to_string(b) +
               " is outside 0-31; ignored.");
    return;
  }
  auto set = [&](int x, int y) {
    if (collide)
      impl_->matrix[x] |= 1u << y;
    else
      impl_->matrix[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  // Pairs already found by the broadphase are re-filtered at the next step by the dispatcher, and
  // the touching pairs read afresh from every manifold.
  impl_->filtersChanged = true;
}
bool Physics::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return impl_->LayersCollide(a, b);
}
void Physics::SetGravity(const Vec3& g) {
  impl_->gravity = g;
  impl_->dyn.setGravity(ToBt(g));
  for (auto& b : impl_->bodies) {
    b->gravitySet = false;
    Impl::Wake(*b);
  }
}
Vec3 Physics::Gravity() const {
  return impl_->gravity;
}

std::size_t Physics::BodyCount() const {
  return impl_->bodies.size();
}
std::size_t Physics::ColliderCount() const {
  return impl_->colliders.size();
}

void Physics::Shutdown() {
  if (!impl_ || impl_->shut) return;
  impl_->shut = true;
  for (auto& c : impl_->colliders) {
    c->component->state_ = nullptr;
    c->component->physics_ = nullptr;
  }
  for (auto& b : impl_->bodies) {
    b->component->state_ = nullptr;
    b->component->physics_ = nullptr;
  }
  impl_->RemoveAll();
  impl_->pairs.clear();
  ++impl_->pairsMark;
}

}  // namespace engine
