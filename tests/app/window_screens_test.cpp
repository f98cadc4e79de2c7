// The game's own scenes in the window, drawn off screen, checked for what a person would see.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "battle/enemies/enemy_health.h"
#include "core/ddol_containers.h"
#include "core/gun_save_class.h"
#include "core/save_and_load.h"
#include "engine/camera/camera.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/storage.h"
#include "engine/device/device.h"
#include "engine/effects/effects.h"
#include "engine/input/input.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/window_runner.h"
#include "scratch_data_folder.h"
#include "services/ad_mediation_manager.h"
#include "services/services_bootstrap.h"
#include "window_shots.h"

using namespace engine;
using engine::window::Pixels;
using engine::window::Window;
using engine::window::WindowRunner;
using testing_support::Describe;
using testing_support::NearColor;

namespace {

engine::window::WindowOptions Offscreen() {
  testing_support::HoldSoftwareGlDriver();
  engine::window::WindowOptions o;
  o.width = 960;
  o.height = 540;
  o.offscreen = true;
  return o;
}

class WindowScreensTest : public ::testing::Test {
 protected:
  WindowScreensTest() : runner(Offscreen(), 60, false) {
    Device::Reset();
    Camera::SetScreenSize(1920, 1080);
    SaveAndLoad::ResetRunState();
    GunContainerDDOL::ResetRunState();
    SpecialWeaponDDOL::ResetRunState();
    TroopDDOL::ResetRunState();
    ServicesBootstrap::isCreated = false;
    AdMediationManager::adSdkStarted = false;
  }
  void SetUp() override {
    ASSERT_TRUE(runner.Ok());
    ASSERT_GE(RegisterContentScenes(runner.world(), DefaultContentRoot()), 2);
  }
  void TearDown() override {
    for (const auto& line : log.Lines())
      if (line.level == LogLevel::Error) ADD_FAILURE() << "unexpected error logged: " << line.text;
  }
  // The enabled image of the first active object of that name, or null.
  Image* Widget(const char* name) {
    SceneObject* o = runner.world().FindObject(name);
    Image* image = o ? o->GetComponent<Image>() : nullptr;
    return image && image->Enabled() ? image : nullptr;
  }
  ScreenRect Rect(const char* name) {
    SceneObject* o = runner.world().FindObject(name);
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->GetScreenRect() : ScreenRect{};
  }
  Color At(const Pixels& px, Vec2 screen) {
    const Vec2 w = runner.window().ToWindow(screen);
    return px.At(static_cast<int>(w.x), static_cast<int>(w.y));
  }
  // Near the bottom-left corner of a widget's rectangle, clear of its label.
  Color Corner(const Pixels& px, const char* name) {
    const ScreenRect r = Rect(name);
    return At(px, r.min + (r.max - r.min) * 0.08f + Vec2(2));
  }
  // The share of a widget's rectangle drawn light (white letters).
  float LightPixels(const Pixels& px, const char* name) {
    const ScreenRect r = Rect(name);
    int light = 0, total = 0;
    for (float x = r.min.x; x <= r.max.x; x += 3)
      for (float y = r.min.y; y <= r.max.y; y += 3, ++total) {
        const Color c = At(px, {x, y});
        if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) ++light;
      }
    return total ? float(light) / float(total) : 0;
  }
  // The menu loaded and the start-up overlay gone, as a person waits for it, with the opening
  // slide ended.
  void LoadTheMap() {
    ASSERT_TRUE(runner.world().LoadSceneNow(0));
    auto overlayUp = [&] {
      const ServicesBootstrap* bootstrap = runner.world().FindFirstActive<ServicesBootstrap>();
      const SceneObject* overlay = bootstrap ? bootstrap->loadingObject.Get() : nullptr;
      return overlay && overlay->ActiveInHierarchy();
    };
    ASSERT_TRUE(overlayUp()) << "no start-up overlay";
    for (int i = 0; i < 60 * 12 && overlayUp(); ++i) runner.Frame();
    ASSERT_FALSE(overlayUp()) << "the start-up overlay never went";
    runner.Run(1);
  }
  // A tap with the mouse in the middle of a widget.
  void Click(const char* name) {
    const ScreenRect r = Rect(name);
    const Vec2 at = runner.window().ToWindow((r.min + r.max) * 0.5f);
    runner.window().InjectMouseButton(0, true, at);
    runner.Frame();
    runner.window().InjectMouseButton(0, false, at);
    runner.Frame();
  }

