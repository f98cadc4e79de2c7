// The settings switches with the mixer and the record, the menu sounds, and the rewarded offers,
// on the real menu scene driven by taps.
#include <gtest/gtest.h>

#include <set>

#include "core/audio_source_pools.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/format.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "menu_fixture.h"
#include "menus/free_currency_ads.h"
#include "menus/sound_effect_menu_scene.h"
#include "menus/special_wp_ui_ux.h"
#include "menus/switch_toggle.h"
#include "menus/troop_ui_ux.h"
#include "services/ads_position.h"

namespace {

// Shared helpers for the settings panel. They tap its widgets and read the result back from the
// mixer asset, the saved file and the labels, so a switch that changes only one of these is
// caught.
class SettingsTest : public MenuTest {
 protected:
  // Used for anything inside the panel's inner frame, so "Close" and nested labels such as
  // "MusicSwitch/Off" go through it as well as the switches.
  static std::string Switch(const std::string& name) { return "Canvas/SettingsPanel/Inner/" + name; }
  // Fetches the mixer through the world's own content library by path. The local pointer ends with
  // the call, so the returned reference counts on another owner keeping the mixer alive.
  engine::AudioMixer& Mixer() {
    auto asset = world().GetSystem<engine::ContentLibrary>().LoadAsset("assets/audio/mixer.json");
    return *std::dynamic_pointer_cast<engine::AudioMixer>(asset);
  }
  // Starts at 1 because the tests expect 0 or -80: a parameter that was not read cannot pass for
  // either.
  float Decibels(const char* parameter) {
    float db = 1;
    EXPECT_TRUE(Mixer().GetFloat(parameter, db));
    return db;
  }
  void OpenSettings() { Tap(std::string(kUI) + "TopBar/SettingsButton"); }
  // The tolerance of 0.001 is finer than one step of an 8-bit channel (1/255, about 0.0039), so
  // neighbouring colours still differ. Alpha is not compared.
  static void ExpectColour(const engine::Color& is, const engine::Color& should) {
    EXPECT_NEAR(is.r, should.r, 1e-3);
    EXPECT_NEAR(is.g, should.g, 1e-3);
    EXPECT_NEAR(is.b, should.b, 1e-3);
  }
};

// Taps each switch off and on again in turn. The first-run record has all three settings on, so
// the first tap must turn a switch off and the second must bring back what was there before.
TEST_F(SettingsTest, EachSwitchSetsItsFlagTheMixerAndTheLook) {
  const struct {
    const char* name;
    const char* parameter;  // null: haptics have none
    // A pointer to member, so that one loop can check a different field of the record for each
    // switch, as in `Saved().*s.flag`.
    bool GunSaveClass::* flag;
  } switches[] = {{"MusicSwitch", "MusicVolume", &GunSaveClass::music_On},
                  {"SoundSwitch", "SFXVolume", &GunSaveClass::sfx_On},
                  {"HapticsSwitch", nullptr, &GunSaveClass::haptics_On}};
  LoadMenu();
  OpenSettings();
  // The off colours the scene gives every switch; the on colours are the images' own.
  const engine::Color offBackground{127 / 255.0f, 140 / 255.0f, 141 / 255.0f, 1},
      offHandle{189 / 255.0f, 195 / 255.0f, 199 / 255.0f, 1};
  for (const auto& s : switches) {
    SCOPED_TRACE(s.name);
    // Taken by value before the first tap, as the place to compare with once the handle has moved.
    const engine::Vec2 onPosition =
        At(Switch(s.name) + "/Background/Handle")->GetComponent<engine::RectTransform>()->AnchoredPosition();
    engine::Image* background = At(Switch(s.name) + "/Background")->GetComponent<engine::Image>();
    engine::Image* handle = At(Switch(s.name) + "/Background/Handle")->GetComponent<engine::Image>();
    // Copies of the colours, not references: the taps below change the same images, and the second
    // half of the loop needs the values from before.
    const engine::Color onBackground = background->color, onHandle = handle->color;
    Tap(Switch(s.name), 0.1);
    ExpectColour(background->color, offBackground);
    ExpectColour(handle->color, offHandle);
    // `Saved()` parses the file anew at each call, so this proves that the tap wrote the record to
    // disk and did not just change it in memory.
    EXPECT_FALSE(Saved().*s.flag);
    EXPECT_EQ(TextOf(Switch(s.name) + "/Off"), "Off");
    EXPECT_EQ(TextOf(Switch(s.name) + "/On"), "");
    // Off mirrors the handle through its anchor: one resting at x = 20 when on must rest at x =
    // -20 when off.
    EXPECT_EQ(
        At(Switch(s.name) + "/Background/Handle")->GetComponent<engine::RectTransform>()->AnchoredPosition(),
        -onPosition);
    // Off is a level of -80 dB, an amplitude of 0.0001, and on is 0 dB, which leaves the sound
    // unchanged. Haptics skip the check since they have no parameter.
    if (s.parameter) EXPECT_EQ(Decibels(s.parameter), -80);
    Tap(Switch(s.name), 0.1);
    EXPECT_TRUE(Saved().*s.flag);
    ExpectColour(background->color, onBackground);
    ExpectColour(handle->color, onHandle);
    EXPECT_EQ(TextOf(Switch(s.name) + "/On"), "On");
    if (s.parameter) EXPECT_EQ(Decibels(s.parameter), 0);
  }
  // Haptics touched no mixer value: both are back on at 0 dB after their own switches.
  EXPECT_EQ(Decibels("MusicVolume"), 0);
  EXPECT_EQ(Decibels("SFXVolume"), 0);
}

// The two sound settings as they stand in the file before the menu loads. Both on is not among the
// cases below, since the switch test above starts from it.
struct SavedSoundCase {
  bool music, sfx;
};
class SavedSoundTest : public SettingsTest, public testing::WithParamInterface<SavedSoundCase> {};

// Follows the saved flags in two stages: first to the mixer with the panel still closed, then to
// the toggles and labels once it is open.
TEST_P(SavedSoundTest, SavedSettingsReachTheMixerWhenTheMenuLoads) {
  const SavedSoundCase& c = GetParam();
  LoadMenu([&](GunSaveClass& r) {
    r.music_On = c.music;
    r.sfx_On = c.sfx;
  });
  // The mixer is read before the panel has been opened, so the levels must come from loading the
  // menu and not from showing the switches.
  ASSERT_FALSE(Active("Canvas/SettingsPanel"));
  EXPECT_EQ(Decibels("MusicVolume"), c.music ? 0 : -80);
  EXPECT_EQ(Decibels("SFXVolume"), c.sfx ? 0 : -80);
  OpenSettings();
  EXPECT_EQ(At(Switch("MusicSwitch"))->GetComponent<engine::Toggle>()->IsOn(), c.music);
  EXPECT_EQ(At(Switch("SoundSwitch"))->GetComponent<engine::Toggle>()->IsOn(), c.sfx);
  EXPECT_EQ(TextOf(Switch("MusicSwitch/Off")), c.music ? "" : "Off");
  EXPECT_EQ(TextOf(Switch("SoundSwitch/Off")), c.sfx ? "" : "Off");
  // Setting the toggles to match the record must not count as a tap by the player: a switch that
  // flipped its flag on the way would leave the opposite value in the file.
  EXPECT_EQ(Saved().music_On, c.music);
  EXPECT_EQ(Saved().sfx_On, c.sfx);
}
INSTANTIATE_TEST_SUITE_P(Record, SavedSoundTest,
                         testing::Values(SavedSoundCase{false, true}, SavedSoundCase{true, false},
                                         SavedSoundCase{false, false}),
                         [](const testing::TestParamInfo<SavedSoundCase>& i) {
                           // Builds the test name from the flags, so {false, true} becomes
                           // "MusicOffSoundsOn". GoogleTest takes only letters, digits and
                           // underscores here and needs the names to differ.
                           return std::string(i.param.music ? "MusicOn" : "MusicOff") +
                                  (i.param.sfx ? "SoundsOn" : "SoundsOff");
                         });

// Music starts off and sounds stay on, so the two neighbours hold different values. A haptics
// switch that wrote the other settings back as all on or all off would be noticed.
TEST_F(SettingsTest, HapticsSwitchWritesOnlyItsOwnSetting) {
  LoadMenu([](GunSaveClass& r) { r.music_On = false; });
  OpenSettings();
  // The order follows the starting state: haptics begin on, so the first tap gives false and the
  // second gives true.
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    Tap(Switch("HapticsSwitch"), 0.1);
    const GunSaveClass saved = Saved();
    EXPECT_EQ(saved.haptics_On, on);
    EXPECT_FALSE(saved.music_On);
    EXPECT_TRUE(saved.sfx_On);
    EXPECT_EQ(Decibels("MusicVolume"), -80);
    EXPECT_EQ(Decibels("SFXVolume"), 0);
    EXPECT_FALSE(At(Switch("MusicSwitch"))->GetComponent<engine::Toggle>()->IsOn());
  }
}

