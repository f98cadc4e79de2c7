// The game's own scenes in the window, drawn off screen, checked for what a person would see.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "core/ddol_containers.h"
#include "core/save_and_load.h"
#include "engine/camera/camera.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/window_runner.h"
#include "scratch_data_folder.h"

using namespace engine;
using engine::window::Pixels;
using engine::window::WindowRunner;

namespace {

// As in the engine's window tests: the software driver stays loaded so the leak check sees ours.
const bool kDriversHeld = [] {
  for (const char* lib : {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
  return true;
}();

bool Near(const Color& a, const Color& b, float tolerance = 0.04f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(const Color& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

engine::window::WindowOptions Offscreen() {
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
  ASSERT_TRUE(runner.world().LoadSceneNow(0));
  runner.Run(3);
  const Pixels shot = runner.Capture();
  for (const char* name :
       {"TopBar", "BottomBar", "PlayButton", "PlayTab", "ArmoryTab", "ShopTab", "SettingsButton"}) {
    Image* image = Widget(name);
    ASSERT_NE(image, nullptr) << name;
    EXPECT_TRUE(Near(Corner(shot, name), image->color)) << name << ": saw " << Describe(Corner(shot, name))
                                                        << ", the layout gives " << Describe(image->color);
  }
  EXPECT_GT(LightPixels(shot, "PlayButtonLabel"), 0.05f) << "no PLAY written on the button";
}

TEST_F(WindowScreensTest, ClickingPlayOnTheMapBringsUpTheHoldToPlayPanel) {
  ASSERT_TRUE(runner.world().LoadSceneNow(0));
  runner.Run(3);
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

}  // namespace