  testing_support::ScratchDataFolder data;
  LogCapture log;
  WindowRunner runner;
};

TEST_F(WindowScreensTest, MapAfterTheOverlayShowsItsBarsAndButtonsWhereTheLayoutPutsThem) {
  LoadTheMap();
  const Pixels shot = runner.Capture();
  for (const char* name :
       {"TopBar", "BottomBar", "PlayButton", "PlayTab", "ArmoryTab", "ShopTab", "SettingsButton"}) {
    Image* image = Widget(name);
    ASSERT_NE(image, nullptr) << name;
    EXPECT_TRUE(NearColor(Corner(shot, name), image->color))
        << name << ": saw " << Describe(Corner(shot, name)) << ", the layout gives "
        << Describe(image->color);
  }
  EXPECT_GT(LightPixels(shot, "PlayButtonLabel"), 0.05f) << "no PLAY written on the button";
}

// Scene 0 draws a map to fly over: ground, the road and the fifteen markers, the current level's
// marker on its yellow pad in the middle of the view once the camera has come to it. All of it is
// drawn by renderers and none of it is solid, so the menu scene has no navigation mesh.
TEST_F(WindowScreensTest, TheMapShowsItsMarkersWithTheCurrentOneOnItsPad) {
  const int current = 7;  // level 8: the camera has flown from the first row to the second
  GunSaveClass record;
  record.InitializeGuns();
  record.currentLevelIndex = current;
  record.levelUnlocked = current + 1;
  ASSERT_TRUE(WriteFileAtomic(SaveAndLoad::SavePath(), record.ToJsonText()));
  LoadTheMap();
  const Navigation* nav = runner.world().FindSystem<Navigation>();
  EXPECT_TRUE(!nav || nav->Mesh().Empty()) << "the menu scene built a navigation mesh";
  runner.world().GetSystem<Navigation>().Rebuild();
  EXPECT_TRUE(runner.world().GetSystem<Navigation>().Mesh().Empty()) << "the map is solid somewhere";

  const Pixels shot = runner.Capture();
  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  SceneObject* map = nullptr;
  for (SceneObject* root : runner.world().ActiveScene().Roots())
    if (root->Name() == "Map") map = root;
  ASSERT_NE(map, nullptr);
  auto white = [](const Color& c) { return c.r > 0.75f && c.g > 0.75f && c.b > 0.75f; };
  auto yellow = [](const Color& c) { return c.r > 0.7f && c.g > 0.6f && c.b < 0.4f; };
  // The markers that stand in the open part of the screen, between the bars and clear of the
  // level buttons, show the top of their white base.
  int shown = 0, open = 0;
  for (int i = 0; i < 15; ++i) {
    SceneObject* base = map->FindChild("Levels/Level " + std::to_string(i + 1) + "/Marker/Base");
    ASSERT_NE(base, nullptr) << "no marker for level " << i + 1;
    const Vec3 p = camera->WorldToScreenPoint(base->transform().Position() + Vec3(-1, 0.35f, -1));
    const Vec2 at(p);
    if (p.z <= 0 || at.x < 60 || at.x > 1860 || at.y < 200 || at.y > 820 || UI::WidgetAt(at)) continue;
    ++open;
    if (white(At(shot, at))) ++shown;
    if (i == current) {
      // In the middle of the view, on its pad: yellow on both sides of the base and in front of it.
      const Vec2 mid(camera->WorldToScreenPoint(base->transform().Position()));
      EXPECT_NEAR(mid.x, 960, 120) << "the current marker is not in the middle of the view";
      int pad = 0;
      for (Vec3 d : {Vec3(-2.8f, 0, 0), Vec3(2.8f, 0, 0), Vec3(0, 0, -2.8f)})
        pad += yellow(At(shot, Vec2(camera->WorldToScreenPoint(base->transform().Position() + d))));
      EXPECT_EQ(pad, 3) << "no yellow pad round the current marker";
    }
  }
  EXPECT_GE(open, 2);
  EXPECT_EQ(shown, open) << "markers in the open not drawn";
}