// Builds a tiny scene with a save component and a switch object that has no `Toggle`. Using the
// switch may log a warning but must leave music off, both in memory and in the file.
TEST_F(SettingsTest, SwitchWithoutItsToggleLeavesTheRecordAlone) {
  WriteRecord(Record([](GunSaveClass& r) { r.music_On = false; }));
  // The content's own scenes are registered during set-up; this one is added beside them under
  // index 5 and loaded by that number.
  world().RegisterScene(5, "SwitchWithoutToggle", [](engine::World& w) {
    w.CreateObject("SaveAndLoad")->AddComponent<SaveAndLoad>();
    engine::SceneObject* sw = w.CreateObject("Switch");
    sw->SetTag("MusicToggle");
    // Calls the switch while the scene is still being built, before a frame has run. The call
    // further down repeats it on the finished scene.
    sw->AddComponent<SwitchToggle>()->MusicSwitch();
    return true;
  });
  ASSERT_TRUE(world().LoadSceneNow(5));
  Step();
  // Checked ahead of the second call, so the warning must already have come from building the
  // scene, loading it or its first frame.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no toggle on the switch"));
  world().FindFirstActive<SwitchToggle>()->MusicSwitch();
  EXPECT_FALSE(Saved().music_On);
  EXPECT_FALSE(Live().music_On);
}

