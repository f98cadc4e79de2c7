// The game's own scenes in the window, drawn off screen, checked for what a person would see.
#include <gtest/gtest.h>

#include <string>

#include "app/autopilot.h"
#include "battle/enemies/enemy_health.h"
#include "core/ddol_containers.h"
#include "core/save_and_load.h"
#include "engine/camera/camera.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/storage.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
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

TEST_F(WindowScreensTest, MidBattleTheAutopilotsEnemiesShowInEnemyRed) {
  runner.world().GetSystem<InputSystem>().UseSource<AutopilotInput>(runner.world());
  ASSERT_TRUE(runner.world().LoadSceneNow(1));
  Camera* camera = nullptr;
  // The screen rectangle each live enemy in view projects its body to.
  auto liveInView = [&] {
    std::vector<ScreenRect> rects;
    camera = Camera::Main();
    if (!camera) return rects;
    for (EnemyHealth* enemy : runner.world().FindAllActive<EnemyHealth>()) {
      auto* box = enemy->gameObject().GetComponent<BoxCollider>();
      if (enemy->currentHp <= 0 || !box) continue;
      const Mat4 m = enemy->transform().LocalToWorld();
      ScreenRect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
      bool inFront = true;
      for (int i = 0; i < 8; ++i) {
        const Vec3 corner =
            box->center + box->size * Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        const Vec3 p = camera->WorldToScreenPoint(Vec3(m * Vec4(corner, 1)));
        inFront = inFront && p.z > 0;
        r.min = glm::min(r.min, Vec2(p));
        r.max = glm::max(r.max, Vec2(p));
      }
      if (!inFront || r.max.x < 0 || r.min.x > 1920 || r.max.y < 0 || r.min.y > 1080) continue;
      rects.push_back(r);
    }
    return rects;
  };
  // Into the battle until an enemy stands in view (the autopilot shoots them down quickly).
  runner.Run(2);
  std::vector<ScreenRect> inView = liveInView();
  for (int i = 0; i < 60 && inView.empty(); ++i) {
    runner.Run(0.25);
    inView = liveInView();
  }
  ASSERT_FALSE(inView.empty()) << "no live enemy in view in the battle's first seventeen seconds";
  const Pixels shot = runner.Capture();
  // How much of each one's rectangle is enemy red.
  int seenRed = 0;
  for (const ScreenRect& r : inView) {
    int red = 0, total = 0;
    for (float x = r.min.x; x <= r.max.x; x += 1)
      for (float y = r.min.y; y <= r.max.y; y += 1, ++total) {
        const Color c = At(shot, {x, y});
        if (c.r > 0.3f && c.r > 1.8f * c.g && c.r > 1.8f * c.b) ++red;
      }
    if (red * 5 >= total) ++seenRed;
  }
  EXPECT_GT(seenRed, 0) << inView.size() << " live enemies in view, none of them drawn red where they stand";
}

}  // namespace