TEST_F(WindowScreensTest, ClickingPlayOnTheMapBringsUpTheHoldToPlayPanel) {
  LoadTheMap();
  Click("PlayButton");
  for (int i = 0; i < 600 && !(runner.world().ActiveScene().BuildIndex() == 1 && Widget("HoldToPlay_Button"));
       ++i)
    runner.Frame();
  ASSERT_NE(Widget("HoldToPlay_Button"), nullptr) << "the play scene's hold panel never showed";
  runner.Run(0.5);
  const Pixels shot = runner.Capture();
  // The panel darkens the whole screen by its own alpha; its tutorial line is written on it.
  const Color under = Corner(shot, "HoldToPlay_Button");
  const Color panel = Widget("HoldToPlay_Button")->color;
  EXPECT_LT(under.r + under.g + under.b, 3 * (1 - panel.a) + 0.05f) << Describe(under);
  EXPECT_GT(under.r + under.g + under.b, 0.2f) << "the panel is opaque: " << Describe(under);
  EXPECT_GT(LightPixels(shot, "HoldToPlay_Tutorial_Text"), 0.05f) << "no HOLD TO PLAY written";
}

// In battle, after the hold: the player's body, the gun and the camera turn with the finger.
float PlayerYaw(World& world) {
  SceneObject* player = world.FindObject("Player");
  return player ? player->transform().LocalEulerAngles().y : 0.0f;
}

TEST_F(WindowScreensTest, AMouseDragTurnsTheGunAsATouchDragDoes) {
  ASSERT_TRUE(runner.world().LoadSceneNow(1));
  runner.Run(0.5);
  ASSERT_NE(Widget("HoldToPlay_Button"), nullptr);
  Window& w = runner.window();
  const Vec2 start = w.ToWindow((Rect("HoldToPlay_Button").min + Rect("HoldToPlay_Button").max) * 0.5f);
  w.InjectMouseButton(0, true, start);
  runner.Run(1);  // the hold starts the battle; the finger stays down
  const float before = PlayerYaw(runner.world());
  for (int i = 1; i <= 10; ++i) {
    w.InjectMouseMotion(start + Vec2(10.0f * i, 0));  // 100 window pixels: 200 of the screen's
    runner.Frame();
  }
  w.InjectMouseButton(0, false, start + Vec2(100, 0));
  runner.Run(0.2);
  const float byMouse = engine::math::DeltaAngle(before, PlayerYaw(runner.world()));
  EXPECT_GT(byMouse, 1.0f) << "dragging right turns right";

  // The same drag as touches straight from a script, in the screen's pixels.
  auto& script = runner.world().GetSystem<InputSystem>().UseSource<ScriptedInput>();
  const Vec2 from = w.ToScreen(start);
  script.Drag(0, from, from + Vec2(200, 0), 10);
  const float again = PlayerYaw(runner.world());
  runner.Run(0.5);
  EXPECT_NEAR(engine::math::DeltaAngle(again, PlayerYaw(runner.world())), byMouse, 0.01f);
}

// The screen rectangle each live enemy in view projects its body box to.
std::vector<ScreenRect> LiveEnemiesInView(World& world) {
  std::vector<ScreenRect> rects;
  Camera* camera = Camera::Main();
  if (!camera) return rects;
  for (EnemyHealth* enemy : world.FindAllActive<EnemyHealth>()) {
    auto* box = enemy->gameObject().GetComponent<BoxCollider>();
    if (enemy->currentHp <= 0 || !box) continue;
    const Mat4 m = enemy->transform().LocalToWorld();
    ScreenRect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    bool inFront = true;
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner = box->center + box->size.get() * Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f,
                                                               i & 4 ? 0.5f : -0.5f);
      const Vec3 p = camera->WorldToScreenPoint(Vec3(m * Vec4(corner, 1)));
      inFront = inFront && p.z > 0;
      r.min = glm::min(r.min, Vec2(p));
      r.max = glm::max(r.max, Vec2(p));
    }
    if (!inFront || r.max.x < 0 || r.min.x > 1920 || r.max.y < 0 || r.min.y > 1080) continue;
    rects.push_back(r);
  }
  return rects;
}