TEST_F(SettingsTest, SwitchedOffSoundsStaySilentInTheBattle) {
  // The switches set the one mixer; the play scene's music and sounds must go through it too.
  LoadMenu([](GunSaveClass& r) {
    r.music_On = false;
    r.sfx_On = false;
  });
  auto& audio = world().GetSystem<engine::AudioSystem>();
  // Drops the sounds of the menu, so that the loop below judges only what starts from the battle's
  // load onwards.
  audio.ClearPlays();
  ASSERT_TRUE(world().LoadSceneNow(1));
  StepSeconds(1);
  // Whatever the play scene sets going on its own, the battle music among it, stays silent.
  int music = 0;
  for (const auto& p : audio.Plays()) {
    SCOPED_TRACE(std::string(p.clip) + " on " + std::string(p.object));
    // `rfind` with position 0 is a starts-with test, and its result counts as 0 or 1. Clips named
    // "battleMusic" plus any ending are counted.
    music += p.clip.rfind("battleMusic", 0) == 0;
    // A source at volume 1 may reach a gain of 0.0001, which is what -80 dB leaves of it. The
    // extra 1e-6 only absorbs float rounding.
    EXPECT_LE(p.gain, p.volume * engine::AudioMixer::DecibelsToGain(-80) + 1e-6f);
  }
  // Guards the loop against passing on an empty list: some battle music must have been started for
  // its silence to mean anything.
  EXPECT_GT(music, 0);
}

TEST_F(SettingsTest, CloseWithNoAdShownClosesAtOnce) {
  LoadMenu();
  OpenSettings();
  ASSERT_TRUE(Active("Canvas/SettingsPanel"));
  // No settling time, so the panel must have closed by the time the tap returns rather than some
  // frames later.
  Tap(Switch("Close"), 0);
  EXPECT_FALSE(Active("Canvas/SettingsPanel"));
  OpenSettings();
  EXPECT_TRUE(Active("Canvas/SettingsPanel"));
}

TEST_F(SettingsTest, CloseWithAnInterstitialWaitsForTheAd) {
  LoadMenu();
  // Both conditions matter. A loaded ad behind a closed interval gate is not shown, and the panel
  // would then close at once as in the test above.
  StepUntil([&] { return manager().IsInterstitialLoaded() && manager().doneAdsInterval; }, 30);
  ASSERT_TRUE(manager().IsInterstitialLoaded());
  OpenSettings();
  const int shows = sdk().interstitial().ShowRequests();
  // One second is short enough for the ad to be still up, so the panel is seen waiting; the six
  // seconds further down outlast the ad.
  Tap(Switch("Close"), 1);
  EXPECT_EQ(sdk().interstitial().ShowRequests(), shows + 1);
  EXPECT_EQ(AdsPosition::positionInterstitial, "next_level");
  EXPECT_TRUE(Active("Canvas/SettingsPanel")) << "the ad is on the screen";
  StepSeconds(6);
  EXPECT_FALSE(Active("Canvas/SettingsPanel"));
}

