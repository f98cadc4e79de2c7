/*
 * Checks the spawn functions that take a copy from a pool, place it, and set scale, rotation,
 * volume or pitch only where the caller passes them. The tests with pools spawn once with the
 * optional values, switch the copy off and spawn again without them, so the same copy comes back
 * with its earlier settings. The last test loads a scene without pools and expects null and one
 * logged error from each of three calls.
 */
#include "core/pooled_spawn.h"

#include "core/audio_source_pools.h"
#include "core/keyed_pools.h"
#include "foundation_fixture.h"

using engine::AudioSource;
using engine::LogLevel;
using engine::SceneObject;
using engine::Vec3;
using engine::World;

namespace {

class PooledSpawnTest : public FoundationTest {
 protected:
  // The single effect copy makes reuse visible: once it is inactive, the next request for that
  // kind has to return it.
  void LoadPools() {
    LoadScene(1, [&](World& w) {
      auto* effects = w.CreateObject("EffectPool")->AddComponent<EffectPool>();
      effects->effectInfos = {{EnumforPooling::EnemyDestroy, w.CreateTemplate("Puff"), 1}};
      auto* sounds = w.CreateObject("AudioSourcePooling")->AddComponent<AudioSourcePooling>();
      sounds->audioTemplate = w.CreateTemplate("OneShot");
      // Leaves starting the sound to the spawn call, so that switching a copy on does not add a
      // play to the count checked below.
      sounds->audioTemplate->AddComponent<AudioSource>()->playOnAwake = false;
    });
    Step();  // the effect pool fills before its first frame
  }
  engine::AssetRef<engine::AudioClip> clip = std::make_shared<engine::AudioClip>("enemyDead1_SFX", 1.0f);
};

TEST_F(PooledSpawnTest, EffectsSetScaleAndRotationOnlyWhereGiven) {
  LoadPools();
  const engine::Quat turned = engine::math::Euler(0, 90, 0);
  SceneObject* puff = SpawnPooledEffect(EnumforPooling::EnemyDestroy, {1, 2, 3}, turned, 0.6f);
  ASSERT_NE(puff, nullptr);
  EXPECT_TRUE(puff->ActiveInHierarchy());
  EXPECT_EQ(puff->transform().Position(), Vec3(1, 2, 3));
  EXPECT_EQ(puff->transform().LocalScale(), Vec3(0.6f));

  // Its next use sets neither: it keeps the scale and rotation of this one.
  puff->SetActive(false);
  SceneObject* again = SpawnPooledEffect(EnumforPooling::EnemyDestroy, {5, 0, 0});
  ASSERT_EQ(again, puff);
  EXPECT_EQ(again->transform().Position(), Vec3(5, 0, 0));
  EXPECT_EQ(again->transform().LocalScale(), Vec3(0.6f));
  // Compares by the length of the difference, which allows for rounding. The sign counts too: q
  // and -q turn alike but lie 2 apart.
  EXPECT_LT(glm::length(again->transform().Rotation() - turned), 1e-5f);

  EXPECT_EQ(SpawnPooledEffect(EnumforPooling::RockHitEffect, {0, 0, 0}), nullptr)
      << "a kind it does not hold";
}

TEST_F(PooledSpawnTest, SoundsSetVolumeAndPitchOnlyWhereGiven) {
  LoadPools();
  AudioSource* first = PlayPooledSound(clip, {0, 0, 9}, 0.2f, 1.5f);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsPlaying());
  EXPECT_EQ(first->transform().Position(), Vec3(0, 0, 9));
  first->gameObject().SetActive(false);

  AudioSource* second = PlayPooledSound(clip, {1, 1, 1});
  ASSERT_EQ(second, first);
  // The list holds both calls in order, so index 1 is the call that gave neither volume nor pitch.
  const auto& plays = world().GetSystem<engine::AudioSystem>().Plays();
  ASSERT_EQ(plays.size(), 2u) << "played once per call";
  EXPECT_EQ(plays[1].clip, "enemyDead1_SFX");
  EXPECT_FLOAT_EQ(plays[1].volume, 0.2f) << "the volume of its previous use";
  EXPECT_FLOAT_EQ(plays[1].pitch, 1.5f);
}

TEST_F(PooledSpawnTest, WithoutPoolsTheStepIsSkippedWithAnError) {
  ExpectErrors();
  LoadScene(1, [](World& w) { w.CreateObject("empty"); });
  EXPECT_EQ(SpawnPooledEffect(EnumforPooling::EnemyDestroy, {0, 0, 0}, {}, 2.0f), nullptr);
  EXPECT_EQ(PlayPooledSound(clip, {0, 0, 0}, 1.0f), nullptr);
  EXPECT_EQ(PlayPooledMenuSound(clip, {0, 0, 0}), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

}  // namespace
