#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/curve.h"
#include "engine/core/scene_object.h"
#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

TEST(AnimationCurve, ValuesAtKeysAndBetween) {
  // Keys with tangents: a rise with slope 2 out of the first key, flat at the peak, slope -1 into
  // the last.
  AnimationCurve c({{0, 0, 0, 2}, {1, 1, 0, 0}, {3, 0, -1, 0}});
  struct Case {
    float t, expect;
  };
  const Case cases[] = {
      {-1, 0},
      {0, 0},
      {1, 1},
      {3, 0},
      {5, 0},  // at and beyond the keys
      // h00*0 + h10*1*2 + h01*1 + h11*1*0 at s = 0.5: 0.125*2 + 0.5
      {0.5f, 0.75f},
      // second segment, dt = 2, s = 0.5: 0.5*1 + 0.125*2*0 + 0.5*0 + (-0.125)*2*(-1)
      {2, 0.75f},
  };
  for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.expect, 1e-5f) << "t=" << k.t;
  EXPECT_NEAR(AnimationCurve::Linear(0, 0, 1, 10).Evaluate(0.3f), 3, 1e-4f);
  EXPECT_NEAR(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), 0.15625f, 1e-5f);
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

class AnimatorTest : public WorldTest {};

// Placed before the animator on its object: its wake runs before the animator's.
class Runner : public Component {
 public:
  void OnWake() override { gameObject().GetComponent<Animator>()->SetBool("isRunning", true); }
};

TEST_F(AnimatorTest, ParametersExistBeforeTheAnimatorWakes) {
  SceneObject* enemy = world().CreateTemplate("Enemy");
  enemy->AddComponent<Runner>();
  enemy->AddComponent<Animator>()->boolParameters = {"isRunning"};
  SceneObject* copy = world().Instantiate(*enemy);
  EXPECT_TRUE(copy->GetComponent<Animator>()->GetBool("isRunning"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(AnimatorTest, ParametersStateAndCallRecord) {
  SceneObject* o = world().CreateObject("Enemy");
  auto* a = o->AddComponent<Animator>();
  a->boolParameters = {"isRunning"};
  a->triggerParameters = {"isDead"};
  a->floatParameters = {"blend"};
  a->intParameters = {"weapon"};
  a->states = {"Gun_Firing_Rifle"};

  a->SetBool("isRunning", true);
  a->SetTrigger("isDead");
  a->SetTrigger("isDead");
  a->SetFloat("blend", 0.5f);
  a->SetInteger("weapon", 3);
  a->Play("Gun_Firing_Rifle");
  a->speed = 0.3f;
  // Unknown names and kinds: recorded, warned, ignored.
  a->SetBool("noSuch", true);
  a->SetTrigger("isRunning");
  a->Play("NoState");

  EXPECT_TRUE(a->GetBool("isRunning"));
  EXPECT_FALSE(a->GetBool("noSuch"));
  EXPECT_EQ(a->TriggerCount("isDead"), 2);
  EXPECT_TRUE(a->ConsumeTrigger("isDead"));
  EXPECT_FALSE(a->IsTriggerSet("isDead"));
  EXPECT_FLOAT_EQ(a->GetFloat("blend"), 0.5f);
  EXPECT_EQ(a->GetInteger("weapon"), 3);
  EXPECT_EQ(a->CurrentState(), "Gun_Firing_Rifle");
  EXPECT_EQ(a->Calls(), (std::vector<std::string>{
                            "SetBool isRunning true", "SetTrigger isDead", "SetTrigger isDead",
                            "SetFloat blend 0.5", "SetInteger weapon 3", "Play Gun_Firing_Rifle 0 0",
                            "SetBool noSuch true", "SetTrigger isRunning", "Play NoState 0 0"}));
  int warnings = 0;
  for (const auto& l : log.Lines()) warnings += l.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 3);
}

}  // namespace

namespace {

// An animator set every frame of a long mission keeps only its latest calls, oldest first.
TEST_F(AnimatorTest, TheCallRecordKeepsTheLatestCallsWithoutGrowing) {
  auto* a = world().CreateObject("Player")->AddComponent<Animator>();
  a->boolParameters = {"isRunning"};
  const int calls = static_cast<int>(Animator::kCallLog) * 3 + 5;
  for (int i = 0; i < calls; ++i) a->SetBool("isRunning", i % 2 == 0);
  a->Play("Last");
  const std::vector<std::string> record = a->Calls();
  ASSERT_EQ(record.size(), Animator::kCallLog);
  EXPECT_EQ(record.back(), "Play Last 0 0");
  EXPECT_EQ(record[record.size() - 2],
            (calls - 1) % 2 == 0 ? "SetBool isRunning true" : "SetBool isRunning false");
  EXPECT_EQ(record.front(), (calls - static_cast<int>(Animator::kCallLog) + 1) % 2 == 0
                                ? "SetBool isRunning true"
                                : "SetBool isRunning false");
  a->ClearCalls();
  EXPECT_TRUE(a->Calls().empty());
  // A call longer than a slot is kept whole, and its slot holds a short call again after the wrap.
  const std::string longName(70, 'x');
  a->boolParameters.push_back(longName);
  a->SetBool(longName, true);
  EXPECT_EQ(a->Calls(), std::vector<std::string>{"SetBool " + longName + " true"});
  for (std::size_t i = 0; i < Animator::kCallLog; ++i) a->SetBool("isRunning", true);
  a->SetBool(longName, false);
  EXPECT_EQ(a->Calls().front(), "SetBool isRunning true");
  EXPECT_EQ(a->Calls().back(), "SetBool " + longName + " false");
}

}  // namespace