TEST_F(SettingsTest, ClosingAcrossAMenuReloadLeavesTheNewPanelAlone) {
  // The ad outlives the menu it was asked for: its close must not reach the old panel, nor the new.
  LoadMenu();
  StepUntil([&] { return manager().IsInterstitialLoaded() && manager().doneAdsInterval; }, 30);
  ASSERT_TRUE(manager().IsInterstitialLoaded());
  OpenSettings();
  Tap(Switch("Close"), 0.5);
  ASSERT_TRUE(Active("Canvas/SettingsPanel")) << "the ad is on the screen";
  // Loads the menu again while the ad still covers the old one. The close action then belongs to a
  // panel that has been replaced.
  ASSERT_TRUE(world().LoadSceneNow(0));
  StepSeconds(0.6);
  OpenSettings();
  ASSERT_TRUE(Active("Canvas/SettingsPanel"));
  // The old ad ends within these six seconds and runs its close action while the new panel is
  // open.
  StepSeconds(6);
  EXPECT_TRUE(Active("Canvas/SettingsPanel")) << "the old ad's close belongs to the old panel";
  // The new panel's own button must still work. The wait after it covers both outcomes, closing at
  // once or closing after another ad.
  Tap(Switch("Close"), 0);
  StepSeconds(6);
  EXPECT_FALSE(Active("Canvas/SettingsPanel"));
}

TEST_F(SettingsTest, SwitchWakingAheadOfTheSaveComponentKeepsTheSavedRecord) {
  // A switch listed before the save component still wakes after it, so its save at wake writes
  // the record read from the file, not a blank one.
  WriteRecord(Record([](GunSaveClass& r) {
    r.currentMoney = 1234;
    r.music_On = false;
  }));
  world().RegisterScene(5, "SwitchFirst", [](engine::World& w) {
    // The order of creation is the point of this scene: the switch comes first and the save
    // component last.
    engine::SceneObject* sw = w.CreateObject("Switch");
    // The tag goes on before `SwitchToggle` is added, so it is in place whenever that component
    // wakes and looks for it.
    sw->SetTag("MusicToggle");
    sw->AddComponent<engine::Toggle>();
    sw->AddComponent<SwitchToggle>();
    w.CreateObject("SaveAndLoad")->AddComponent<SaveAndLoad>();
    return true;
  });
  ASSERT_TRUE(world().LoadSceneNow(5));
  Step();
  // The money has nothing to do with the switch, which makes it a good witness: a save made from a
  // blank record would have lost the 1234.
  EXPECT_EQ(Saved().currentMoney, 1234);
  EXPECT_FALSE(Saved().music_On);
  EXPECT_FALSE(world().FindFirstActive<engine::Toggle>()->IsOn());
}

// --------------------------------------------------------------------------- sounds

TEST_F(MenuTest, MenuLoadPlaysTheSpecialPanelSoundOnce) {
  LoadMenu();
  // The plays are not cleared after loading, so the list still holds what the menu started while
  // it came up.
  const auto& plays = world().GetSystem<engine::AudioSystem>().Plays();
  int opened = 0;
  for (const auto& p : plays)
    if (p.clip == "menu_openspecialpannel") {
      ++opened;
      EXPECT_FLOAT_EQ(p.volume, 0.6f);
    }
  EXPECT_EQ(opened, 1);
  Tap(Bar("ShopTab"));
  EXPECT_EQ(Plays("menu_openshop"), 1);
}

TEST_F(MenuTest, MenuWithoutItsSoundPoolIsSilentAndWorks) {
  WriteRecord(Record());
  ASSERT_TRUE(world().LoadSceneNow(0));
  // Removes the pool straight after the load and before the wait, so the sounds asked for during
  // the start-up and by the taps find no pool to play from.
  world().Destroy(world().FindFirstActive<AudioSourcePoolingMenuScene>());
  WaitForTheStartUpOverlay();
  StepSeconds(0.6);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no menu audio pool"));
  Tap(Bar("ShopTab"));
  Tap(Bar("ArmoryTab"));
  EXPECT_TRUE(Active(Armory("MainWeaponGroup")));
  EXPECT_EQ(Plays("menu_openspecialpannel"), 0);
  EXPECT_EQ(Plays("menu_openshop"), 0);
}