bool EnemyRed(const Color& c) {
  return c.r > 0.3f && c.r > 1.8f * c.g && c.r > 1.8f * c.b;
}

class BattleScreensTest : public WindowScreensTest {
 protected:
  // The campaign's level `index` as the save names it, played by the autopilot (which holds the
  // finger down and fires at what it sees).
  void PlayLevel(int index, bool autopilot = true) {
    GunSaveClass record;
    record.isInitialized = true;
    record.InitializeGuns();
    record.currentLevelIndex = index;
    record.levelUnlocked = index + 1;
    ASSERT_TRUE(WriteFileAtomic(SaveAndLoad::SavePath(), record.ToJsonText()));
    // Read once a run: a second level in the same run is set on the record already read.
    if (SaveAndLoad* save = SaveAndLoad::instance()) save->gunSaveClass.currentLevelIndex = index;
    if (autopilot) runner.world().GetSystem<InputSystem>().UseSource<AutopilotInput>(runner.world());
    ASSERT_TRUE(runner.world().LoadSceneNow(1));
  }
  // The mouse pressed on the hold-to-play panel and held there: the battle starts and the gun
  // fires straight ahead.
  void HoldTheFingerDown() {
    runner.Run(0.5);
    ASSERT_NE(Widget("HoldToPlay_Button"), nullptr);
    const ScreenRect r = Rect("HoldToPlay_Button");
    runner.window().InjectMouseButton(0, true, runner.window().ToWindow((r.min + r.max) * 0.5f));
  }
  // Runs until `seen` holds for the frame as it stands (at most `seconds`).
  bool RunUntil(double seconds, const std::function<bool()>& seen) {
    for (double t = 0; t < seconds; t += 0.1) {
      if (seen()) return true;
      runner.Run(0.1);
    }
    return seen();
  }
  float Share(const Pixels& px, const ScreenRect& r, const std::function<bool(const Color&)>& what,
              float step = 4) {
    int hit = 0, total = 0;
    for (float x = std::max(r.min.x, 0.0f); x <= std::min(r.max.x, 1919.0f); x += step)
      for (float y = std::max(r.min.y, 0.0f); y <= std::min(r.max.y, 1079.0f); y += step, ++total)
        if (what(At(px, {x, y}))) ++hit;
    return total ? float(hit) / float(total) : 0;
  }
  void Keep(const Pixels& shot, const char* name) {
    if (const char* dir = std::getenv("OUTPOST_SHOTS")) shot.WritePng(std::string(dir) + "/" + name + ".png");
  }
};

TEST_F(BattleScreensTest, MidBattleTheAutopilotsEnemiesShowInEnemyRed) {
  PlayLevel(0);
  // Into the battle until an enemy stands in view (the autopilot shoots them down quickly).
  runner.Run(2);
  ASSERT_TRUE(RunUntil(15, [&] { return !LiveEnemiesInView(runner.world()).empty(); }))
      << "no live enemy in view in the battle's first seventeen seconds";
  const std::vector<ScreenRect> inView = LiveEnemiesInView(runner.world());
  const Pixels shot = runner.Capture();
  int seenRed = 0;
  for (const ScreenRect& r : inView) seenRed += Share(shot, r, EnemyRed, 1) >= 0.2f;
  EXPECT_GT(seenRed, 0) << inView.size() << " live enemies in view, none of them drawn red where they stand";
}

