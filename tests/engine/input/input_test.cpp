/*
 * Feeds scripted input frames into the input system and checks what a component sees through the
 * static Input calls in its update. The fixture installs the script as the input source and adds a
 * reader that turns each update into one line of text. Tests queue frames first, then step the
 * world and compare the lines, one per step.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// Reads input the way game code does, from its update.
class Reader : public Component {
 public:
  std::vector<std::string> seen;
  // Casting the phase to int makes the expected strings depend on the enum's order: 0 began, 1
  // moved, 2 stationary, 3 ended, 4 cancelled.
  void OnUpdate() override {
    std::string s = std::to_string(Input::TouchCount());
    if (Input::TouchCount() > 0) {
      Touch t = Input::GetTouch(0);
      s += " f" + std::to_string(t.fingerId) + " p" + std::to_string(static_cast<int>(t.phase)) + " x" +
           std::to_string(static_cast<int>(t.position.x)) + " d" +
           std::to_string(static_cast<int>(t.deltaPosition.x));
    }
    if (Input::GetKeyDown(KeyCode::Space)) s += " space-down";
    if (Input::GetKey(KeyCode::Space)) s += " space-held";
    if (Input::GetKeyUp(KeyCode::Space)) s += " space-up";
    if (Input::GetMouseButtonDown(0)) s += " m0-down";
    if (Input::GetMouseButtonUp(0)) s += " m0-up";
    seen.push_back(s);
  }
};

class InputTest : public WorldTest {
 protected:
  void SetUp() override {
    script = &world().GetSystem<InputSystem>().UseSource<ScriptedInput>();
    reader = world().CreateObject("reader")->AddComponent<Reader>();
  }
  ScriptedInput* script = nullptr;
  Reader* reader = nullptr;
};

TEST_F(InputTest, ScriptedTouchSequencesReachUpdatesFrameByFrame) {
  script->Tap(7, {100, 20});                  // began then ended, no move
  script->Drag(8, {0, 0}, {30, 0}, 3, true);  // began, three moves, cancelled
  script->Tap(9, {5, 5}, 1);                  // began, stationary, ended
  // The gestures take 2 + 5 + 3 = 10 frames, so twelve steps also cover two frames after the
  // script's end.
  Step(12);
  const std::vector<std::string> expected = {
      "1 f7 p0 x100 d0",
      "1 f7 p3 x100 d0",  // tap
      "1 f8 p0 x0 d0",
      "1 f8 p1 x10 d10",
      "1 f8 p1 x20 d10",
      "1 f8 p1 x30 d10",  // drag
      "1 f8 p4 x30 d0",   // cancelled
      "1 f9 p0 x5 d0",
      "1 f9 p2 x5 d0",
      "1 f9 p3 x5 d0",  // hold
      "0",
      "0",  // the script ran out
  };
  EXPECT_EQ(reader->seen, expected);
}

TEST_F(InputTest, PressedAndReleasedAreWorkedOutFromWhatIsHeld) {
  script->PressKey(KeyCode::Space, 2);
  // This frame follows the two with Space held, so the key's release and the button's press fall
  // in the same update, the third.
  script->AddFrame().mouseHeld[0] = true;
  script->AddFrame();
  Step(4);
  const std::vector<std::string> expected = {"0 space-down space-held", "0 space-held", "0 space-up m0-down",
                                             "0 m0-up"};
  EXPECT_EQ(reader->seen, expected);
}

TEST_F(InputTest, OutOfRangeTouchAndMissingFingerAreHarmless) {
  script->AddFrame().touches = {{2, {1, 1}, {0, 0}, TouchPhase::Began}};
  Step();
  // An index outside the frame's touches, too high or negative, gives a touch whose finger id is
  // -1.
  EXPECT_EQ(Input::GetTouch(5).fingerId, -1);
  EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
  Touch t;
  // The lookup goes by finger id, not index: finger 2 is the frame's only touch, at index 0.
  EXPECT_TRUE(Input::FindTouch(2, t));
  EXPECT_FALSE(Input::FindTouch(3, t));
  EXPECT_FALSE(Input::GetKey(KeyCode::None));
  EXPECT_FALSE(Input::GetMouseButton(7));
}

}  // namespace
