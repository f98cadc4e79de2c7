// Rays are tested against boxes, spheres and capsules by the engine's own exact tests: they must
// agree with the simulation library's general ray test on every shape, pose and scale.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class RaycastShapesTest : public WorldTest {
 protected:
  SceneObject* Place(const char* name, Vec3 pos, Vec3 euler, SceneObject* parent = nullptr) {
    SceneObject* o = world().CreateObject(name, parent);
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles(euler);
    return o;
  }
};

TEST_F(RaycastShapesTest, ExactTestsAgreeWithTheLibrarysRayTest) {
  SceneObject* box = Place("Box", Vec3(0, 0, 0), Vec3(20, 30, 10));
  box->transform().SetLocalScale(Vec3(1.5f, 1, 1));
  box->AddComponent<BoxCollider>()->size = Vec3(2, 1, 3);
  Place("Sphere", Vec3(5, 0, 0), Vec3(0))->AddComponent<SphereCollider>()->radius = 1;
  auto* capsule = Place("Capsule", Vec3(-5, 0, 0), Vec3(0, 10, 40))->AddComponent<CapsuleCollider>();
  capsule->radius = 0.5f;
  capsule->height = 3;
  SceneObject* body = Place("Compound", Vec3(0, 0, 6), Vec3(0, 45, 0));
  body->AddComponent<BoxCollider>()->size = Vec3(1);
  SceneObject* part = Place("Part", Vec3(0, 0, 0), Vec3(0), body);
  part->transform().SetLocalPosition(Vec3(1.2f, 0.3f, 0));
  part->AddComponent<SphereCollider>()->radius = 0.6f;
  body->AddComponent<Rigidbody>()->isKinematic = true;
  Physics& physics = world().GetSystem<Physics>();
  auto& library = *static_cast<btCollisionWorld*>(physics.RawWorldForBenchmark());

  const Vec3 centers[] = {Vec3(0, 0, 0), Vec3(5, 0, 0), Vec3(-5, 0, 0), Vec3(0, 0, 6)};
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> u(-1, 1);
  // The library's test is iterative: it stops within a centimetre of the surface, so it may report a
  // ray that passes that close as a hit, and its normal near an edge leans between the faces.
  int hits = 0, checked = 0, differ = 0, normalsAgree = 0;
  for (int i = 0; i < 800; ++i) {
    const Vec3 target = centers[i % 4] + Vec3(u(rng), u(rng), u(rng)) * 2.0f;
    Vec3 away(u(rng), u(rng), u(rng));
    if (glm::length(away) < 0.1f) continue;
    const Vec3 origin = target + glm::normalize(away) * 12.0f;
    const Vec3 dir = glm::normalize(target - origin);
    const float len = 30;
    btVector3 from(origin.x, origin.y, origin.z), to = from + btVector3(dir.x, dir.y, dir.z) * len;
    btCollisionWorld::ClosestRayResultCallback expected(from, to);
    library.rayTest(from, to, expected);
    if (expected.hasHit() && expected.m_closestHitFraction <= 0) continue;  // starts inside
    RaycastHit hit;
    const bool got = physics.CastRay(origin, dir, len, kAllLayers, hit);
    ++checked;
    if (got != expected.hasHit()) {
      ++differ;
      continue;
    }
    if (!got) continue;
    ++hits;
    SCOPED_TRACE(i);
    // Within a centimetre of the surface, measured along the ray.
    const float incidence = std::max(-glm::dot(hit.normal, dir), 0.1f);
    EXPECT_NEAR(hit.distance, expected.m_closestHitFraction * len, 0.012f / incidence)
        << hit.collider->gameObject().Name();
    EXPECT_NEAR(glm::length(hit.normal), 1, 1e-4f);
    EXPECT_LT(glm::dot(hit.normal, dir), 0);
    const btVector3 n = expected.m_hitNormalWorld.normalized();
    if (n.dot(btVector3(hit.normal.x, hit.normal.y, hit.normal.z)) > 0.99f) ++normalsAgree;
  }
  EXPECT_GT(checked, 700);
  EXPECT_GT(hits, 200);
  EXPECT_LT(differ, checked / 50);
  EXPECT_GT(normalsAgree, hits * 9 / 10);
}

}  // namespace
