// The level map, the bottom bar and tabs with their slides, the tweening default they switch, and
// the loading screen into the play scene, on the real menu scene driven by taps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "menu_fixture.h"
#include "menus/gun_ui_ux.h"
#include "menus/level_selection.h"
#include "menus/loading_scene.h"

namespace {

class MapTest : public MenuTest {
 protected:
  static std::string LevelButton(int i) { return std::string(kUI) + "PlayUI/Level " + std::to_string(i + 1); }
  static std::string Marker(int i) { return std::string(kUI) + "PlayUI/Current " + std::to_string(i + 1); }
  engine::SceneObject* Camera() { return At("Map/MapCamera"); }
  engine::Vec3 MapLevel(int i) {
    return At("Map/Levels/Level " + std::to_string(i + 1))->transform().Position();
  }
  // Levels whose button is shown and pressable, and whose marker is shown.
  std::vector<int> Reachable() {
    std::vector<int> out;
    for (int i = 0; i < 15; ++i)
      if (Active(LevelButton(i)) && Pressable(LevelButton(i))) out.push_back(i);
    return out;
  }
  std::vector<int> Marked() {
    std::vector<int> out;
    for (int i = 0; i < 15; ++i)
      if (Active(Marker(i))) out.push_back(i);
    return out;
  }
};

TEST_F(MapTest, FreshRecordReachesTheFirstLevelOnly) {
  LoadMenu();
  const float height = Camera()->transform().Position().y;
  StepSeconds(1.0);
  EXPECT_EQ(Reachable(), std::vector<int>{0});
  EXPECT_EQ(Marked(), std::vector<int>{0});
  const engine::Vec3 camera = Camera()->transform().Position();
  EXPECT_NEAR(camera.x, MapLevel(0).x, 1e-3);
  EXPECT_NEAR(camera.z, MapLevel(0).z, 1e-3);
  EXPECT_NEAR(camera.y, height, 1e-3);
}

TEST_F(MapTest, ChosenLevelIsSavedAndTheMapReloadsOnIt) {
  // The map follows the current index, not the unlocked count: an older or edited record may hold
  // an index past it, and every level button it shows still takes the player there.
  LoadMenu([](GunSaveClass& r) {
    r.currentLevelIndex = 7;
    r.levelUnlocked = 1;
  });
  EXPECT_EQ(Reachable(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  StepSeconds(0.5);  // the rest of the flight, to the eighth level up the map
  EXPECT_NEAR(Camera()->transform().Position().x, MapLevel(7).x, 1e-3);
  EXPECT_NEAR(Camera()->transform().Position().z, MapLevel(7).z, 1e-3);
  const int sessions = Live().sessionCount;
  Tap(LevelButton(2), 1.1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Level choosen:2"));
  EXPECT_EQ(Saved().currentLevelIndex, 2);
  EXPECT_EQ(Saved().levelUnlocked, 1);
  EXPECT_EQ(Live().sessionCount, sessions + 1) << "a reload of the menu is a new session";
  EXPECT_EQ(Reachable(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Marked(), std::vector<int>{2});
  EXPECT_NEAR(Camera()->transform().Position().x, MapLevel(2).x, 1e-3);
  EXPECT_NEAR(Camera()->transform().Position().z, MapLevel(2).z, 1e-3);
}

TEST_F(MapTest, LevelIndexBeyondTheMapIsHarmless) {
  LoadMenu([](GunSaveClass& r) {
    r.currentLevelIndex = 20;
    r.currentMaxLevel = 40;
  });
  EXPECT_EQ(Reachable().size(), 15u);
  EXPECT_TRUE(Marked().empty());
  LevelSelection* map = world().FindFirstActive<LevelSelection>();
  map->ChoseLevel(15);
  map->ChoseLevel(-1);
  Step();
  EXPECT_EQ(Live().currentLevelIndex, 20);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Level choosen:"));
}

// --------------------------------------------------------------------------- navigation

class NavigationTest : public MenuTest {};

TEST_F(NavigationTest, BottomBarShowsOnePanelAtATime) {
  LoadMenu();
  const struct {
    const char* tab;
    const char* shown;
  } steps[] = {
      {"ArmoryTab", "ArmoryUI"}, {"ShopTab", "ShopUI"}, {"PlayTab", "PlayUI"}, {"ShopTab", "ShopUI"}};
  const engine::Vec3 rest(960, 540, 0);
  for (const auto& s : steps) {
    SCOPED_TRACE(s.tab);
    Tap(Bar(s.tab), 0.6);
    for (const char* panel : {"PlayUI", "ArmoryUI", "ShopUI"}) {
      EXPECT_EQ(Active(std::string(kUI) + panel), std::string(panel) == s.shown) << panel;
    }
    EXPECT_EQ(Active("Map"), std::string(s.shown) == "PlayUI");
    EXPECT_EQ(Active("WeaponArea"), std::string(s.shown) == "ArmoryUI");
    EXPECT_EQ(Active("ShopArea"), std::string(s.shown) == "ShopUI");
    const engine::Vec3 at = At(std::string(kUI) + s.shown)->transform().Position();
    EXPECT_NEAR(at.x, rest.x, 1e-3);
    EXPECT_NEAR(at.y, rest.y, 1e-3);
  }
}

TEST_F(NavigationTest, SlidesCaughtMidwayStillEndInPlace) {
  // A second tap while the first slide runs must not take the half-way point as the panel's place.
  // The menu loaded again (as choosing a level does) opens with no start-up overlay over it.
  LoadMenu();
  ASSERT_TRUE(world().LoadSceneNow(0));
  StepSeconds(0.1);
  Tap(Bar("PlayTab"), 0);  // the opening slide is still running
  Tap(Bar("ArmoryTab"), 0);
  Tap(Bar("ArmoryTab"), 0);
  Tap(Bar("PlayTab"), 0.6);
  const engine::Vec3 play = At(std::string(kUI) + "PlayUI")->transform().Position();
  EXPECT_NEAR(play.x, 960, 1e-3);
  EXPECT_NEAR(play.y, 540, 1e-3);
  Tap(Bar("ArmoryTab"), 0.3);
  const engine::Vec3 armory = At(std::string(kUI) + "ArmoryUI")->transform().Position();
  EXPECT_NEAR(armory.x, 960, 1e-3);
  EXPECT_NEAR(armory.y, 540, 1e-3);
}

TEST_F(NavigationTest, TweensRunInRealTimeFromTheMenuOn) {
  EXPECT_FALSE(engine::Tweens::DefaultIgnoreTimeScale());
  LoadMenu();
  EXPECT_TRUE(engine::Tweens::DefaultIgnoreTimeScale());
  engine::Time::SetTimeScale(0);
  Tap(Bar("ArmoryTab"), 0.3);
  EXPECT_NEAR(At(std::string(kUI) + "ArmoryUI")->transform().Position().x, 960, 1e-3);
  // The default holds in the play scene too: a tween started there while paused still runs.
  ASSERT_TRUE(world().LoadSceneNow(1));
  engine::Time::SetTimeScale(0);
  engine::SceneObject* mover = world().CreateObject("Mover");
  engine::Tween::MoveX(mover, 10, 0.5f);
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(mover->transform().Position().x, 10);
}

TEST_F(NavigationTest, ArmoryAndShopTabsShowOneGroup) {
  LoadMenu();
  Tap(Bar("ArmoryTab"));
  const char* groups[] = {"MainWeaponGroup", "SpecialWeaponGroup", "TroopGroup"};
  for (int g = 0; g < 3; ++g) EXPECT_EQ(Active(Armory(groups[g])), g == 0) << "at first " << groups[g];
  const struct {
    const char* tab;
    int shown;
  } armoryTabs[] = {{"SpecialTab", 1}, {"TroopsTab", 2}, {"GunsTab", 0}};
  for (const auto& t : armoryTabs) {
    SCOPED_TRACE(t.tab);
    Tap(Armory(t.tab), 0.2);
    for (int g = 0; g < 3; ++g) EXPECT_EQ(Active(Armory(groups[g])), g == t.shown) << groups[g];
    EXPECT_NEAR(At(Armory(std::string(groups[t.shown]) + "/List"))->transform().LocalPosition().y, -40, 1e-3);
  }
  Tap(Bar("ShopTab"));
  const char* panels[] = {"GunCardPannel", "SpecialCardPannel", "TroopCardPannel"};
  for (int p = 0; p < 3; ++p)
    EXPECT_EQ(Active(std::string(kUI) + "ShopUI/" + panels[p]), p == 0) << "at first " << panels[p];
  const struct {
    const char* tab;
    int shown;
  } shopTabs[] = {{"TroopCardsTab", 2}, {"SpecialCardsTab", 1}, {"GunCardsTab", 0}};
  for (const auto& t : shopTabs) {
    SCOPED_TRACE(t.tab);
    Tap(std::string(kUI) + "ShopUI/" + t.tab, 0.1);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(Active(std::string(kUI) + "ShopUI/" + panels[p]), p == t.shown);
  }
}

// Each slide and pop-up of the menus, frame by frame from the tap that starts it: where it starts,
// where it ends, over how long and along which ease.
struct MotionCase {
  const char* name;
  std::vector<std::string> before;  // taps that set the scene, each left to settle
  std::string tap;                  // the tap that starts the motion (empty: loading the menu does)
  std::string object;
  enum Property { kWorldX, kAnchoredY, kScale } property;
  bool fromRest;  // start and end are offsets from where the object rests before the tap
  float start, end, duration;
  engine::Ease ease;
  bool yoyo = false;      // endless back and forth
  bool gunCurve = false;  // eased by the gun screen's curve instead
};

class MotionTest : public MenuTest, public testing::WithParamInterface<MotionCase> {
 protected:
  float Value(const MotionCase& c) {
    engine::SceneObject* o = At(c.object);
    if (!o) return 0;
    switch (c.property) {
      case MotionCase::kWorldX:
        return o->transform().Position().x;
      case MotionCase::kAnchoredY:
        return o->GetComponent<engine::RectTransform>()->AnchoredPosition().y;
      case MotionCase::kScale:
        return o->transform().LocalScale().x;
    }
    return 0;
  }
};

TEST_P(MotionTest, FollowsItsEaseOverItsDuration) {
  const MotionCase& c = GetParam();
  WriteRecord(Record([](GunSaveClass& r) {
    r.currentLevelIndex = 2;  // a gun unlocked: the badge pulses, the armory animates it
    r.guns[0].cardObtained = 3;
    r.currentMoney = 1000;  // the carbine's upgrade affordable: its price pulses
  }));
  if (c.tap.empty()) {
    Step();  // the world's first frame has no length; the menu's first frame then does
    ASSERT_TRUE(world().LoadSceneNow(0));
    Step();
  } else {
    ASSERT_TRUE(world().LoadSceneNow(0));
    WaitForTheStartUpOverlay();
    StepSeconds(0.6);
    for (const std::string& t : c.before) Tap(t, 0.6);
  }
  const float rest = c.fromRest ? Value(c) : 0;
  if (!c.tap.empty()) finger.Tap(*At(c.tap));  // its last frame is the motion's first
  const float from = rest + c.start, to = rest + c.end;
  const int frames = static_cast<int>(std::ceil(c.duration * 60 * (c.yoyo ? 2 : 1))) + 3;
  for (int k = 0; k < frames; ++k) {
    const float passes = static_cast<float>(k + 1) / 60.0f / c.duration;
    float expected;
    if (c.gunCurve) {
      const engine::AnimationCurve& curve = world().FindFirstActive<GunUIUX>()->curve;
      const float last = curve.Empty() ? 1.0f : curve.Keys().back().time;
      expected = from + (to - from) * curve.Evaluate(std::min(passes, 1.0f) * last);
    } else if (c.yoyo) {
      const int pass = static_cast<int>(std::floor(passes));
      float f = passes - static_cast<float>(pass);
      if (pass % 2 == 1) f = 1 - f;
      expected = from + (to - from) * engine::EaseValue(c.ease, f);
    } else {
      expected = passes >= 1 ? to : from + (to - from) * engine::EaseValue(c.ease, passes);
    }
    ASSERT_NEAR(Value(c), expected, 2e-3f * std::max(1.0f, std::abs(to - from))) << "frame " << k;
    Step();
  }
}

// The scene's paths, for the table below.
struct Paths : MenuTest {
  using MenuTest::Armory;
  using MenuTest::Bar;
  using MenuTest::kUI;
  using MenuTest::Row;
  using MenuTest::ShowCase;
};

const MotionCase kMotions[] = {
    {"PlayPanelRisesFromBelow",
     {Paths::Bar("ShopTab")},
     Paths::Bar("PlayTab"),
     std::string(Paths::kUI) + "PlayUI",
     MotionCase::kAnchoredY,
     true,
     -505,
     0,
     0.5f,
     engine::Ease::InQuart},
    {"ArmoryEntersFromTheLeft",
     {},
     Paths::Bar("ArmoryTab"),
     std::string(Paths::kUI) + "ArmoryUI",
     MotionCase::kWorldX,
     false,
     -1000,
     960,
     0.15f,
     engine::Ease::InQuart},
    {"ShopEntersFromTheRight",
     {},
     Paths::Bar("ShopTab"),
     std::string(Paths::kUI) + "ShopUI",
     MotionCase::kWorldX,
     false,
     1000,
     960,
     0.15f,
     engine::Ease::InQuart},
    {"ArmoryTabListRises",
     {Paths::Bar("ArmoryTab")},
     Paths::Armory("TroopsTab"),
     Paths::Armory("TroopGroup/List"),
     MotionCase::kAnchoredY,
     true,
     -505,
     0,
     0.1f,
     engine::Ease::InQuart},
    {"SettingsRise",
     {},
     std::string(Paths::kUI) + "TopBar/SettingsButton",
     "Canvas/SettingsPanel/Inner",
     MotionCase::kAnchoredY,
     true,
     -505,
     0,
     0.3f,
     engine::Ease::InQuart},
    {"ShowCaseGrowsIn",
     {Paths::Bar("ArmoryTab")},
     Paths::Row("Main", 0, "Picture"),
     Paths::Armory("GunShowPannel"),
     MotionCase::kScale,
     false,
     0,
     1,
     0.3f,
     engine::Ease::OutBack},
    {"ShowCaseShrinksAway",
     {Paths::Bar("ArmoryTab"), Paths::Row("Main", 0, "Picture")},
     Paths::ShowCase("Main", "Close"),
     Paths::Armory("GunShowPannel"),
     MotionCase::kScale,
     false,
     1,
     0,
     0.3f,
     engine::Ease::InBack},
    {"TroopShowCaseGrowsIn",
     {Paths::Bar("ArmoryTab"), Paths::Armory("TroopsTab")},
     Paths::Row("Troop", 0, "Picture"),
     Paths::Armory("TroopShowPannel"),
     MotionCase::kScale,
     false,
     0,
     1,
     0.3f,
     engine::Ease::OutBack},
    {"UpgradePricePulses",
     {Paths::Bar("ArmoryTab")},
     Paths::Row("Main", 0, "Picture"),
     Paths::ShowCase("Main", "Upgrade/UpgradeLabel"),
     MotionCase::kScale,
     false,
     1,
     1.5f,
     0.5f,
     engine::Ease::Linear,
     false,
     true},
    {"UnlockedGunGrowsOnTheFirstArmoryVisit",
     {},
     Paths::Bar("ArmoryTab"),
     Paths::Row("Main", 1, "Picture"),
     MotionCase::kScale,
     false,
     1,
     2,
     4.0f,
     engine::Ease::Linear,
     false,
     true},
    {"UnlockBadgePulsesBackAndForth",
     {},
     "",
     Paths::Bar("ArmoryTab/Badge"),
     MotionCase::kScale,
     false,
     1,
     1.5f,
     1.0f,
     engine::Ease::InOutQuart,
     true},
};
INSTANTIATE_TEST_SUITE_P(Menus, MotionTest, testing::ValuesIn(kMotions),
                         [](const testing::TestParamInfo<MotionCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(NavigationTest, ShowCaseReopenedWhileClosingOpensFully) {
  LoadMenu();
  Tap(Bar("ArmoryTab"));
  Tap(Row("Main", 0, "Picture"), 0.4);
  Tap(ShowCase("Main", "Close"), 0.05);
  Tap(Row("Main", 0, "Picture"), 0.6);
  engine::SceneObject* panel = At(Armory("GunShowPannel"));
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FLOAT_EQ(panel->transform().LocalScale().x, 1);
}

// --------------------------------------------------------------------------- loading screen

class LoadingTest : public MenuTest {
 protected:
  std::string Percent() { return TextOf("LoadingScreen/Overlay/Percent"); }
};

TEST_F(LoadingTest, BarClosesFivePercentOfTheGapPerFrameAndThePlaySceneOpensAtNinetyPercent) {
  LoadMenu();
  finger.Tap(*At(std::string(kUI) + "PlayUI/PlayButton"));
  EXPECT_FALSE(Active(std::string(kUI) + "PlayUI"));
  EXPECT_TRUE(Active("LoadingScreen/Overlay"));
  EXPECT_FALSE(world().FindFirstActive<LoadingScene>()->loadScene_Button->Enabled());
  world().FindFirstActive<LoadingScene>()->LoadScene();  // a second request starts no second load
  std::vector<std::string> labels;
  while (world().ActiveScene().BuildIndex() == 0 && labels.size() < 20) {
    Step();
    if (world().ActiveScene().BuildIndex() == 0) labels.push_back(Percent());
  }
  // Progress 0, 1/3, 2/3 and 1 of the held-back load: the bar gains 3/60 of the gap each frame.
  EXPECT_EQ(labels, (std::vector<std::string>{"0%", "2%", "5%", "10%"}));
  EXPECT_EQ(world().ActiveScene().BuildIndex(), 1);
}

TEST_F(LoadingTest, LongFrameMovesTheBarToItsTarget) {
  LoadMenu();
  finger.Tap(*At(std::string(kUI) + "PlayUI/PlayButton"));
  Step();  // the load starts
  tw.clock.Advance(0.5);
  world().RunFrame();
  EXPECT_EQ(Percent(), "33%");
}

}  // namespace
