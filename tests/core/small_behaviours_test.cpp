/*
 * Checks a set of small scene components and the touch helper by building a scene, stepping frames
 * and reading back the object, label, slider or rotation they change. Setting the time scale to 0
 * separates what follows game time from what advances per frame. Switching objects off and on
 * shows which state starts afresh at an enable.
 */
#include "core/small_behaviours.h"

#include "core/touch_utility.h"
#include "engine/camera/camera.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "foundation_fixture.h"

using engine::SceneObject;
using engine::World;

using SmallBehavioursTest = FoundationTest;

TEST_F(SmallBehavioursTest, AutoSetInactiveWaitsGameTimeAndRestartsOnEachEnable) {
  SceneObject* o = nullptr;
  LoadScene(1, [&](World& w) {
    o = w.CreateObject("Effect");
    o->AddComponent<AutoSetInactive>()->delay = 2;
  });
  engine::Time::SetTimeScale(0);
  StepSeconds(5);
  EXPECT_TRUE(o->ActiveSelf()) << "no game time passes at time scale 0";
  engine::Time::SetTimeScale(1);
  StepSeconds(1.5);
  // The toggle comes 1.5 s into a 2 s wait. Had the wait carried on, the next 1.5 s would make 3 s
  // and switch the object off; counted from the toggle, 1.5 s leaves it on and another 0.6 s makes
  // 2.1 s.
  o->SetActive(false);
  o->SetActive(true);
  StepSeconds(1.5);
  EXPECT_TRUE(o->ActiveSelf()) << "the wait started again from zero";
  StepSeconds(0.6);
  EXPECT_FALSE(o->ActiveSelf());
}

TEST_F(SmallBehavioursTest, WheelsAndWingsTurnPerFrameEvenAtTimeScaleZero) {
  SceneObject* wheel = nullptr;
  SceneObject* rotor = nullptr;
  LoadScene(1, [&](World& w) {
    wheel = w.CreateObject("Wheel");
    wheel->AddComponent<WheelRotation>();
    rotor = w.CreateObject("Rotor");
    rotor->AddComponent<WingRotation>();
  });
  engine::Time::SetTimeScale(0);
  Step(30);
  // Thirty frames for -30 degrees about x is one degree a frame. Comparing by angle avoids
  // depending on the sign of the quaternion.
  EXPECT_NEAR(engine::math::Angle(wheel->transform().LocalRotation(), engine::math::Euler(-30, 0, 0)), 0,
              0.05);
  Step(3);
  // The rotor has turned for all 33 frames, 30 + 3, at -30 degrees each: -990, the same
  // orientation as 90 degrees about y.
  EXPECT_NEAR(engine::math::Angle(rotor->transform().LocalRotation(), engine::math::Euler(0, -990, 0)), 0,
              0.05);
}

TEST_F(SmallBehavioursTest, AirStrikeWingTurnsInGameTimeAndStopsOnDisable) {
  SceneObject* wing = nullptr;
  AirStrikeWingRotation* spin = nullptr;
  LoadScene(1, [&](World& w) {
    SceneObject* plane = w.CreateObject("Plane");
    wing = w.CreateObject("Wing", plane);
    // The component sits on the plane and turns the child it is given, so the checks read the
    // wing's transform.
    spin = plane->AddComponent<AirStrikeWingRotation>();
    spin->wing = wing;
  });
  // The first pass runs at enable with the frame time of 0 of a world that has not stepped.
  engine::Time::SetTimeScale(0);
  Step(10);
  EXPECT_NEAR(engine::math::Angle(wing->transform().LocalRotation(), engine::math::Euler(0, 0, 0)), 0, 1e-3);
  engine::Time::SetTimeScale(1);
  Step(1);
  engine::Quat turned = wing->transform().LocalRotation();
  EXPECT_GT(engine::math::Angle(turned, engine::math::Euler(0, 0, 0)), 1);
  spin->SetEnabled(false);
  Step(3);
  // Exact equality, not a tolerance: once disabled, the component must not write the rotation at
  // all.
  EXPECT_EQ(wing->transform().LocalRotation(), turned);
}

