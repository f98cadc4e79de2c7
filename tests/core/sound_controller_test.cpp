#include "core/sound_controller.h"

#include "foundation_fixture.h"

using engine::SceneObject;
using engine::World;

using SoundControllerTest = FoundationTest;

TEST_F(SoundControllerTest, PlaysTheDrawnClipAfterItsDelayUnlessDisabledFirst) {
  SceneObject* o = nullptr;
  engine::AudioSource* source = nullptr;
  SC::SoundController* sound = nullptr;
  auto a = std::make_shared<engine::AudioClip>("a", 1.0f);
  auto b = std::make_shared<engine::AudioClip>("b", 1.0f);
  LoadScene(1, [&](World& w) {
    o = w.CreateObject("Voice");
    source = o->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    sound = o->AddComponent<SC::SoundController>();
    sound->clips = {a, b};
    sound->delayWhenEnabled = {0.5f, 0.5f};
    sound->randomVolume = true;
    sound->volume = {0.2f, 0.4f};
    sound->loop = true;
  });
  auto drawn = source->clip;
  ASSERT_TRUE(drawn == a || drawn == b);
  EXPECT_TRUE(source->loop);
  EXPECT_GE(source->volume, 0.2f);
  EXPECT_LE(source->volume, 0.4f);
  EXPECT_FALSE(source->IsPlaying());
  StepSeconds(0.6);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->clip, drawn);

  source->Stop();
  o->SetActive(false);
  o->SetActive(true);
  StepSeconds(0.2);
  sound->SetEnabled(false);
  StepSeconds(1);
  EXPECT_FALSE(source->IsPlaying()) << "disabled before its delay ended";
}