// Calls the sound operations by name, then checks the list of plays for clip, volume and order,
// and last the live sources for one object per sound.
TEST_F(MenuTest, EachMenuSoundPlaysItsClipAtItsVolumeOnItsOwnObject) {
  LoadMenu();
  const struct {
    const char* operation;
    const char* clip;
    float volume;
  } sounds[] = {{"OpenSpecialPannel", "menu_openspecialpannel", 0.6f},
                {"UnlockGunSound", "menu_unlockgun", 0.7f},
                {"EquipSound", "menu_equip", 0.6f},
                {"NormalTouch", "menu_normal_button", 0.6f},
                {"NormalOpen", "menu_opennormal", 0.6f},
                {"BuyGunTouch", "menu_buygun", 0.6f},
                {"BuyGunCard", "menu_buycard", 0.6f},
                {"UpgradeGun", "menu_upgradegun", 0.6f},
                {"UpgradeCard", "menu_upgradecard", 0.6f},
                {"OpenWeaponPannel", "menu_openweaponpannel", 0.6f},
                {"OpenTroopPannel", "menu_opentrooppannel", 0.6f},
                {"OpenArmory", "menu_openarmory", 0.6f},
                {"OpenShop", "menu_openshop", 0.6f},
                {"PlayTouch", "menu_playbutton", 0.6f}};
  // Held as the base component because the operations are looked up by name in its type
  // information, not called as C++ methods.
  engine::Component* player = At("Menu")->GetComponent<SoundEffectMenuScene>();
  ASSERT_NE(player, nullptr);
  auto& audio = world().GetSystem<engine::AudioSystem>();
  audio.ClearPlays();
  // All in one frame, as the bindings of one busy moment would call them.
  for (const auto& s : sounds) {
    const engine::OperationInfo* op = player->Type().FindOperation(s.operation, false, false);
    ASSERT_NE(op, nullptr) << s.operation;
    op->call(*player, 0);
  }
  // Fatal on purpose: the loop below indexes the plays by position and would read past the end if
  // one of the 14 were missing.
  ASSERT_EQ(audio.Plays().size(), std::size(sounds));
  for (std::size_t i = 0; i < std::size(sounds); ++i) {
    SCOPED_TRACE(sounds[i].operation);
    EXPECT_EQ(audio.Plays()[i].clip, sounds[i].clip);
    EXPECT_FLOAT_EQ(audio.Plays()[i].volume, sounds[i].volume);
  }
  std::set<std::string> playing;  // clip names of the menu sounds still playing, one per object
  int sources = 0;
  world().VisitActive([&](engine::Component* c) {
    auto* source = dynamic_cast<engine::AudioSource*>(c);
    // Keeps only sources that are playing a clip whose name starts with "menu_", so other audio in
    // the scene does not disturb the count.
    if (source && source->IsPlaying() && source->clip && source->clip->name.rfind("menu_", 0) == 0) {
      ++sources;
      playing.insert(source->clip->name);
    }
    // False lets the visit go on to the next component, which the count needs in order to reach
    // all the sources.
    return false;
  });
  // Two sounds put on one source would leave only the later clip there, and both this count and
  // the set of names would fall from 14 to 13.
  EXPECT_EQ(sources, static_cast<int>(std::size(sounds))) << "each sound takes a free pooled object";
  EXPECT_EQ(playing.size(), std::size(sounds));
}

// --------------------------------------------------------------------------- rewarded offers

class OffersTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    sdk().script.initLatency = 0.2;
  }
  static std::string Shop(const std::string& rest) { return std::string(kUI) + "ShopUI/" + rest; }
  // Menu loaded, services up and a rewarded ad ready.
  void LoadWithAds(const std::function<void(GunSaveClass&)>& edit = {}) {
    LoadMenu(edit);
    // Rewarded ads load in the background after the start, so the test steps until one is ready,
    // with 30 as the limit.
    StepUntil([&] { return AdsUtility::IsRewardedAdsReady(); }, 30);
    ASSERT_TRUE(AdsUtility::IsRewardedAdsReady());
    Tap(Bar("ShopTab"));
  }
  // Taps an offer and watches the ad to its end and the reward after it.
  void Watch(const std::string& offer) {
    Tap(Shop(offer), 0);
    // Six seconds cover the ad itself and the short delay between its reward and the action that
    // grants the item.
    StepSeconds(6);
    // Waits for the next ad to load, so that a second call straight after this one finds an ad and
    // is not dropped.
    StepUntil([&] { return AdsUtility::IsRewardedAdsReady(); }, 30);
  }
};

