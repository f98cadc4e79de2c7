/*
 * Drives widgets mostly by calling their methods directly and checks which bound operations run,
 * what listeners hear and which points count as over the UI. A small component records the calls
 * it receives, and the fixture places it outside the canvas that holds the button, so a test can
 * switch the canvas off and still read the record. Touches come in only in the last test, through
 * scripted input.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// Target of the bindings. It offers operations without an argument, with an integer and with text,
// one that throws, and one name with two forms.
class Menu : public Component {
 public:
  std::vector<std::string> calls;
  void Play() { calls.push_back("Play"); }
  void Choose(int level) { calls.push_back("Choose" + std::to_string(level)); }
  void Unlock(const std::string& item) { calls.push_back("Unlock" + item); }
  void Crash() { throw NullReferenceError("missing panel"); }
  void Equip() { calls.push_back("Equip"); }
  void Equip(int id) { calls.push_back("Equip" + std::to_string(id)); }
  template <class B>
  static void Describe(B& b) {
    b.Operation("Play", &Menu::Play).Operation("Choose", &Menu::Choose).Operation("Crash", &Menu::Crash);
    b.Operation("Unlock", &Menu::Unlock);
    // Both forms share one name, so the cast has to say which overload is meant; a plain
    // &Menu::Equip would be ambiguous.
    b.Operation("Equip", static_cast<void (Menu::*)(int)>(&Menu::Equip));
    b.Operation("Equip", static_cast<void (Menu::*)()>(&Menu::Equip));
  }
};

class WidgetTest : public WorldTest {
 protected:
  void SetUp() override {
    canvas = world().CreateObject("canvas");
    menuObject = world().CreateObject("menu");
    menu = menuObject->AddComponent<Menu>();
    buttonObject = world().CreateObject("button", canvas);
    button = buttonObject->AddComponent<Button>();
  }
  SceneObject* canvas = nullptr;
  SceneObject* menuObject = nullptr;
  Menu* menu = nullptr;
  SceneObject* buttonObject = nullptr;
  Button* button = nullptr;
};

TEST_F(WidgetTest, ClickReachesBindingsInOrderOnlyThroughAllThreeGates) {
  // A binding holds target, operation, integer argument and text. Play takes no argument, so the 7
  // is ignored, while Unlock takes the text and not the 0.
  button->onClick = {{menu, "Choose", 3}, {menu, "Play", 7}, {menu, "Unlock", 0, "Grenadier"}};
  button->Click();
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"Choose3", "Play", "UnlockGrenadier"}));

  struct Gate {
    const char* name;
    std::function<void(bool)> set;
  };
  const Gate gates[] = {
      {"object active", [&](bool on) { buttonObject->SetActive(on); }},
      {"parent active", [&](bool on) { canvas->SetActive(on); }},
      {"component enabled", [&](bool on) { button->SetEnabled(on); }},
      {"interactable", [&](bool on) { button->interactable = on; }},
  };
  for (const Gate& g : gates) {
    SCOPED_TRACE(g.name);
    menu->calls.clear();
    // One gate is closed at a time with the others open, so each is shown to block by itself.
    // Reopening it must bring back all three bindings.
    g.set(false);
    button->Click();
    button->Press();
    EXPECT_TRUE(menu->calls.empty());
    g.set(true);
    button->Click();
    EXPECT_EQ(menu->calls.size(), 3u);
  }
  // A canvas group that switches interaction off blocks the buttons under it.
  auto* group = canvas->AddComponent<CanvasGroup>();
  // The group sits on the canvas, not on the button, so the button has to take its ancestors into
  // account.
  group->interactable = false;
  menu->calls.clear();
  button->Click();
  EXPECT_TRUE(menu->calls.empty());
}

TEST_F(WidgetTest, BindingsPickTheFormOfAnOverloadedOperationByTheirArgument) {
  // The first two differ only in whether an argument was given: {menu, "Equip"} selects the form
  // without one, and an explicit 0 selects the integer form. A binding therefore has to remember
  // that an argument was present, not just its value.
  button->onClick = {{menu, "Equip"}, {menu, "Equip", 0}, {menu, "Equip", 4}, {menu, "Choose"}};
  button->Click();
  // An integer operation bound without an argument still receives 0.
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"Equip", "Equip0", "Equip4", "Choose0"}));
}

TEST_F(WidgetTest, BadBindingsAreLoggedAndTheOthersStillRun) {
  ExpectErrors();
  SceneObject* gone = world().CreateObject("gone");
  Menu* goneMenu = gone->AddComponent<Menu>();
  // Three of the four fail, for different reasons: a target that is destroyed below, an unknown
  // name and an operation that throws. Each logs one error, and the last binding must still be
  // reached.
  button->onClick = {{goneMenu, "Play", 0}, {menu, "NoSuchThing", 0}, {menu, "Crash", 0}, {menu, "Play", 0}};
  world().Destroy(gone);
  // Lets the destruction take effect, so the first binding points at a component that no longer
  // exists.
  Step();
  button->Click();
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"Play"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchThing"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "missing panel"));
}

TEST_F(WidgetTest, PressUsesItsOwnBindings) {
  button->onPress = {{menu, "Play", 0}};
  button->Click();
  EXPECT_TRUE(menu->calls.empty());
  button->Press();
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"Play"}));
}

// Walks the type description from the button's field to its list, then to the struct inside and
// its fields. The names are compared in order, so renaming or reordering a binding's fields breaks
// this test.
TEST_F(WidgetTest, ButtonBindingsAreDescribedForContent) {
  const ComponentType& type = ComponentTypeOf<Button>();
  const FieldInfo* onClick = type.FindField("onClick");
  // Asserted, not merely expected, because the next lines dereference the pointer.
  ASSERT_NE(onClick, nullptr);
  ASSERT_EQ(onClick->type->kind, FieldKind::List);
  const FieldType* element = onClick->type->element;
  ASSERT_EQ(element->kind, FieldKind::Struct);
  std::vector<std::string> names;
  for (const FieldInfo& f : *element->fields) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"target", "operation", "argument", "text"}));
}

TEST_F(WidgetTest, SliderClampsRoundsAndNotifiesOnChange) {
  auto* slider = menuObject->AddComponent<Slider>();
  std::vector<float> heard;
  // Only the address matters here: it identifies the listener, and the value is never read.
  const int token = 0;
  slider->onValueChanged.Add(&token, [&](float v) { heard.push_back(v); });
  slider->SetValue(1.7f);
  EXPECT_EQ(slider->Value(), 1.0f);
  slider->SetValue(-0.4f);
  EXPECT_EQ(slider->Value(), 0.0f);
  slider->SetValue(0.0f);  // unchanged: no notification
  // The value is 0 and stays within the new range, so neither this nor the switch to whole numbers
  // adds to heard.
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  // 6.6 is rounded to 7, and 7 of 0..10 is 0.7 when normalized.
  slider->SetValue(6.6f);
  EXPECT_EQ(slider->Value(), 7.0f);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.7f);
  slider->SetMaxValue(5);  // shrinking the range pulls the value in
  EXPECT_EQ(slider->Value(), 5.0f);
  // Listeners hear the value after clamping and rounding, such as 1 for the 1.7 asked for. The
  // repeated 0 is missing, while the pull from 7 to 5 is included.
  EXPECT_EQ(heard, (std::vector<float>{1.0f, 0.0f, 7.0f, 5.0f}));
}

TEST_F(WidgetTest, ToggleNotifiesEventAndBindingsOnlyOnChange) {
  auto* toggle = buttonObject->AddComponent<Toggle>();
  toggle->valueChangedBindings = {{menu, "Play", 0}};
  std::vector<bool> heard;
  const int token = 0;
  toggle->onValueChanged.Add(&token, [&](bool on) { heard.push_back(on); });
  toggle->SetIsOn(true);  // already on
  toggle->Click();
  EXPECT_FALSE(toggle->IsOn());
  // This stops clicks from the user but not SetIsOn, which the code below still uses.
  toggle->interactable = false;
  toggle->Click();
  EXPECT_FALSE(toggle->IsOn());
  toggle->SetIsOn(true);  // code may still set it
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  // One Play for each of the two real changes; the first SetIsOn and the refused click add
  // nothing.
  EXPECT_EQ(menu->calls.size(), 2u);
}

TEST_F(WidgetTest, ImageFillIsClampedAndAnchoredPositionIsTheLocalPosition) {
  auto* image = buttonObject->AddComponent<Image>();
  image->SetFillAmount(1.5f);
  EXPECT_EQ(image->FillAmount(), 1.0f);
  auto* rect = buttonObject->AddComponent<RectTransform>();
  // Moving the parent shifts the child's world position to (100 + 10, 50 - 5) but leaves the
  // anchored position as it was set.
  canvas->transform().SetPosition({100, 50, 0});
  rect->SetAnchoredPosition({10, -5});
  EXPECT_EQ(buttonObject->transform().Position(), Vec3(110, 45, 0));
  EXPECT_EQ(rect->AnchoredPosition(), Vec2(10, -5));
}

// The area is the size times the scale, centred on the position: x 450..550 and y 250..350. The
// corner (450, 250) still counts as inside, while 560 and 351 lie beyond the edges.
TEST_F(WidgetTest, PointerOverUIFindsActiveCatchingWidgetsUnderThePoint) {
  auto* rect = buttonObject->AddComponent<RectTransform>();
  rect->sizeDelta = {200, 100};
  buttonObject->transform().SetPosition({500, 300, 0});
  buttonObject->transform().SetLocalScale({0.5f, 1, 1});  // 100 x 100 on screen
  auto* image = buttonObject->AddComponent<Image>();

  EXPECT_TRUE(UI::IsPointerOverUI(Vec2(450, 250)));   // corner
  EXPECT_FALSE(UI::IsPointerOverUI(Vec2(560, 300)));  // beyond the scaled width
  EXPECT_FALSE(UI::IsPointerOverUI(Vec2(500, 351)));
  image->raycastTarget = false;
  EXPECT_FALSE(UI::IsPointerOverUI(Vec2(500, 300)));
  image->raycastTarget = true;
  image->SetEnabled(false);
  EXPECT_FALSE(UI::IsPointerOverUI(Vec2(500, 300)));
  image->SetEnabled(true);
  canvas->SetActive(false);
  EXPECT_FALSE(UI::IsPointerOverUI(Vec2(500, 300)));
  canvas->SetActive(true);

  auto& script = world().GetSystem<InputSystem>().UseSource<ScriptedInput>();
  // Finger 3 is far from the button and finger 4 is inside it, so the query by id has to look up
  // that finger's own position.
  script.AddFrame().touches = {{3, {10, 10}, {0, 0}, TouchPhase::Began},
                               {4, {510, 310}, {0, 0}, TouchPhase::Began}};
  // The scripted frame takes effect only when the world steps, so the queries have to come after
  // this.
  Step();
  EXPECT_FALSE(UI::IsPointerOverUI(3));
  EXPECT_TRUE(UI::IsPointerOverUI(4));
  EXPECT_FALSE(UI::IsPointerOverUI(9));  // no such finger
}

}  // namespace
