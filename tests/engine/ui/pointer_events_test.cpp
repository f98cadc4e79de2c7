// Taps through the input source reach buttons as a person's finger would.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "test_world.h"
#include "touchscreen.h"

using namespace engine;
using testing_support::Touchscreen;
using testing_support::WorldTest;

namespace {

// Receives the button bindings and records them as text, which lets a test compare both which
// calls came and in what order.
class Panel : public Component {
 public:
  std::vector<std::string> calls;
  // When set, a press switches this object off from inside the press callback.
  Ref<SceneObject> hideOnPress;
  bool sawOverUI = false;
  void Clicked(int n) { calls.push_back("click" + std::to_string(n)); }
  void Pressed(int n) {
    calls.push_back("press" + std::to_string(n));
    if (hideOnPress) hideOnPress->SetActive(false);
  }
  // Game code that reads the touch in its update, as the player's aiming does.
  void OnUpdate() override {
    // Written only while a finger is down, so the last answer stays readable after the lift.
    if (Input::TouchCount() > 0) sawOverUI = UI::IsPointerOverUI(Input::GetTouch(0).fingerId);
  }
  template <class B>
  static void Describe(B& b) {
    // Bindings find their operation by these names, so the strings in MakeButton must match them.
    b.Operation("Clicked", &Panel::Clicked).Operation("Pressed", &Panel::Pressed);
  }
};

class PointerEventsTest : public WorldTest {
 protected:
  // The panel is created outside the canvas, so switching the canvas off does not silence the
  // recorder. With the default size, "play" covers x 300..500 and "other" x 700..900, both at y
  // 250..350; the gestures below rely on the gap between them.
  void SetUp() override {
    canvas = world().CreateObject("canvas");
    panel = world().CreateObject("panel")->AddComponent<Panel>();
    play = MakeButton("play", {400, 300}, 1);
    other = MakeButton("other", {800, 300}, 2);
  }
  // Without a parent the widget goes under the canvas. The Image is what catches the touch, so a
  // widget without an enabled graphic would let it through.
  SceneObject* MakeWidget(const char* name, Vec2 centre, Vec2 size = {200, 100},
                          SceneObject* parent = nullptr) {
    SceneObject* o = world().CreateObject(name, parent ? parent : canvas);
    o->transform().SetPosition({centre.x, centre.y, 0});
    o->AddComponent<RectTransform>()->sizeDelta = size;
    o->AddComponent<Image>();
    return o;
  }
  // The id is passed as the binding's argument and ends up in the recorded text, so "click2" can
  // only come from the button made with id 2.
  SceneObject* MakeButton(const char* name, Vec2 centre, int id) {
    SceneObject* o = MakeWidget(name, centre);
    auto* b = o->AddComponent<Button>();
    b->onClick = {{panel, "Clicked", id}};
    b->onPress = {{panel, "Pressed", id}};
    return o;
  }
  std::vector<std::string>& calls() { return panel->calls; }

  Touchscreen finger{tw};
  SceneObject* canvas = nullptr;
  Panel* panel = nullptr;
  SceneObject* play = nullptr;
  SceneObject* other = nullptr;
};

TEST_F(PointerEventsTest, DownPressesAndUpOverTheSameButtonClicks) {
  finger.Down(*play);
  EXPECT_EQ(calls(), (std::vector<std::string>{"press1"})) << "the press comes with the finger going down";
  finger.Up();
  EXPECT_EQ(calls(), (std::vector<std::string>{"press1", "click1"}));

  struct Case {
    const char* name;
    std::function<void()> gesture;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"lifted over another button", [&] { finger.Drag({400, 300}, {800, 300}, 3); }, {"press1"}},
      {"lifted over empty screen", [&] { finger.Drag({400, 300}, {400, 700}, 2); }, {"press1"}},
      {"slid off and back",
       [&] {
         // The finger stays down at the end of this drag, so the next one brings the same touch
         // back to the button. The press is therefore recorded once.
         finger.Drag({400, 300}, {400, 700}, 2, false);
         finger.Drag({400, 700}, {400, 300}, 2);
       },
       {"press1", "click1"}},
      {"went down beside it", [&] { finger.Drag({400, 700}, {400, 300}, 2); }, {}},
      {"cancelled",
       [&] {
         finger.Down({400, 300});
         // A cancelled touch ends over the button yet must not count as a click.
         finger.Up(true);
       },
       {"press1"}},
      {"held a while", [&] { finger.Tap({800, 300}, 30); }, {"press2", "click2"}},
  };
  // A click needs the touch to start and end on the same button; where it wanders in between does
  // not matter. So (400, 700), well outside "play", serves both as a lift that loses the click and
  // as a start that earns neither press nor click.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls().clear();
    c.gesture();
    EXPECT_EQ(calls(), c.expected);
  }
}