TEST_F(OffersTest, GoldenGunTakesTwoAdsAndCountsOnAfterIt) {
  LoadWithAds();
  const std::string offer = "GunCardPannel/GoldenGatlingOffer";
  Watch(offer);
  EXPECT_EQ(TextOf(Shop(offer + "/Watched")), "1/2");
  EXPECT_FALSE(Saved().guns[5].unlocked);
  Watch(offer);
  EXPECT_EQ(Saved().GoldenAds_counter, 2);
  EXPECT_TRUE(Saved().guns[5].unlocked);
  EXPECT_FALSE(Active(Shop(offer)));
  // The offer shows again after a reload of the menu; a third ad counts and changes nothing else.
  ASSERT_TRUE(world().LoadSceneNow(0));
  // The reload does not go through `LoadMenu`, which would write a fresh record and lose the two
  // ads counted so far.
  StepSeconds(0.6);
  Tap(Bar("ShopTab"));
  Watch(offer);
  // The label shows the raw counter over the target, without stopping at 2/2.
  EXPECT_EQ(TextOf(Shop(offer + "/Watched")), "3/2");
  EXPECT_EQ(Saved().GoldenAds_counter, 3);
  EXPECT_TRUE(Active(Shop(offer))) << "only the second ad hides the offer";
}

TEST_F(OffersTest, FreeMoneyAddsAThousandEachTime) {
  LoadWithAds([](GunSaveClass& r) { r.currentMoney = 5; });
  Watch("FreeMoney");
  Watch("FreeMoney");
  // 5 to start with and 1000 for each of the two ads give 2005.
  EXPECT_EQ(Saved().currentMoney, 2005);
  EXPECT_EQ(TextOf(std::string(kUI) + "TopBar/Money"), "2005");
}

// Walks through four offers in one session. Each must be ungranted before its ad and granted in
// the saved file afterwards, and must report its placement once.
TEST_F(OffersTest, EachOfferAsksForItsPlacementAndUnlocksItsItem) {
  const struct {
    const char* tab;
    const char* offer;
    const char* placement;
    std::function<bool(const GunSaveClass&)> granted;
  } offers[] = {
      {"GunCardsTab", "GunCardPannel/DoubleGatlingOffer", "UnlockDoubleGatlingGun",
       [](const GunSaveClass& r) { return r.guns[4].unlocked; }},
      {"SpecialCardsTab", "SpecialCardPannel/AirStrikeOffer", "UnlockAirStrikeLauncher",
       [](const GunSaveClass& r) { return r.specialWeapons[2].unlocked; }},
      {"TroopCardsTab", "TroopCardPannel/GrenadierOffer", "UnlockGrenadier",
       [](const GunSaveClass& r) { return r.troops[2].unlocked; }},
      {"GunCardsTab", "FreeMoney", "FreeCurrency",
       [](const GunSaveClass& r) { return r.currentMoney == 1000; }},
  };
  LoadWithAds();
  for (const auto& o : offers) {
    SCOPED_TRACE(o.placement);
    // The offers sit on different card tabs, so the right one has to be open before the offer can
    // be tapped.
    Tap(Shop(o.tab), 0.1);
    ASSERT_FALSE(o.granted(Saved()));
    Watch(o.offer);
    EXPECT_EQ(EventCount(std::string("reward_") + o.placement), 1);
    EXPECT_TRUE(o.granted(Saved()));
    // Free money can be taken again and stays on the shelf; the offers that unlock an item go away
    // once it is owned.
    if (std::string(o.offer) != "FreeMoney") EXPECT_FALSE(Active(Shop(o.offer)));
  }
  // The screens were refreshed with the record: the unlocked rows read as unlocked.
  Tap(Bar("ArmoryTab"));
  EXPECT_EQ(TextOf(Row("Main", 4, "Inventory")), "INVENTORY: 0");
  EXPECT_EQ(TextOf(Row("Special", 2, "Inventory")), "INVENTORY: 0");
  EXPECT_EQ(TextOf(Row("Troop", 2, "Inventory")), "INVENTORY: 0");
}

