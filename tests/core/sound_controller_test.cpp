/*
 * Tests a controller that, when enabled, draws a clip, volume and pitch, writes them to the audio
 * source on its object, and starts that source after a drawn delay. One test follows the delay and
 * its cancellation; a table-driven one changes the source between enable and play to see which
 * settings are applied again.
 */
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
    // Equal ends pin the drawn delay to 0.5 s, so the source is silent after the load and playing
    // 0.6 s later.
    sound->delayWhenEnabled = {0.5f, 0.5f};
    sound->randomVolume = true;
    sound->volume = {0.2f, 0.4f};
    sound->loop = true;
  });
  // Either clip may be drawn, so the test remembers the result and later checks that the play did
  // not swap it.
  auto drawn = source->clip;
  ASSERT_TRUE(drawn == a || drawn == b);
  EXPECT_TRUE(source->loop);
  EXPECT_GE(source->volume, 0.2f);
  EXPECT_LE(source->volume, 0.4f);
  EXPECT_FALSE(source->IsPlaying());
  StepSeconds(0.6);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->clip, drawn);

  // The sound loops and would not end by itself, so it is stopped before the second round.
  source->Stop();
  o->SetActive(false);
  o->SetActive(true);
  StepSeconds(0.2);
  // Only 0.2 s of the 0.5 s delay has passed. The object stays active, so it is the controller's
  // own disable that must cancel the pending play.
  sound->SetEnabled(false);
  StepSeconds(1);
  EXPECT_FALSE(source->IsPlaying()) << "disabled before its delay ended";
}

struct DelayedPlay {
  // Becomes part of the test's name, so it must be unique and hold only characters that googletest
  // accepts there.
  const char* name;
  bool randomClip;
  bool sourceEnabled;
  bool plays;
  bool redrawn;  // the clip at play time is one of the list again, not the one set after the enable
};

class SoundControllerPlayTest : public SoundControllerTest,
                                public ::testing::WithParamInterface<DelayedPlay> {};

// The clip, volume and pitch drawn at the enable; at the delayed play the volume goes back to the
// one drawn, a random-clip player draws its clip again, and a switched-off source stays silent.
TEST_P(SoundControllerPlayTest, DelayedPlayUsesTheDrawnSettings) {
  const DelayedPlay& c = GetParam();
  engine::AudioSource* source = nullptr;
  SC::SoundController* sound = nullptr;
  // Long enough to be still sounding at the check: the play starts 0.2 to 0.3 s in, and 5 s at
  // pitch 1.3 lasts over 3.8 s.
  auto a = std::make_shared<engine::AudioClip>("a", 5.0f);
  auto other = std::make_shared<engine::AudioClip>("other", 5.0f);
  LoadScene(1, [&](World& w) {
    SceneObject* o = w.CreateObject("Voice");
    source = o->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    sound = o->AddComponent<SC::SoundController>();
    // With one clip in the list, a second draw can give only a, which tells it apart from the clip
    // set below.
    sound->clips = {a};
    sound->randomClip = c.randomClip;
    sound->delayWhenEnabled = {0.2f, 0.3f};
    sound->randomVolume = true;
    sound->volume = {0.5f, 0.5f};
    sound->randomPitch = true;
    sound->pitch = {1.2f, 1.3f};
  });
  EXPECT_EQ(source->clip, a);
  EXPECT_GE(source->pitch, 1.2f);
  EXPECT_LE(source->pitch, 1.3f);
  // Overwrites what the enable wrote, so the checks after the delay show which values the
  // controller puts back.
  source->clip = other;
  source->volume = 0.9f;
  source->SetEnabled(c.sourceEnabled);
  StepSeconds(0.5);
  EXPECT_EQ(source->IsPlaying(), c.plays);
  EXPECT_EQ(source->clip, c.redrawn ? a : other);
  // Expected in the disabled-source row too: the volume is put back even when nothing plays.
  EXPECT_FLOAT_EQ(source->volume, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundControllerPlayTest,
                         ::testing::Values(DelayedPlay{"KeepsTheClipDrawnAtEnable", false, true, true, false},
                                           DelayedPlay{"RandomClipDrawsAgain", true, true, true, true},
                                           DelayedPlay{"DisabledSourceStaysSilent", false, false, false,
                                                       false}),
                         [](const auto& info) { return std::string(info.param.name); });