// The protected-tank mission zooms while the finger is down: the scope darkens all round a clear
// round view of the field, where the enemy being aimed at shows red; the screen is not white.
TEST_F(BattleScreensTest, TheScopeShowsTheFieldThroughItsRoundView) {
  PlayLevel(8);
  runner.Run(1);
  auto zoomedOnAnEnemy = [&] {
    if (!Widget("Scope_Image")) return false;
    const ScreenRect scope = Rect("Scope_Image");
    const Vec2 mid = (scope.min + scope.max) * 0.5f;
    for (const ScreenRect& r : LiveEnemiesInView(runner.world()))
      if (glm::length((r.min + r.max) * 0.5f - mid) < 200) return true;
    return false;
  };
  ASSERT_TRUE(RunUntil(40, zoomedOnAnEnemy)) << "never zoomed in on an enemy";
  const Pixels shot = runner.Capture();
  Keep(shot, "scope");
  const ScreenRect screen{{0, 0}, {1919, 1079}};
  EXPECT_LT(Share(shot, screen, [](const Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }), 0.05f)
      << "the zoomed screen is white";
  const ScreenRect scope = Rect("Scope_Image");
  const Vec2 mid = (scope.min + scope.max) * 0.5f;
  const float radius = 0.44f * std::min(scope.max.x - scope.min.x, scope.max.y - scope.min.y);
  // Outside the glass: dark. Inside: the field, not dark.
  for (Vec2 corner :
       {Vec2(40, 40), Vec2(1880, 40), Vec2(40, 1040), Vec2(1880, 1040), mid + Vec2(radius * 1.1f, 0)}) {
    const Color c = At(shot, corner);
    EXPECT_LT(c.r + c.g + c.b, 0.4f) << "not dark outside the scope at " << corner.x << "," << corner.y;
  }
  const ScreenRect view{mid - Vec2(radius * 0.6f), mid + Vec2(radius * 0.6f)};
  EXPECT_GT(Share(shot, view, [](const Color& c) { return c.r + c.g + c.b > 0.6f; }), 0.6f)
      << "the view is dark";
  EXPECT_GT(Share(shot, view, EnemyRed, 2), 0.0005f) << "no enemy red in the scope's view";
}

// The air mission from the helicopter, looking ahead: the ground below (not the cabin's roof at
// the eyes' height, a flat blue half) with the tanks on it.
TEST_F(BattleScreensTest, FromTheHelicopterTheGroundAndATankShow) {
  PlayLevel(4, false);
  HoldTheFingerDown();
  runner.Run(2);
  auto aTankInView = [&] {
    for (EnemyHealth* enemy : runner.world().FindAllActive<EnemyHealth>())
      if (enemy->currentHp > 0 && enemy->gameObject().Name().find("Tank") != std::string::npos &&
          !LiveEnemiesInView(runner.world()).empty())
        return true;
    return false;
  };
  ASSERT_TRUE(RunUntil(10, aTankInView)) << "no tank in view from the helicopter";
  const Pixels shot = runner.Capture();
  Keep(shot, "air_mission");
  const ScreenRect lower{{0, 0}, {1919, 430}};
  const float cabinBlue = Share(shot, lower, [](const Color& c) { return c.b > 0.6f && c.r < 0.35f; });
  EXPECT_LT(cabinBlue, 0.2f) << "the lower view is the helicopter's blue";
  // Earth: more green than blue, not sky.
  const float ground = Share(shot, lower, [](const Color& c) { return c.g > c.b + 0.05f && c.r > 0.2f; });
  EXPECT_GT(ground, 0.3f) << "no ground below the helicopter";
  int redTanks = 0;
  for (const ScreenRect& r : LiveEnemiesInView(runner.world()))
    redTanks += Share(shot, r, EnemyRed, 1) >= 0.2f;
  EXPECT_GT(redTanks, 0) << "no tank drawn where it stands";
}

