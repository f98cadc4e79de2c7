/*
 * Steps a world in quarter-second frames and checks what tweens do to their targets, their handles
 * and their completion callbacks. The ease formulas are checked on their own, without a world. The
 * first frame of a world carries no time, so a one-second tween created before it needs five
 * frames to finish. Expected values follow from start + (end - start) * ease(elapsed / duration),
 * with out-quad as the ease where a test sets none.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// ---------------------------------------------------------------- eases

struct EaseCase {
  Ease ease;
  float at0, atHalf, at1;
};

// Expected middles computed from the textbook formulas (back overshoot 1.70158).
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0, 0.5f, 1},          {Ease::InSine, 0, 0.29289322f, 1},  // 1 - cos(pi/4)
    {Ease::OutSine, 0, 0.70710678f, 1},                                      // sin(pi/4)
    {Ease::InOutSine, 0, 0.5f, 1},       {Ease::InQuad, 0, 0.25f, 1},
    {Ease::OutQuad, 0, 0.75f, 1},        {Ease::InOutQuad, 0, 0.5f, 1},
    {Ease::InCubic, 0, 0.125f, 1},       {Ease::OutCubic, 0, 0.875f, 1},
    {Ease::InOutCubic, 0, 0.5f, 1},      {Ease::InQuart, 0, 0.0625f, 1},
    {Ease::OutQuart, 0, 0.9375f, 1},     {Ease::InOutQuart, 0, 0.5f, 1},
    {Ease::InQuint, 0, 0.03125f, 1},     {Ease::OutQuint, 0, 0.96875f, 1},
    {Ease::InOutQuint, 0, 0.5f, 1},      {Ease::InExpo, 0, 0.03125f, 1},  // 2^-5
    {Ease::OutExpo, 0, 0.96875f, 1},     {Ease::InOutExpo, 0, 0.5f, 1},
    {Ease::InCirc, 0, 0.13397460f, 1},  // 1 - sqrt(3/4)
    {Ease::OutCirc, 0, 0.86602540f, 1},  {Ease::InOutCirc, 0, 0.5f, 1},
    {Ease::InElastic, 0, -0.015625f, 1},  // -2^-5 sin(-5.75 * 2pi/3)
    {Ease::OutElastic, 0, 1.015625f, 1}, {Ease::InOutElastic, 0, 0.5f, 1},
    {Ease::InBack, 0, -0.0876975f, 1},  // 2.70158/8 - 1.70158/4
    {Ease::OutBack, 0, 1.0876975f, 1},   {Ease::InOutBack, 0, 0.5f, 1},
    {Ease::InBounce, 0, 0.234375f, 1},   {Ease::OutBounce, 0, 0.765625f, 1},
    {Ease::InOutBounce, 0, 0.5f, 1},
};

TEST(EaseTest, EachEaseMatchesItsFormulaAtStartMiddleAndEnd) {
  for (const EaseCase& c : kEaseCases) {
    // The checks below are shared by the whole table, so a failure has to name its ease, here by
    // enum number.
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(EaseValue(c.ease, 0), c.at0, 1e-5f);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-5f);
    EXPECT_NEAR(EaseValue(c.ease, 1), c.at1, 1e-5f);
  }
  // Off-centre points catch a half of an in-out ease swapped for the other.
  EXPECT_NEAR(EaseValue(Ease::InOutQuart, 0.25f), 8 * std::pow(0.25f, 4.0f), 1e-6f);
  // 8 * 0.25^4 is 0.03125, so the two quarter points must give 0.03125 and 0.96875, mirrored about
  // the middle.
  EXPECT_NEAR(EaseValue(Ease::InOutQuart, 0.75f), 1 - 8 * std::pow(0.25f, 4.0f), 1e-6f);
  // 0.9 lies just below 2.5/2.75 = 0.909, so it falls on the third arc of the bounce: 7.5625 *
  // 0.0818^2 + 0.9375 = 0.988.
  EXPECT_NEAR(EaseValue(Ease::OutBounce, 0.9f), 7.5625f * std::pow(0.9f - 2.25f / 2.75f, 2.0f) + 0.9375f,
              1e-6f);
}

// ---------------------------------------------------------------- tweens

// 0.25 s frames: exact in binary, so tween fractions land on exact values.
class TweenTest : public WorldTest {
 protected:
  TweenTest() : tw4(0.25) {}
  // After the timeless first frame, Frame(4) advances one second of real time.
  void Frame(int n = 1) { tw4.Step(n); }
  SceneObject* Make(const char* name = "obj") { return tw4.world.CreateObject(name); }
  testing_support::TestWorld tw4;
};

TEST_F(TweenTest, ScaleFollowsEaseAndCompletesOnceWithExactEnd) {
  SceneObject* o = Make();
  int completed = 0;
  Tween t = Tween::Scale(o, 3.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  EXPECT_TRUE(t.IsActive());
  Frame();  // first frame carries no real time
  // Two timed frames are 0.5 s of 1 s, so the scale is 1 + (3 - 1) * 0.5 = 2.
  Frame(2);
  EXPECT_FLOAT_EQ(o->transform().LocalScale().x, 2.0f);
  Frame(2);
  // Compared without a tolerance: the last step has to land on the end value itself, not on a
  // rounded sum.
  EXPECT_EQ(o->transform().LocalScale(), Vec3(3));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  Frame(3);
  EXPECT_EQ(completed, 1);
  // The handle stays harmless after the end.
  t.SetEase(Ease::InBack).SetLoops(3).Kill(true);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  SceneObject* o = Make();
  Tween::MoveX(o, 10, 1.0f);
  Frame();
  Frame(2);
  // Out-quad at the half is 1 - 0.5^2 = 0.75, hence 7.5 of 10, where a linear ease would give 5.
  EXPECT_FLOAT_EQ(o->transform().Position().x, 7.5f);
}

// The delay uses up two timed frames, and the start is read when it runs out. Halfway is therefore
// 6 + (10 - 6) / 2 = 8; a start read at creation would give 2 + (10 - 2) / 2 = 6. The x and z
// written during the delay must survive, since the tween owns y alone.
TEST_F(TweenTest, DelayReadsStartWhenItEndsAndMovesOneAxisOnly) {
  SceneObject* o = Make();
  o->transform().SetPosition({1, 2, 3});
  Tween::MoveY(o, 10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  Frame();
  Frame();
  o->transform().SetPosition({5, 6, 7});  // moved during the delay: the tween starts from here
  Frame();
  EXPECT_EQ(o->transform().Position(), Vec3(5, 6, 7));
  Frame();
  EXPECT_EQ(o->transform().Position(), Vec3(5, 8, 7));
  Frame();
  EXPECT_EQ(o->transform().Position(), Vec3(5, 10, 7));
}

TEST_F(TweenTest, OneAxisMoveWithoutDelayStartsFromThatAxis) {
  SceneObject* o = Make();
  o->transform().SetPosition({1, 2, 3});
  SceneObject* child = Make("child");
  child->SetParent(o);
  child->transform().SetLocalPosition({4, 5, 6});
  Tween::MoveY(o, 10, 1.0f).SetEase(Ease::Linear);
  // Axis 2 is z. Local z runs from 6 to 10 and stands at 8 halfway, whatever the parent's own
  // tween does to the child's world position meanwhile.
  Tween::MoveAxis(child, 2, 10, 1.0f, true).SetEase(Ease::Linear);
  Frame();
  Frame(2);
  EXPECT_EQ(o->transform().Position(), Vec3(1, 6, 3));
  EXPECT_EQ(child->transform().LocalPosition(), Vec3(4, 5, 8));
}

// At the end of a pass, Restart jumps back to 0, Yoyo turns round, and Incremental starts the next
// pass from where the last one ended, so three passes reach 3. After its final pass a finite tween
// keeps its last value: 1 for Restart, but 0 for two Yoyo passes.
TEST_F(TweenTest, LoopKinds) {
  struct Case {
    LoopType type;
    int loops;
    float expected[6];  // value after each 0.25 s frame, one pass = 0.5 s linear 0 -> 1
  };
  const Case cases[] = {
      {LoopType::Restart, 2, {0.5f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f}},
      {LoopType::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f}},
      {LoopType::Incremental, 3, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}},
      {LoopType::Yoyo, -1, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
  };
  Frame();  // the first frame of a test world carries no time
  for (const Case& c : cases) {
    // The loop count is part of the trace because Yoyo appears twice, once finite and once
    // endless.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    SceneObject* o = Make();
    o->transform().SetLocalPosition({0, 0, 0});
    int completed = 0;
    Tween t =
        Tween::MoveLocal(o, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
          ++completed;
        });
    for (float expected : c.expected) {
      Frame();
      EXPECT_NEAR(o->transform().LocalPosition().x, expected, 1e-6f);
    }
    if (c.loops < 0) {
      // 40 frames are 10 s, or 20 more passes.
      Frame(40);
      EXPECT_TRUE(t.IsActive());
      EXPECT_EQ(completed, 0);  // an endless tween never completes
      // The callback refers to a counter local to this iteration, so the endless tween must be
      // gone before the iteration ends.
      t.Kill();
    } else {
      EXPECT_EQ(completed, 1);
    }
  }
}

// The backward pass replays the ease in reverse. At 1.25 s it evaluates in-quad at 0.75, which is
// 0.5625; easing the return as a fresh pass would give 1 - 0.25^2 = 0.9375.
TEST_F(TweenTest, YoyoAppliesTheEasePerHalfBackward) {
  SceneObject* o = Make();
  Tween::MoveX(o, 1, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Frame();
  Frame(5);  // 0.25 into the backward pass: in-quad of 0.75
  EXPECT_NEAR(o->transform().Position().x, 0.5625f, 1e-6f);
}

// The curve's own time span is stretched over the duration, so 0.5 s of 1 s reads the curve at
// time 1. The final value is start + (end - start) * curve(2) = 1 + 1 * 0 = 1: a curve that ends
// at 0 must not be snapped to the target value on completion.
TEST_F(TweenTest, CurveEaseSetsTheCurveValueAtEveryStepIncludingTheLast) {
  SceneObject* o = Make();
  // A pulse: 0 -> 1 -> 0 over the curve's time 0..2.
  AnimationCurve pulse({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
  int completed = 0;
  Tween::Scale(o, 2.0f, 1.0f).SetEase(pulse).OnComplete([&] { ++completed; });
  Frame();
  Frame(2);
  EXPECT_FLOAT_EQ(o->transform().LocalScale().x, 2.0f);  // curve(1) = 1
  Frame(2);
  EXPECT_FLOAT_EQ(o->transform().LocalScale().x, 1.0f);  // curve(2) = 0: back at the start
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  SceneObject* a = Make("a");
  SceneObject* b = Make("b");
  int aDone = 0, bDone = 0;
  Tween ta = Tween::Scale(a, 5.0f, 1.0f).OnComplete([&] { ++aDone; });
  Tween tb = Tween::Scale(b, 5.0f, 1.0f).OnComplete([&] { ++bDone; });
  // One timed frame, so both tweens are under way but unfinished when they are killed.
  Frame(2);
  const float aMid = a->transform().LocalScale().x;
  ta.Kill();
  tb.Kill(true);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(bDone, 1);
  EXPECT_EQ(b->transform().LocalScale(), Vec3(5));
  // Two seconds, longer than the whole duration: a tween that was still alive would have moved or
  // completed by now.
  Frame(8);
  EXPECT_EQ(a->transform().LocalScale().x, aMid);  // left where it stood
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(bDone, 1);
}

// The scale tween ends on the second frame, and its callback kills the move tween, which was
// created later and is still waiting for its turn in that frame. The value tween on the other
// object must get its step all the same, so removing entries in the middle of a pass may not skip
// a neighbour.
TEST_F(TweenTest, KillAllOfATargetFromACompletionSkipsTheRestOfThatFrame) {
  SceneObject* o = Make();
  SceneObject* other = Make("other");
  int otherSteps = 0;
  // Like a pop-up: on completion every tween still on the object stops.
  Tween::Scale(o, 1.0f, 0.25f).OnComplete([&] { Tweens::KillAll(o); });
  Tween later = Tween::MoveX(o, 100, 10.0f);
  Tween::Value(other, 0, 1, 10.0f, [&](float) { ++otherSteps; });
  Frame();
  Frame();
  EXPECT_FALSE(later.IsActive());
  EXPECT_EQ(o->transform().Position().x, 0.0f);  // killed before its step in the same frame
  // The setter also runs on the timeless first frame, so two frames make two steps.
  EXPECT_EQ(otherSteps, 2);
  EXPECT_EQ(Tweens::KillAll(other), 1);
}

// A tween belongs to the thing it was started on. The colour tween belongs to the Text component,
// so a plain KillAll on the object leaves it running, and it is taken only when the last argument
// asks for components too.
TEST_F(TweenTest, KillAllWithComponentsTakesWidgetTweensOfTheObject) {
  SceneObject* o = Make();
  auto* text = o->AddComponent<Text>();
  Tween::Scale(o, 2.0f, 1.0f);
  Tween c = Tween::Colour(text, Color{1, 0, 0, 1}, 1.0f);
  EXPECT_EQ(Tweens::KillAll(o), 1);
  EXPECT_TRUE(c.IsActive());
  Tween::Scale(o, 2.0f, 1.0f);
  EXPECT_EQ(Tweens::KillAll(o, false, true), 2);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TimeModeIsTakenAtCreationAndRealTimeRunsAtTimeScaleZero) {
  SceneObject* game = Make("game");
  SceneObject* real = Make("real");
  Tween::MoveX(game, 1, 1.0f).SetEase(Ease::Linear);
  Tweens::SetDefaultIgnoreTimeScale(true);
  Tween::MoveX(real, 1, 1.0f).SetEase(Ease::Linear);
  // The default is shared by later tweens, so it is put back right after the one that needs it.
  Tweens::SetDefaultIgnoreTimeScale(false);  // changes nothing for tweens already made
  Frame();
  Time::SetTimeScale(0);
  // Half a second of real time at scale 0: the game tween stands still while the real-time one
  // gets halfway.
  Frame(2);
  EXPECT_EQ(game->transform().Position().x, 0.0f);
  EXPECT_FLOAT_EQ(real->transform().Position().x, 0.5f);
  Time::SetTimeScale(0.5f);
  // At scale 0.5 these two frames give the game tween 0.25 s, while the other receives its
  // remaining 0.5 s.
  Frame(2);
  EXPECT_FLOAT_EQ(game->transform().Position().x, 0.25f);
  EXPECT_FLOAT_EQ(real->transform().Position().x, 1.0f);
}

// Both tweens write y in the same frame, 50 first and then 20 as part of the whole position.
// Stepping in another order would leave y at 50.
TEST_F(TweenTest, StepsInCreationOrderSoTheLastWriterWins) {
  SceneObject* cam = Make("camera");
  Tween::MoveY(cam, 50, 1.0f);
  Tween::Move(cam, {10, 20, 30}, 1.0f);
  Frame();
  Frame(4);
  EXPECT_EQ(cam->transform().Position(), Vec3(10, 20, 30));
}

TEST_F(TweenTest, RunsOnInactiveTargetsAndDiesSilentlyWithDestroyedOnes) {
  SceneObject* hidden = Make("hidden");
  hidden->SetActive(false);
  SceneObject* doomed = Make("doomed");
  auto* label = doomed->AddComponent<Text>();
  int calls = 0;
  Tween::Scale(hidden, 2.0f, 0.5f);
  Tween fade = Tween::Fade(label, 0, 1.0f).OnComplete([&] { ++calls; });
  // The setter uses label directly, so it must not run once the label is destroyed.
  Tween money = Tween::Value(label, 0, 100, 1.0f, [&](float v) {
                  label->text = std::to_string(v);
                }).OnComplete([&] { ++calls; });
  Frame();
  Frame(2);
  EXPECT_EQ(hidden->transform().LocalScale(), Vec3(2));
  tw4.world.Destroy(doomed);
  Frame(8);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(money.IsActive());
  EXPECT_EQ(calls, 0);
  // Completing a tween whose target has died must not run the callback either.
  fade.Kill(true);
  EXPECT_EQ(calls, 0);
}

// Each tween lasts two timed frames, so the first block of checks sees the middle of every range:
// -505 / 2 = -252.5 for the anchor, 0.55 / 2 = 0.275 for the float and 90 / 2 = 45 degrees for the
// rotation.
TEST_F(TweenTest, WidgetAndGenericKinds) {
  SceneObject* o = Make();
  auto* rect = o->AddComponent<RectTransform>();
  auto* image = o->AddComponent<Image>();
  auto* group = o->AddComponent<CanvasGroup>();
  rect->SetAnchoredPosition({0, -505});
  float material = 0;
  Tween::AnchorPos(rect, {0, 0}, 0.5f).SetEase(Ease::Linear);
  Tween::Colour(image, Color{0, 0, 0, 0}, 0.5f).SetEase(Ease::Linear);
  Tween::Fade(group, 0, 0.5f).SetEase(Ease::Linear);
  // Float has no property of its own: it reads its start through the getter and writes through the
  // setter, while the image serves as the target.
  Tween::Float(
      image, [&] { return material; }, [&](float v) { material = v; }, 0.55f, 0.5f)
      .SetEase(Ease::Linear);
  Tween::RotateLocal(o, Vec3(0, 90, 0), 0.5f).SetEase(Ease::Linear);
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -252.5f);
  EXPECT_FLOAT_EQ(image->color.g, 0.5f);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FLOAT_EQ(material, 0.275f);
  EXPECT_NEAR(o->transform().LocalEulerAngles().y, 45.0f, 1e-3f);
  Frame();
  EXPECT_EQ(rect->AnchoredPosition(), Vec2(0, 0));
  EXPECT_NEAR(o->transform().LocalEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(TweenTest, MissingTargetGivesAnInactiveHandleAndAnError) {
  ExpectErrors();
  // The cast gives the null a type for the SceneObject parameter. Chaining OnComplete onto the
  // inactive handle has to be harmless.
  Tween t = Tween::Scale(static_cast<SceneObject*>(nullptr), 1.0f, 1.0f).OnComplete([] {});
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "missing object"));
}

TEST_F(TweenTest, AValueTweenDiesWithItsOwnersScene) {
  ExpectErrors();
  World& w = tw4.world;
  int steps = 0;
  bool completed = false;
  w.RegisterScene(1, "play", [&](World& world) {
    world.CreateObject("money");
    return true;
  });
  w.RegisterScene(0, "map", [](World& world) {
    world.CreateObject("map");
    return true;
  });
  ASSERT_TRUE(w.LoadSceneNow(1));
  Tween money = Tween::Value(w.FindObject("money"), 0, 100, 10.0f, [&](float) { ++steps; }).OnComplete([&] {
    completed = true;
  });
  Frame(2);
  // Shows that the tween really ran before the scene changed; otherwise the unchanged count below
  // would prove nothing.
  EXPECT_EQ(steps, 2);
  ASSERT_TRUE(w.LoadSceneNow(0));
  Frame(4);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(money.IsActive());
  EXPECT_FALSE(completed);

  EXPECT_FALSE(Tween::Value(nullptr, 0, 1, 1.0f, [](float) {}).IsActive());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "a value tween was asked for on a missing object"));
}

// Both tweens end on the second frame, and the throwing one was created first. The scale must
// still reach 2 in that frame, and the failure is logged exactly once.
TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  ExpectErrors();
  SceneObject* o = Make();
  Tween::Value(o, 0, 1, 0.25f, [](float) {}).OnComplete([] { throw NullReferenceError("gone"); });
  Tween::Scale(o, 2.0f, 0.25f);
  Frame(2);
  EXPECT_EQ(o->transform().LocalScale(), Vec3(2));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
