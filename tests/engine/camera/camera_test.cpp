/*
 * Tests how the main camera is chosen, the conversion between world, screen and rays, and the
 * brain that moves a camera to the winning virtual camera. The brain acts when frames are stepped,
 * so its tests change priorities or enabled states, step, and then read the rig's position and
 * field of view. Main-camera selection is checked right after each change, except for destruction,
 * which needs a step.
 */
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class CameraTest : public WorldTest {
 protected:
  void TearDown() override {
    // The screen size is set through the class and would carry over into later tests, so it is put
    // back here.
    Camera::SetScreenSize(1920, 1080);
    WorldTest::TearDown();
  }
  // The object is active from creation, so the order of calls is also the order of activation,
  // which settles ties in priority.
  VirtualCamera* Virtual(const char* name, Vec3 pos, int priority, float fov = 60) {
    SceneObject* o = world().CreateObject(name);
    o->transform().SetPosition(pos);
    auto* v = o->AddComponent<VirtualCamera>();
    v->priority = priority;
    v->fieldOfView = fov;
    return v;
  }
};

TEST_F(CameraTest, MainCameraRaysAndProjection) {
  EXPECT_EQ(Camera::Main(), nullptr);
  SceneObject* other = world().CreateObject("Other");
  // Has no tag, so it must not be taken for the main camera although it was created first.
  other->AddComponent<Camera>();
  SceneObject* o = world().CreateObject("Main");
  o->SetTag("MainCamera");
  auto* cam = o->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), cam);
  o->transform().SetPosition(Vec3(1, 2, 3));
  o->transform().SetEulerAngles(Vec3(0, 90, 0));  // looking along +x
  EXPECT_NEAR(cam->Aspect(), 16.0f / 9.0f, 1e-6f);

  Ray centre = cam->ViewportPointToRay(Vec3(0.5f, 0.5f, 0));
  EXPECT_NEAR(glm::distance(centre.direction, Vec3(1, 0, 0)), 0, 1e-5f);
  // The ray starts 0.3 in front of the camera along its view, here from x = 1 to 1.3, not at the
  // camera itself.
  EXPECT_NEAR(glm::distance(centre.origin, Vec3(1.3f, 2, 3)), 0, 1e-5f);

  // Round trip through the screen for a few points.
  const Vec3 points[] = {{11, 2, 3}, {11, 4, 1}, {6, 1, 5}};
  for (const Vec3& p : points) {
    Vec3 s = cam->WorldToScreenPoint(p);
    Ray r = cam->ScreenPointToRay(s);
    Vec3 back = r.GetPoint(glm::distance(r.origin, p));
    EXPECT_NEAR(glm::distance(back, p), 0, 1e-3f);
  }
  Vec3 s = cam->WorldToScreenPoint(Vec3(11, 2, 3));
  EXPECT_NEAR(s.x, 960, 1e-2f);
  EXPECT_NEAR(s.y, 540, 1e-2f);
  // The depth is measured from the camera position: 11 - 1 = 10, not the 9.7 left from the ray's
  // origin.
  EXPECT_NEAR(s.z, 10, 1e-4f);
  Camera::SetScreenSize(1000, 1000);
  EXPECT_FLOAT_EQ(cam->Aspect(), 1);
  // Top edge of the viewport is half the field of view up.
  Ray top = cam->ViewportPointToRay(Vec3(0.5f, 1, 0));
  EXPECT_NEAR(math::Angle(top.direction, Vec3(1, 0, 0)), 30, 1e-3f);
  o->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, MainCameraFollowsEnablingTagAndDestructionAndRequireMainRaises) {
  EXPECT_THROW(Camera::RequireMain(), NullReferenceError);
  SceneObject* first = world().CreateObject("first");
  first->SetTag("MainCamera");
  auto* a = first->AddComponent<Camera>();
  SceneObject* second = world().CreateObject("second");
  second->SetTag("MainCamera");
  auto* b = second->AddComponent<Camera>();
  EXPECT_EQ(&Camera::RequireMain(), a);
  a->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), b);
  // Enabling again puts this camera behind b in the order, so b stays the main one.
  a->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), b) << "the one enabled first";
  second->SetTag("Untagged");
  EXPECT_EQ(Camera::Main(), a);
  // The second camera is still enabled but has lost its tag, so nothing remains to be chosen once
  // this one is gone.
  world().Destroy(first);
  Step();
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, BrainFollowsHighestPriorityMostRecentAndBlends) {
  SceneObject* rig = world().CreateObject("Main");
  rig->SetTag("MainCamera");
  auto* cam = rig->AddComponent<Camera>();
  auto* brain = rig->AddComponent<CameraBrain>();
  brain->defaultBlend = 1;

  VirtualCamera* low = Virtual("Low", Vec3(0, 0, 0), 5, 40);
  VirtualCamera* main = Virtual("MainCam", Vec3(10, 0, 0), 10, 60);
  Step();
  EXPECT_EQ(brain->LiveCamera(), main);  // first pick is a cut
  EXPECT_EQ(rig->transform().Position(), Vec3(10, 0, 0));

  // A tie goes to the most recently activated; it blends over the default blend time.
  VirtualCamera* zoom = Virtual("Zoom", Vec3(20, 0, 0), 10, 20);
  Step();
  EXPECT_EQ(brain->LiveCamera(), zoom);
  EXPECT_TRUE(brain->IsBlending());
  // The step above already used one frame of the 1 s blend. At the halfway point the position is
  // 10 + (20 - 10) * 0.5 = 15 and the field of view 60 + (20 - 60) * 0.5 = 40.
  StepSeconds(0.5 - 1.0 / 60);  // half way: eased in-out gives exactly half
  EXPECT_NEAR(rig->transform().Position().x, 15, 1e-3f);
  EXPECT_NEAR(cam->fieldOfView, 40, 1e-3f);
  StepSeconds(0.6);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(rig->transform().Position(), Vec3(20, 0, 0));
  EXPECT_FLOAT_EQ(cam->fieldOfView, 20);

  // Re-activating an older camera makes it the most recent.
  main->gameObject().SetActive(false);
  main->gameObject().SetActive(true);
  Step();
  EXPECT_EQ(brain->LiveCamera(), main);
  zoom->gameObject().SetActive(false);
  // One rival goes by its object, the other by its component; either way it must leave the
  // contest, so the camera with priority 5 wins.
  main->SetEnabled(false);
  Step();
  EXPECT_EQ(brain->LiveCamera(), low);

  // A disabled brain leaves the camera to code.
  brain->SetEnabled(false);
  rig->transform().SetPosition(Vec3(-3, 0, 0));
  // Twice the blend time, so an active brain would certainly have moved the rig back by now.
  StepSeconds(2);
  EXPECT_EQ(rig->transform().Position(), Vec3(-3, 0, 0));
  brain->SetEnabled(true);
  StepSeconds(2);
  EXPECT_EQ(rig->transform().Position(), Vec3(0, 0, 0));
}

}  // namespace