// Levels 5 and 9 hold the barrier close in front of the player: a low sand-bag wall at the foot of
// the view, with the field still in view over it (not a slab up to the horizon).
TEST_F(BattleScreensTest, TheBarrierIsALowSandBagWallBelowTheField) {
  for (int level : {5, 9}) {
    PlayLevel(level);
    runner.Run(2.5);
    const Pixels shot = runner.Capture();
    Keep(shot, ("barrier_" + std::to_string(level)).c_str());
    auto sand = [](const Color& c) { return c.r > 0.2f && c.r > c.g && c.g > c.b && c.r - c.b > 0.08f; };
    auto slab = [](const Color& c) { return c.g > 0.5f && c.g > 1.4f * c.r && c.g > 1.2f * c.b; };
    const ScreenRect foot{{300, 0}, {1100, 200}};
    EXPECT_GT(Share(shot, foot, sand), 0.5f) << "level " << level << ": no sand bags at the foot of the view";
    // The near wall's top, up each of three columns from the foot (past the dark seams between
    // bags): below 35 % of the view's height, so the field shows over it.
    for (float x : {400.0f, 700.0f, 1000.0f}) {
      float top = 0;
      for (float y = 0, gap = 0; y < 1080 && gap < 14; y += 2) {
        gap = sand(At(shot, {x, y})) ? 0 : gap + 2;
        if (gap == 0) top = y;
      }
      EXPECT_LT(top, 0.35f * 1080) << "level " << level << ": the wall reaches up to " << top << " at x "
                                   << x;
    }
    EXPECT_LT(Share(shot, {{0, 0}, {1919, 480}}, slab), 0.02f) << "level " << level << ": a green slab";
  }
}

// A bullet landing out on the field shows: the pooled hit effect draws its sparks where it plays,
// a few metres across as its data says, lighter than the field and the sky behind them.
TEST_F(BattleScreensTest, AHitOutOnTheFieldShowsItsSparksWhereItLands) {
  PlayLevel(0);
  runner.Run(2);  // past the pools' first waking, when every effect plays once where it was made
  Camera* camera = nullptr;
  const ParticleSystem* hit = nullptr;
  ASSERT_TRUE(RunUntil(40, [&] {
    camera = Camera::Main();
    if (!camera) return false;
    const Vec3 eye = camera->transform().Position();
    for (ParticleSystem* p : runner.world().FindAllActive<ParticleSystem>()) {
      const Vec3 at = p->gameObject().transform().Position();
      const Vec3 onScreen = camera->WorldToScreenPoint(at);
      // Played this frame, out beyond the muzzle, in the open part of the view and clear of the
      // cross-hair and its hit marker (the player's own hits land under them).
      if (p->IsPlaying() && runner.world().time().time - p->StartTime() < 0.02 &&
          engine::math::Distance(at, eye) > 8 && onScreen.z > 0 && onScreen.x > 200 && onScreen.x < 1720 &&
          onScreen.y > 250 && onScreen.y < 900 && p->startSize >= 0.3f &&
          glm::length(Vec2(onScreen) - Vec2(960, 540)) > 90) {
        hit = p;
        return true;
      }
    }
    return false;
  })) << "no hit effect played out on the field";
  runner.Frame();
  const Pixels shot = runner.Capture();
  Keep(shot, "hit");
  const Vec2 at(camera->WorldToScreenPoint(hit->gameObject().transform().Position()));
  // Sparks add their light: brighter than anything on the field or in the sky round them.
  const float spark =
      Share(shot, {at - Vec2(12), at + Vec2(12)}, [](const Color& c) { return c.r + c.g + c.b > 2.5f; }, 2);
  EXPECT_GT(spark, 0.05f) << "nothing drawn where the hit played, at " << at.x << ", " << at.y << " "
                          << hit->gameObject().Name() << " "
                          << engine::math::Distance(hit->gameObject().transform().Position(),
                                                    camera->transform().Position());
}