TEST_F(OffersTest, ItemNameInAnotherCaseAsksForNoAd) {
  LoadWithAds();
  // A designer's typo: the same offer with the name in another letter case.
  engine::SceneObject* typo = world().CreateObject("Typo", At("Canvas"));
  typo->transform().SetLocalPosition({0, 0, 0});
  // The size gives the button an area to hit and the image below gives the touch something to land
  // on, so that the tap really reaches the binding.
  typo->AddComponent<engine::RectTransform>()->sizeDelta = {200, 100};
  typo->AddComponent<engine::Image>();
  auto* button = typo->AddComponent<engine::Button>();
  engine::Component* offers = At("Menu")->GetComponent<FreeCurrencyAds>();
  button->onClick.push_back(
      {offers, "WatchAdsToUnlockGun", engine::ButtonBinding::kNoArgument, "goldenGatlingGun"});
  // The check that follows is on the difference, so requests made while the menu was loading do
  // not matter.
  const int shows = sdk().rewarded().ShowRequests();
  Tap("Canvas/Typo", 6);
  EXPECT_EQ(sdk().rewarded().ShowRequests(), shows);
  EXPECT_EQ(Live().GoldenAds_counter, 0);
}

TEST_F(OffersTest, RewardForAScreenThatIsGoneStillUnlocksAndRefreshesTheRest) {
  LoadWithAds();
  world().Destroy(TroopUIUX::instance());
  world().Destroy(SpecialWPUIUX::instance());
  // Lets a frame pass after destroying the two screens, so both are gone before the first reward
  // tries to refresh them.
  Step();
  const struct {
    const char* tab;
    const char* offer;
    std::function<bool(const GunSaveClass&)> granted;
  } offers[] = {{"TroopCardsTab", "TroopCardPannel/GrenadierOffer",
                 [](const GunSaveClass& r) { return r.troops[2].unlocked; }},
                {"SpecialCardsTab", "SpecialCardPannel/AirStrikeOffer",
                 [](const GunSaveClass& r) { return r.specialWeapons[2].unlocked; }}};
  // Differs from round to round, 4321 and then 4322, so the label cannot pass on the text left by
  // the round before.
  float money = 4321;
  for (const auto& o : offers) {
    SCOPED_TRACE(o.offer);
    Live().currentMoney = money;  // only the gun screen's refresh shows it
    Tap(Shop(o.tab), 0.1);
    Watch(o.offer);
    EXPECT_TRUE(o.granted(Saved()));
    EXPECT_FALSE(Active(Shop(o.offer)));
    EXPECT_EQ(TextOf(std::string(kUI) + "TopBar/Money"), engine::format::Fixed(money, 0));
    money += 1;
  }
}

TEST_F(OffersTest, RewardArrivingAfterTheMenuReloadedStillUnlocks) {
  LoadWithAds();
  Tap(Shop("TroopCardsTab"), 0.1);
  bool rewarded = false;
  // Listens to the ad directly, which marks the frame the reward arrives, ahead of the delayed
  // action that unlocks the item.
  sdk().rewarded().OnRewardReceived.Add(this, [&](const std::string&, const engine::sdk::Reward&,
                                                  const engine::sdk::AdInfo&) { rewarded = true; });
  // No settling time here: the steps that follow must stop on the very frame of the reward, before
  // the delay has run out.
  Tap(Shop("TroopCardPannel/GrenadierOffer"), 0);
  StepUntil([&] { return rewarded; }, 10);
  ASSERT_TRUE(rewarded);
  ASSERT_FALSE(Saved().troops[2].unlocked) << "the reward waits a quarter of a second";
  ASSERT_TRUE(world().LoadSceneNow(0));  // the player chose a level meanwhile
  // Half a second is twice the quarter-second delay, so the pending reward falls due after the new
  // menu has loaded.
  StepSeconds(0.5);
  EXPECT_TRUE(Saved().troops[2].unlocked);
  // The new scene's record must hold the unlock too, or its next save would write the troop back
  // as locked.
  EXPECT_TRUE(Live().GetTroopUserData(2).unlocked);
}

}  // namespace
