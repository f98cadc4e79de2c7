/*
 * Tests audio sources against the world's audio system, which records the plays they start with
 * clip, object, volume, pitch and mixer gain. The tests step time and check two things: whether a
 * source still counts as playing, and what the record holds. Sound runs in real time, so several
 * tests set the time scale to 0 to show that clip length and pitch alone decide when a play ends.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class AudioTest : public WorldTest {
 protected:
  AudioSource* MakeSource(const char* name, bool playOnAwake = false) {
    SceneObject* o = world().CreateObject(name);
    // Switched off first so that playOnAwake and the clip are in place before the source is first
    // enabled. The caller must activate the object before it can play.
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->playOnAwake = playOnAwake;
    s->clip = clip;
    return s;
  }
  AudioSystem& audio() { return world().GetSystem<AudioSystem>(); }
  AssetRef<AudioClip> clip = std::make_shared<AudioClip>("Explosion", 1.0f);
};

TEST_F(AudioTest, PlayingLastsTheClipLengthOverPitchInRealTime) {
  AudioSource* s = MakeSource("boom");
  s->gameObject().SetActive(true);
  Step();
  // A 1 s clip at pitch 2 lasts 0.5 s: still playing after 0.4 s, ended after 0.55 s.
  s->pitch = 2;
  s->volume = 0.3f;
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  Time::SetTimeScale(0);  // sound does not stop with the game
  StepSeconds(0.4);
  EXPECT_TRUE(s->IsPlaying());
  StepSeconds(0.15);
  EXPECT_FALSE(s->IsPlaying());
  ASSERT_EQ(audio().Plays().size(), 1u);
  EXPECT_EQ(audio().Plays()[0].clip, "Explosion");
  EXPECT_EQ(audio().Plays()[0].object, "boom");
  EXPECT_FLOAT_EQ(audio().Plays()[0].volume, 0.3f);
  EXPECT_FLOAT_EQ(audio().Plays()[0].pitch, 2.0f);

  s->loop = true;
  s->Play();
  // Pitch is still 2, so 5 s covers ten passes of the clip; only Stop() ends it.
  StepSeconds(5);
  EXPECT_TRUE(s->IsPlaying());
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, PlayOnEnableDisabledSourcesAndUntouchedSettings) {
  AudioSource* s = MakeSource("pooled", true);
  s->volume = 0.6f;
  s->gameObject().SetActive(true);  // plays on enable
  EXPECT_TRUE(s->IsPlaying());
  s->gameObject().SetActive(false);  // stops with its object
  EXPECT_FALSE(s->IsPlaying());
  // The flag is read again at each enable: the first one played, this next one must stay silent.
  s->playOnAwake = false;
  s->gameObject().SetActive(true);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_FLOAT_EQ(s->volume, 0.6f);  // a pooled source keeps what it had
  s->SetEnabled(false);
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  // The one play is from the first enable. The refused Play() on the disabled source leaves a
  // warning but no entry in the record.
  EXPECT_EQ(audio().CountPlays("Explosion"), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled audio source"));
}

TEST_F(AudioTest, OneShotsKeepTheClipAndCountAsPlaying) {
  AudioSource* s = MakeSource("menu");
  s->gameObject().SetActive(true);
  s->clip = nullptr;
  s->volume = 0.5f;
  auto click = std::make_shared<AudioClip>("Click", 0.2f);
  s->PlayOneShot(click, 0.5f);
  EXPECT_EQ(s->clip, nullptr);
  EXPECT_TRUE(s->IsPlaying());
  // Just past the 0.2 s length of the one-shot, whose end also ends IsPlaying() although the
  // source has no clip.
  StepSeconds(0.25);
  EXPECT_FALSE(s->IsPlaying());
  ASSERT_EQ(audio().Plays().size(), 1u);
  EXPECT_TRUE(audio().Plays()[0].oneShot);
  // The recorded volume is the product of the source's 0.5 and the call's 0.5.
  EXPECT_FLOAT_EQ(audio().Plays()[0].volume, 0.25f);
}

// A pooled sound player is free again (its object off) once its clip has ended in real time, or at
// once when nothing plays; a looping play keeps it.
TEST_F(AudioTest, DeactivateWhenSilentFreesTheObjectWhenItsClipEnds) {
  struct Row {
    // Names the object and labels a failed row.
    const char* what;
    bool play, loop;
    float pitch, seconds;
    bool activeAfter;
  };
  const Row rows[] = {
      {"clip of 1 s, 0.9 s later", true, false, 1, 0.9f, true},
      {"clip of 1 s, 1.05 s later", true, false, 1, 1.05f, false},
      {"double pitch, 0.55 s later", true, false, 2, 0.55f, false},
      {"nothing played", false, false, 1, 0.02f, false},
      {"looping", true, true, 1, 5, true},
  };
  for (const Row& row : rows) {
    AudioSource* s = MakeSource(row.what);
    s->gameObject().AddComponent<DeactivateWhenSilent>();
    s->loop = row.loop;
    s->pitch = row.pitch;
    s->gameObject().SetActive(true);
    if (row.play) s->Play();
    Time::SetTimeScale(0);  // the sound runs in real time, not with the game
    // The switch-off is due at length over pitch: 1 s at pitch 1, between the 0.9 and 1.05 s rows,
    // and 0.5 s at pitch 2, before 0.55 s.
    StepSeconds(row.seconds);
    EXPECT_EQ(s->gameObject().ActiveSelf(), row.activeAfter) << row.what;
    Time::SetTimeScale(1);
  }
}

TEST_F(AudioTest, MixerParametersInDecibelsScaleTheirGroups) {
  auto mixer = std::make_shared<AudioMixer>();
  // Starts at a value other than the expected 0, so the check proves that GetFloat wrote to it.
  float db = 1;
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", db));
  EXPECT_EQ(db, 0.0f);
  EXPECT_TRUE(mixer->GetFloat("SFXVolume", db));
  EXPECT_TRUE(mixer->SetFloat("SFXVolume", -80));
  // An unknown name is refused, and the failed set does not create it, as the following read
  // shows.
  EXPECT_FALSE(mixer->SetFloat("VoiceVolume", -10));
  EXPECT_FALSE(mixer->GetFloat("VoiceVolume", db));

  AudioSource* music = MakeSource("music");
  AudioSource* sfx = MakeSource("sfx");
  music->mixer = sfx->mixer = mixer;
  music->outputGroup = "Music";
  sfx->outputGroup = "SFX";
  mixer->SetFloat("MusicVolume", -20);
  music->gameObject().SetActive(true);
  sfx->gameObject().SetActive(true);
  music->Play();
  sfx->Play();
  ASSERT_EQ(audio().Plays().size(), 2u);
  // -20 dB is 10^(-20/20) = 0.1.
  EXPECT_NEAR(audio().Plays()[0].gain, 0.1f, 1e-6f);
  // -80 dB is treated as silence: the gain is exactly 0, not the 0.0001 that the formula would
  // give.
  EXPECT_EQ(audio().Plays()[1].gain, 0.0f);
}

}  // namespace

namespace {

// A long session keeps only the recent plays, newest last, in the buffer it started with.
TEST_F(AudioTest, TheRecordKeepsTheRecentPlaysInAFixedBuffer) {
  AudioSource* s = MakeSource("shot");
  s->gameObject().SetActive(true);
  Step();
  const AudioPlay* buffer = nullptr;
  for (std::size_t i = 0; i < 3 * AudioSystem::kKeptPlays + 7; ++i) {
    // The volume serves as a serial number, so the entries kept can be checked for order and gaps.
    s->volume = static_cast<float>(i);
    s->Play();
    if (i == 0) buffer = audio().Plays().data();
    ASSERT_LE(audio().Plays().size(), AudioSystem::kKeptPlays);
    ASSERT_EQ(audio().Plays().back().volume, static_cast<float>(i));
  }
  EXPECT_EQ(audio().Plays().data(), buffer) << "the record never grew";
  const auto& plays = audio().Plays();
  // Allows the record to drop many old plays at once, as long as at least half its limit remains.
  ASSERT_GE(plays.size(), AudioSystem::kKeptPlays / 2);
  for (std::size_t i = 1; i < plays.size(); ++i) EXPECT_EQ(plays[i].volume, plays[i - 1].volume + 1);
}

}  // namespace