// The mission-complete panel stands on a card of its own: between its numbers the card's colour,
// not the battle behind; and each button's word keeps clear of the button's ends.
TEST_F(BattleScreensTest, MissionCompleteStandsOnItsCardWithItsWordsInsideTheButtons) {
  PlayLevel(0);
  ASSERT_TRUE(RunUntil(150, [&] {
    SceneObject* panel = runner.world().FindObject("MissionComplete_Pannel");
    return panel && panel->ActiveInHierarchy();
  })) << "the mission never completed";
  runner.Run(3);  // the money has counted up
  const Pixels shot = runner.Capture();
  Keep(shot, "complete");
  SceneObject* frame = runner.world().FindObject("MissionComplete_Pannel")->FindChild("Frame");
  ASSERT_NE(frame, nullptr);
  const ScreenRect card = frame->GetComponent<RectTransform>()->GetScreenRect();
  const Color cardColour = frame->GetComponent<Image>()->color;
  const Vec2 size = card.max - card.min;
  // Clear of the title, the numbers and the buttons: left and right of the numbers, and below them.
  for (Vec2 at :
       {Vec2(0.1f, 0.55f), Vec2(0.9f, 0.55f), Vec2(0.5f, 0.38f), Vec2(0.1f, 0.3f), Vec2(0.9f, 0.3f)})
    EXPECT_TRUE(NearColor(At(shot, card.min + size * at), cardColour, 0.06f))
        << "at " << at.x << ", " << at.y << " of the card: " << Describe(At(shot, card.min + size * at));
  for (const char* button : {"X2_Money_Button", "NoThank_Button"}) {
    const ScreenRect r = Rect(button);
    int light = 0;
    for (float y = r.min.y + 8; y <= r.max.y - 8; y += 2)
      for (float x : {r.min.x + 6, r.min.x + 14, r.max.x - 14, r.max.x - 6}) {
        const Color c = At(shot, {x, y});
        light += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
      }
    EXPECT_EQ(light, 0) << button << ": its word runs to the button's ends";
    EXPECT_GT(LightPixels(shot, button), 0.03f) << button << ": no word on it";
  }
}

// Firing on every shot: the flash stays off the cross-hair, so the aim and what is round it stay
// in view (no fire-coloured block over it).
TEST_F(BattleScreensTest, FiringKeepsTheCrossHairsSurroundingsVisible) {
  PlayLevel(0);
  runner.Run(2);
  int flashes = 0;
  for (int frame = 0; frame < 60; ++frame) {
    runner.Frame();
    if (runner.renderer().Stats().billboards == 0) continue;
    ++flashes;
    const Pixels shot = runner.Capture();
    if (flashes == 1) Keep(shot, "firing");
    const Vec2 aim = (Rect("CrossHair_Edge").min + Rect("CrossHair_Edge").max) * 0.5f;
    const ScreenRect round{aim - Vec2(90), aim + Vec2(90)};
    const float fire = Share(
        shot, round, [](const Color& c) { return c.r > 0.85f && c.g > 0.4f && c.g < 0.75f && c.b < 0.35f; },
        2);
    EXPECT_LT(fire, 0.03f) << "frame " << frame << ": the flash covers the aim";
    const Color centre = At(shot, aim);
    EXPECT_FALSE(centre.r > 0.85f && centre.b < 0.35f) << "frame " << frame << ": " << Describe(centre);
  }
  EXPECT_GT(flashes, 5) << "the gun never flashed";
}