TEST_F(SmallBehavioursTest, FPSCounterShowsSixtyAndKeepsItsLabelAtTimeScaleZero) {
  engine::Text* label = nullptr;
  SceneObject* o = nullptr;
  LoadScene(1, [&](World& w) {
    o = w.CreateObject("FPS");
    label = o->AddComponent<engine::Text>();
    // A placeholder the counter would not produce, so the test can tell an untouched label from a
    // written one.
    label->text = "--";
    o->AddComponent<FPSCounter>();
  });
  EXPECT_EQ(label->text, "--") << "frame time 0 at the first pass";
  Step(12);
  EXPECT_EQ(label->text, "60");
  engine::Time::SetTimeScale(0);
  // The toggle starts the counter again while no game time passes; such a pass must leave the last
  // reading in place.
  o->SetActive(false);
  o->SetActive(true);
  Step(3);
  EXPECT_EQ(label->text, "60");
}

TEST_F(SmallBehavioursTest, IndicatorPulsesFromOneAndItsTweenDiesOnDisable) {
  SceneObject* marker = nullptr;
  LoadScene(1, [&](World& w) {
    marker = w.CreateObject("Marker");
    // Starting at 3 proves that the component itself sets the scale to 1 when enabled.
    marker->transform().SetLocalScale(engine::Vec3(3));
    marker->AddComponent<Indicator>()->curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  });
  EXPECT_EQ(marker->transform().LocalScale(), engine::Vec3(1));
  StepSeconds(1);
  EXPECT_NEAR(marker->transform().LocalScale().x, 1.05f, 0.01f);
  EXPECT_TRUE(engine::Tweens::IsTweening(marker));
  marker->SetActive(false);
  // No frame is stepped after the switch-off, so the tween has to end within the disable itself.
  EXPECT_FALSE(engine::Tweens::IsTweening(marker));
}

TEST_F(SmallBehavioursTest, HealthBarIsFullAtEveryEnable) {
  SceneObject* bar = nullptr;
  engine::Slider* slider = nullptr;
  LoadScene(1, [&](World& w) {
    bar = w.CreateObject("HealthBar");
    slider = bar->AddComponent<engine::Slider>();
    // A value other than 1 before the enable shows that the full bar comes from the reset
    // component.
    slider->SetValue(0.25f);
    bar->AddComponent<ResetSliderHealthBar>();
  });
  EXPECT_FLOAT_EQ(slider->Value(), 1);
  slider->SetValue(0.1f);
  bar->SetActive(false);
  bar->SetActive(true);
  EXPECT_FLOAT_EQ(slider->Value(), 1);
}

TEST_F(SmallBehavioursTest, TouchUtilityKeepsItsFlagAndReportsNoTouches) {
  LoadScene(1, [](World&) {});
  Step();
  EXPECT_TRUE(TouchUtility::Enabled());
  TouchUtility::SetEnabled(false);
  EXPECT_FALSE(TouchUtility::Enabled());
  // The flag is reached through the class, not through an object of this scene, so the test puts
  // it back as it found it.
  TouchUtility::SetEnabled(true);
  EXPECT_EQ(TouchUtility::TouchCount(), 0);
}

TEST_F(SmallBehavioursTest, LabelsFaceTheMainCameraAndWaitWhenThereIsNone) {
  SceneObject* label = nullptr;
  SceneObject* cam = nullptr;
  LoadScene(1, [&](World& w) {
    label = w.CreateObject("HealthLabel");
    label->AddComponent<UILookAtScreen>();
    cam = w.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
  });
  const engine::Quat turned = engine::math::Euler(10, 200, 0);
  cam->transform().SetRotation(turned);
  Step();
  // The label takes over the camera's rotation. It is not aimed at the camera's position, which
  // here is the same point as its own.
  EXPECT_NEAR(engine::math::Angle(label->transform().Rotation(), turned), 0, 1e-3f);
  cam->SetActive(false);
  Step();  // no main camera: the frame is skipped, nothing is logged
  EXPECT_NEAR(engine::math::Angle(label->transform().Rotation(), turned), 0, 1e-3f);
}