TEST_F(PointerEventsTest, TheTopmostWidgetTakesTheTouch) {
  // A label on the button passes the touch to its button.
  SceneObject* label = MakeWidget("label", {400, 300}, {50, 20}, play);
  // MakeWidget adds an Image; with it off, the Text added next is the label's only graphic, and
  // the touch has to pass from there up to the parent button.
  label->GetComponent<Image>()->SetEnabled(false);
  label->AddComponent<Text>();
  finger.Tap({400, 300});
  EXPECT_EQ(calls(), (std::vector<std::string>{"press1", "click1"}));

  // A panel drawn later over the button shields it, and the pointer counts as over the UI.
  SceneObject* cover = MakeWidget("cover", {400, 300}, {400, 400});
  calls().clear();
  finger.Down({400, 300});
  EXPECT_TRUE(panel->sawOverUI);
  finger.Up();
  EXPECT_TRUE(calls().empty());
  // The button itself is still active and enabled; being covered is enough to make it untappable.
  EXPECT_FALSE(Touchscreen::CanTap(*play));

  // A group that lets the pointer through uncovers it again.
  cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  finger.Tap(*play);
  EXPECT_EQ(calls(), (std::vector<std::string>{"press1", "click1"}));

  // A group that only switches interaction off still covers what lies under it.
  cover->GetComponent<CanvasGroup>()->blocksRaycasts = true;
  // Blocking and interaction are separate switches: the cover still wins the hit test here, so the
  // button beneath gets nothing even though the cover does not react itself.
  cover->GetComponent<CanvasGroup>()->interactable = false;
  calls().clear();
  finger.Tap({400, 300});
  EXPECT_TRUE(calls().empty());
}

TEST_F(PointerEventsTest, WhatIsSwitchedOffTakesNothing) {
  auto* button = play->GetComponent<Button>();
  auto* image = play->GetComponent<Image>();
  struct Case {
    const char* name;
    std::function<void(bool)> set;
    // It stays true for the two button cases: the Image still catches the pointer there, and only
    // the Button refuses to act.
    bool overUI;  // with the thing switched off, does the point still count as over the UI?
  };
  const Case cases[] = {
      {"object inactive", [&](bool on) { play->SetActive(on); }, false},
      {"canvas inactive", [&](bool on) { canvas->SetActive(on); }, false},
      {"image disabled", [&](bool on) { image->SetEnabled(on); }, false},
      {"image not a raycast target", [&](bool on) { image->raycastTarget = on; }, false},
      {"button disabled", [&](bool on) { button->SetEnabled(on); }, true},
      {"button not interactable", [&](bool on) { button->interactable = on; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls().clear();
    c.set(false);
    finger.Tap({400, 300});
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(UI::IsPointerOverUI(Vec2(400, 300)), c.overUI);
    // The second tap shows that switching back on restores the button fully. The first tap left no
    // calls, so the list holds this tap alone.
    c.set(true);
    finger.Tap({400, 300});
    EXPECT_EQ(calls(), (std::vector<std::string>{"press1", "click1"}));
  }
}

// The press switches the button off while the finger is still down, so the lift no longer finds an
// active button to click.
TEST_F(PointerEventsTest, APressThatHidesItsButtonIsNotAlsoAClick) {
  panel->hideOnPress = play;
  finger.Tap(*play);
  EXPECT_EQ(calls(), (std::vector<std::string>{"press1"}));
}

// The toggle starts on, so one tap turns it off. With two fingers down, each lift has to be
// matched with the button its own finger pressed: finger 2 goes up first and yields click2 before
// click1.
TEST_F(PointerEventsTest, TogglesFlipOnTapAndTwoFingersClickTheirOwnButtons) {
  SceneObject* sound = MakeWidget("sound", {400, 700});
  auto* toggle = sound->AddComponent<Toggle>();
  finger.Tap(*sound);
  EXPECT_FALSE(toggle->IsOn());

  // Finger 1 on "play" and finger 2 on "other", lifted in the opposite order.
  TouchScreen& screen = finger.screen();
  screen.Down(1, {400, 300});
  screen.Down(2, {800, 300});
  // A step between the events gives each lift a frame of its own, which fixes the order of the
  // recorded calls.
  Step();
  screen.Up(2);
  Step();
  screen.Up(1);
  Step();
  EXPECT_EQ(calls(), (std::vector<std::string>{"press1", "press2", "click2", "click1"}));
}

// The polled text is "finger:phase", with 0 for began, 1 moved, 2 stationary, 3 ended and 4
// cancelled. A finger reports one phase per poll, so a down and up between two polls are spread
// over the next two, and a further down waits for the third.
TEST(TouchScreenTest, ReportsEachFingersPhasesAndNeverLosesAQuickTap) {
  TouchScreen screen;
  InputFrame frame;
  auto poll = [&] {
    frame.Clear();
    screen.Poll(frame);
    std::string s;
    for (const Touch& t : frame.touches)
      s += std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) + " ";
    return s;
  };
  screen.Down(0, {1, 1});
  screen.Up(0);  // down and up between two polls
  EXPECT_EQ(poll(), "0:0 ");
  screen.Down(0, {2, 2});  // again before the lift was reported: waits its turn
  EXPECT_EQ(poll(), "0:3 ");
  EXPECT_EQ(poll(), "0:0 ");
  screen.MoveTo(0, {5, 5});
  screen.Down(1, {9, 9});
  EXPECT_EQ(poll(), "0:1 1:0 ");
  screen.Cancel(1);
  // Finger 0 has not moved since the last poll, so it is reported as stationary beside the
  // cancelled one.
  EXPECT_EQ(poll(), "0:2 1:4 ");
  screen.Up(0);
  EXPECT_EQ(poll(), "0:3 ");
  // An ended finger is reported once and then disappears.
  EXPECT_EQ(poll(), "");
  EXPECT_FALSE(screen.HasPending());
}

}  // namespace