// A stand-in interstitial fills the screen as a test ad does: its panel says which ad it is and
// that it is a stand-in, counts down its seconds and has a close control; then the game is back.
// The banner is drawn at the screen's foot, as tall as the SDK says, in a strip of its own.
TEST_F(WindowScreensTest, AStandInAdShowsItsPanelAndTheBannerItsStrip) {
  ASSERT_TRUE(runner.world().LoadSceneNow(0));
  runner.Run(3);
  auto& ads = runner.world().GetSystem<sdk::AdSdk>();
  // The game starts the SDK once a run; a test after another in this program starts it itself.
  if (!ads.IsStarted()) {
    ads.SetSdkKey("window-test-key");
    ads.Start();
  }
  for (int i = 0; i < 30 && !ads.IsInitialized(); ++i) runner.Run(0.1);
  ASSERT_TRUE(ads.IsInitialized());
  const std::string unit = "window-test-interstitial";
  ads.interstitial().Load(unit);
  runner.Run(1);
  ASSERT_TRUE(ads.interstitial().IsReady(unit));
  ads.interstitial().script.nextShows.push_back(sdk::ShowOutcome::ClosedByPlayer(4));
  ads.interstitial().Show(unit);
  runner.Run(0.5);
  ASSERT_TRUE(ads.interstitial().IsShowing());
  const Pixels shot = runner.Capture();
  if (const char* dir = std::getenv("OUTPOST_SHOTS")) shot.WritePng(std::string(dir) + "/interstitial.png");
  // The dark panel over everything, the light card in the middle with dark writing on it.
  for (Vec2 at : {Vec2(30, 30), Vec2(1890, 30), Vec2(30, 1050)})
    EXPECT_TRUE(NearColor(At(shot, at), {0.07f, 0.08f, 0.1f, 1})) << Describe(At(shot, at));
  int ink = 0, card = 0;
  for (float x = 500; x <= 1420; x += 4)
    for (float y = 700; y <= 830; y += 4) {
      const Color c = At(shot, {x, y});
      ink += c.r < 0.3f;
      card += c.r > 0.9f;
    }
  EXPECT_GT(ink, 100) << "no title on the card";
  EXPECT_GT(card, 1000) << "no card";
  // The close control in the top right corner: a grey disc with a light cross on it.
  EXPECT_TRUE(NearColor(At(shot, {1840, 1028}), {0.3f, 0.3f, 0.34f, 1}, 0.08f))
      << Describe(At(shot, {1840, 1028}));
  EXPECT_GT(At(shot, {1840, 1000}).r, 0.8f) << "no cross on the close control";
  EXPECT_NEAR(ads.interstitial().SecondsLeft(), 3.6, 0.1);
  runner.Run(4);
  EXPECT_FALSE(ads.interstitial().IsShowing());
  EXPECT_FALSE(NearColor(At(runner.Capture(), {30, 1050}), {0.07f, 0.08f, 0.1f, 1}, 0.02f))
      << "the ad stays up";

  // A rewarded ad is watched to its end: the same panel, with no close control.
  ads.rewarded().Load("window-test-rewarded");
  runner.Run(1);
  ads.rewarded().Show("window-test-rewarded");
  runner.Run(0.5);
  ASSERT_TRUE(ads.rewarded().IsShowing());
  const Pixels rewarded = runner.Capture();
  EXPECT_TRUE(NearColor(At(rewarded, {1840, 1000}), {0.07f, 0.08f, 0.1f, 1}))
      << "a close control on a rewarded ad";
  EXPECT_TRUE(NearColor(At(rewarded, {30, 30}), {0.07f, 0.08f, 0.1f, 1}));
  runner.Run(6);
  ASSERT_FALSE(ads.rewarded().IsShowing());

  ads.banner().Create("window-test-banner", sdk::BannerPosition::BottomCenter);
  ads.banner().SetBackgroundColour("window-test-banner", 0.9f, 0.1f, 0.6f, 1);
  ads.banner().Show("window-test-banner");
  runner.Frame();
  const Pixels withBanner = runner.Capture();
  // 50 points of a 420-dpi phone's short side (1080 pixels) on the 1080-pixel-high screen, in a strip
  // of its own under the screen: the game's foot stays in view above it.
  const float height = 50 * 420 / 160.0f;
  EXPECT_NEAR(runner.window().Band().height, height, 0.5f);
  EXPECT_TRUE(NearColor(At(withBanner, {1700, -height * 0.5f}), {0.9f, 0.1f, 0.6f, 1}))
      << Describe(At(withBanner, {1700, -height * 0.5f}));
  EXPECT_FALSE(NearColor(At(withBanner, {1700, 6}), {0.9f, 0.1f, 0.6f, 1})) << "the banner covers the game";
  EXPECT_FALSE(NearColor(At(withBanner, {1700, -height - 6}), {0.9f, 0.1f, 0.6f, 1}));
  std::vector<std::string> shown;
  for (const auto& [unit, banner] : ads.banner().All())
    if (banner.visible) shown.push_back(unit);
  for (const std::string& unit : shown) ads.banner().Hide(unit);
  runner.Frame();
  EXPECT_EQ(runner.window().Band().height, 0) << "the screen takes the strip back";
}

}  // namespace
