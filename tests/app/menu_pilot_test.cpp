// The autopilot's way through the map scene: the armory visit spends only what the rules allow on
// the equipped gun, then the play button leads through the loading screen into the play scene.
#include "app/menu_pilot.h"

#include <gtest/gtest.h>

#include "../menus/menu_fixture.h"

namespace {

class PilotSource final : public engine::InputSource {
 public:
  explicit PilotSource(engine::World& world) : pilot(world) {}
  void Poll(engine::InputFrame& frame) override { pilot.Poll(frame); }
  MenuPilot pilot;
};

class MenuPilotTest : public MenuTest {};

TEST_F(MenuPilotTest, SpendsOnTheEquippedGunThenPlays) {
  WriteRecord(Record([](GunSaveClass& r) { r.currentMoney = 1600; }));
  ASSERT_TRUE(world().LoadSceneNow(0));
  auto& source = world().GetSystem<engine::InputSystem>().UseSource<PilotSource>(world());
  source.pilot.NewVisit(true);
  for (int frame = 0; frame < 60 * 20 && world().ActiveScene().BuildIndex() == 0; ++frame) Step();
  ASSERT_EQ(world().ActiveScene().BuildIndex(), 1) << "waiting for " << source.pilot.Waiting();
  // Three cards of 500 and the upgrade of 100: then nothing is affordable.
  EXPECT_EQ(source.pilot.Purchases(), 4);
  const GunSaveClass saved = Saved();
  EXPECT_EQ(saved.currentMoney, 0);
  EXPECT_EQ(saved.guns[0].level, 2);
  EXPECT_EQ(saved.guns[0].cardObtained, 0);
}

TEST_F(MenuPilotTest, GunAtItsHighestLevelBuysNothing) {
  WriteRecord(Record([](GunSaveClass& r) {
    r.guns[0] = {11, 0, 100, true};  // one above the carbine's maximum
    r.currentMoney = 100000;
  }));
  ASSERT_TRUE(world().LoadSceneNow(0));
  auto& source = world().GetSystem<engine::InputSystem>().UseSource<PilotSource>(world());
  source.pilot.NewVisit(true);
  for (int frame = 0; frame < 60 * 20 && world().ActiveScene().BuildIndex() == 0; ++frame) Step();
  ASSERT_EQ(world().ActiveScene().BuildIndex(), 1);
  EXPECT_EQ(source.pilot.Purchases(), 0);
  EXPECT_EQ(Saved().currentMoney, 100000);
}

TEST_F(MenuPilotTest, WithoutTheArmoryItOnlyPlays) {
  WriteRecord(Record([](GunSaveClass& r) { r.currentMoney = 1600; }));
  ASSERT_TRUE(world().LoadSceneNow(0));
  auto& source = world().GetSystem<engine::InputSystem>().UseSource<PilotSource>(world());
  source.pilot.NewVisit(false);
  for (int frame = 0; frame < 60 * 20 && world().ActiveScene().BuildIndex() == 0; ++frame) Step();
  ASSERT_EQ(world().ActiveScene().BuildIndex(), 1);
  EXPECT_EQ(source.pilot.Purchases(), 0);
  EXPECT_EQ(Saved().currentMoney, 1600);
}

}  // namespace
