/*
 * Steps a test world to check that one-shot particles run on scaled game time, and that a cloned
 * renderer keeps material values apart from those of its source.
 */
#include "engine/effects/effects.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class EffectsTest : public WorldTest {};

TEST_F(EffectsTest, OneShotParticlesStopAfterDurationInGameTime) {
  SceneObject* o = world().CreateObject("Explosion");
  auto* ps = o->AddComponent<ParticleSystem>();  // plays on activation
  ps->duration = 0.5f;
  EXPECT_TRUE(ps->IsPlaying());
  world().time().timeScale = 0;
  StepSeconds(1.0);
  EXPECT_TRUE(ps->IsPlaying());  // game time stood still
  world().time().timeScale = 1;
  StepSeconds(0.6);
  EXPECT_FALSE(ps->IsPlaying());
  ps->loop = true;
  ps->Play();
  // Two seconds is four times the 0.5 duration, so only looping can keep it playing.
  StepSeconds(2.0);
  EXPECT_TRUE(ps->IsPlaying());
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  // Reuse from a pool replays it.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_TRUE(ps->IsPlaying());
  // The three plays are the one on activation, the explicit Play() and the one on reactivation.
  EXPECT_EQ(ps->PlayCount(), 3);
}

TEST_F(EffectsTest, RenderersOwnTheirMaterialInstances) {
  SceneObject* a = world().CreateObject("A");
  auto* ra = a->AddComponent<Renderer>();
  ra->materialNames = {"Body", "Visor"};
  SceneObject* b = world().Instantiate(*a);
  auto* rb = b->GetComponent<Renderer>();
  int id = Material::PropertyToId("_Brightness");
  EXPECT_EQ(id, Material::PropertyToId("_Brightness"));
  for (Material& m : ra->Materials()) m.SetFloat(id, 0.55f);
  EXPECT_EQ(ra->Materials().size(), 2u);
  EXPECT_FLOAT_EQ(ra->material().GetFloat("_Brightness"), 0.55f);
  // The clone was made before the write, yet holds no value of its own, and reading the unset
  // property gives 0.
  EXPECT_FALSE(rb->material().HasFloat("_Brightness"));
  EXPECT_EQ(rb->material().GetFloat("_Brightness"), 0);

  auto* trail = a->AddComponent<TrailRenderer>();
  trail->Clear();
  trail->emitting = false;
  EXPECT_EQ(trail->ClearCount(), 1);
}

}  // namespace
