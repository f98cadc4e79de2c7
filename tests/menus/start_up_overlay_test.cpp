// The start-up overlay of the menu scene: while the services come up it covers the whole screen
// and takes every touch; once it has gone the menu answers taps again.
#include <gtest/gtest.h>

#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "menu_fixture.h"

namespace {

class StartUpOverlayTest : public MenuTest {
 protected:
  engine::SceneObject* Overlay() {
    const ServicesBootstrap* bootstrap = world().FindFirstActive<ServicesBootstrap>();
    return bootstrap ? bootstrap->loadingObject.Get() : nullptr;
  }
  // A tap at the centre of a widget, whatever lies on top there.
  void TapThrough(const std::string& path) {
    engine::SceneObject* o = At(path);
    if (!o) return;
    const engine::ScreenRect r = o->GetComponent<engine::RectTransform>()->GetScreenRect();
    finger.Tap((r.min + r.max) * 0.5f);
    StepSeconds(0.4);
  }
  // The menu's button sounds played so far: a tap that reached a button plays one.
  int ButtonSounds() {
    return Plays("menu_openarmory") + Plays("menu_playbutton") + Plays("menu_opennormal") +
           Plays("menu_normal_button");
  }
  void TapsDuringTheWaitDoNothing(int sessionsBefore, double waitSeconds) {
    WriteRecord(Record([&](GunSaveClass& r) { r.sessionCount = sessionsBefore; }));
    const double loadedAt = world().time().unscaledTime;
    ASSERT_TRUE(world().LoadSceneNow(0));
    StepSeconds(1);
    engine::SceneObject* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->ActiveInHierarchy());
    // It covers the screen and is what a touch anywhere lands on.
    const engine::ScreenRect r = overlay->GetComponent<engine::RectTransform>()->GetScreenRect();
    EXPECT_TRUE(r.Contains({1, 1}) && r.Contains({1919, 1079})) << "the overlay leaves part of the screen";
    for (engine::Vec2 at : {engine::Vec2(20, 20), engine::Vec2(960, 540), engine::Vec2(1900, 1060)}) {
      const engine::Graphic* top = engine::UI::WidgetAt(at);
      EXPECT_TRUE(top && (&top->gameObject() == overlay || top->gameObject().IsDescendantOf(overlay)));
    }
    const int sounds = ButtonSounds();
    TapThrough(Bar("ArmoryTab"));
    TapThrough(std::string(kUI) + "PlayUI/PlayButton");
    TapThrough(std::string(kUI) + "TopBar/SettingsButton");
    EXPECT_FALSE(Active(std::string(kUI) + "ArmoryUI")) << "the armory opened under the overlay";
    EXPECT_FALSE(Active("LoadingScreen/Overlay")) << "the level started under the overlay";
    EXPECT_FALSE(Active("Canvas/SettingsPanel")) << "the settings opened under the overlay";
    EXPECT_EQ(ButtonSounds(), sounds);

    for (int i = 0; i < 60 * 10 && overlay->ActiveInHierarchy(); ++i) Step();
    ASSERT_FALSE(overlay->ActiveInHierarchy()) << "the overlay never went";
    EXPECT_GE(world().time().unscaledTime - loadedAt, waitSeconds);
    Tap(Bar("ArmoryTab"));
    EXPECT_TRUE(Active(std::string(kUI) + "ArmoryUI")) << "the armory tab does nothing after the overlay";
    Tap(Bar("PlayTab"), 0.6);
    Tap(std::string(kUI) + "PlayUI/PlayButton", 0);
    EXPECT_TRUE(Active("LoadingScreen/Overlay")) << "PLAY does nothing after the overlay";
    EXPECT_GT(ButtonSounds(), sounds);
  }
};

TEST_F(StartUpOverlayTest, TheFirstSessionsWaitTakesTheTapsAndThenLetsThemThrough) {
  TapsDuringTheWaitDoNothing(0, 5.0);
}

TEST_F(StartUpOverlayTest, ALaterSessionsLongerWaitTakesTheTapsToo) {
  TapsDuringTheWaitDoNothing(3, 7.0);
}

}  // namespace
