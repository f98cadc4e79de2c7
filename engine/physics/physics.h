#pragma once
// The physics world of a scene: rigid bodies and colliders simulated in fixed steps, ray casts,
// sphere overlaps and contact/trigger callbacks.
//
// Each fixed step: transforms are pushed to the simulation (objects moved by code are teleported,
// kinematic bodies follow their transforms), the step integrates, dynamic bodies' transforms and
// velocities are pulled back, then contact and trigger enter/exit callbacks run for pairs that
// started or stopped touching. Callbacks go to the enabled components of both collider objects (and
// of each collider's body object when that is another object); a component deactivated earlier in
// the same dispatch gets nothing more. A pair whose collider was disabled or deactivated gets an
// exit on the side that is still live.
//
// Queries see moved transforms at once and never hit disabled colliders or inactive objects. Ray
// casts hit triggers, ignore colliders that contain the origin, and return the nearest hit only.
//
// Layers: a collider filters by its own object's layer in queries; a body's solid colliders collide
// by the body object's layer in the simulation (the collision matrix), and contact callbacks are
// also filtered per collider pair.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  // The body's transform when the collider has a body, else the collider's own.
  Transform* transform() const;
};

class Physics final : public System {
 public:
  explicit Physics(World& world);
  ~Physics() override;

  // --- Static helpers on the current world
  static Physics& Get();
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit);
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e5f) {
    return Raycast(origin, direction, maxDistance, kDefaultRaycastLayers, hit);
  }
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                              std::uint32_t layerMask = kAllLayers);
  // Calls `f` on each collider OverlapSphere would list, from a list lent for the call, so an
  // explosion in battle tests its sphere without allocating. Calls may nest.
  template <class F>
  static void ForEachOverlap(const Vec3& center, float radius, F&& f, std::uint32_t layerMask = kAllLayers) {
    std::vector<Collider*> list = TakeOverlapList();
    Get().Overlap(center, radius, layerMask, list);
    for (Collider* c : list) f(c);
    GiveOverlapList(std::move(list));
  }
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // --- The same on this world
  bool CastRay(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
               RaycastHit& hit);
  // Fills `out` (cleared first) with one entry per collider touching the sphere, triggers included.
  void Overlap(const Vec3& center, float radius, std::uint32_t layerMask, std::vector<Collider*>& out);
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  void SetGravity(const Vec3& g);
  Vec3 Gravity() const;

  // Steps the simulation without a frame (tools and benchmarks).
  void Simulate(float dt) { FixedStep(dt); }
  std::size_t BodyCount() const;
  std::size_t ColliderCount() const;

  // System hooks.
  void FixedStep(float dt) override;
  void Shutdown() override;

  // Raw access for the wrapper-overhead benchmark only: the underlying dynamics world, after a
  // sync so that it matches the scene. Returns an opaque pointer; game code never uses it.
  void* RawWorldForBenchmark();

  struct Impl;

 private:
  static std::vector<Collider*> TakeOverlapList();
  static void GiveOverlapList(std::vector<Collider*> list);
  friend class Collider;
  friend class Rigidbody;
  void Register(Collider& c);
  // transformAlive: false from a destructor, when the object's transform may be gone already.
  void Unregister(Collider& c, bool transformAlive);
  void Register(Rigidbody& b);
  void Unregister(Rigidbody& b, bool transformAlive);

  World& world_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
