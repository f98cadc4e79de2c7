// The autopilot's way through the map scene: the armory visit equips the best gun held (unlocking
// what the rule allows), spends only what the rules allow, in turn on the equipped gun, special
// weapon and troop, then the play button leads through the loading screen into the play scene.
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

class MenuPilotTest : public MenuTest {
 protected:
  // Visits the map on the record, through the armory when `armory`, until the play scene opens.
  MenuPilot& Visit(const GunSaveClass& record, bool armory) {
    WriteRecord(record);
    EXPECT_TRUE(world().LoadSceneNow(0));
    auto& source = world().GetSystem<engine::InputSystem>().UseSource<PilotSource>(world());
    source.pilot.NewVisit(armory);
    for (int frame = 0; frame < 60 * 30 && world().ActiveScene().BuildIndex() == 0; ++frame) Step();
    EXPECT_EQ(world().ActiveScene().BuildIndex(), 1) << "waiting for " << source.pilot.Waiting();
    return source.pilot;
  }
};

TEST_F(MenuPilotTest, SpendsInTurnOnTheGunTheSpecialWeaponAndTheTroopThenPlays) {
  const MenuPilot& pilot = Visit(Record([](GunSaveClass& r) { r.currentMoney = 1600; }), true);
  // A card of 500 for each; the 100 left buys nothing.
  EXPECT_EQ(pilot.Purchases(), 3);
  const GunSaveClass saved = Saved();
  EXPECT_EQ(saved.currentMoney, 100);
  EXPECT_EQ(saved.guns[0].cardObtained, 1);
  EXPECT_EQ(saved.specialWeapons[0].cardObtained, 1);
  EXPECT_EQ(saved.troops[0].cardObtained, 1);
}

TEST_F(MenuPilotTest, UpgradesEachWhenItsCardsAreInAndTheMoneyIsThere) {
  const MenuPilot& pilot = Visit(Record([](GunSaveClass& r) {
                                   r.currentMoney = 1000;
                                   r.guns[0].cardObtained = 3;
                                   r.specialWeapons[0].cardObtained = 3;
                                   r.troops[0].cardObtained = 3;
                                 }),
                                 true);
  // The upgrades from level 1: 100, 300 and 250; then no card is affordable.
  EXPECT_EQ(pilot.Purchases(), 3);
  const GunSaveClass saved = Saved();
  EXPECT_EQ(saved.currentMoney, 350);
  EXPECT_EQ(saved.guns[0].level, 2);
  EXPECT_EQ(saved.specialWeapons[0].level, 2);
  EXPECT_EQ(saved.troops[0].level, 2);
}

TEST_F(MenuPilotTest, EquipsTheBestGunHeldUnlockingWhatTheRuleAllows) {
  // The light machine gun held; the battle rifle's unlock allowed by the player level.
  const MenuPilot& pilot = Visit(Record([](GunSaveClass& r) {
                                   r.guns[2].unlocked = true;
                                   r.playerLevel = 3;
                                 }),
                                 true);
  EXPECT_EQ(pilot.Purchases(), 2);  // the unlock and the equip; no money for more
  const GunSaveClass saved = Saved();
  EXPECT_TRUE(saved.guns[1].unlocked);
  EXPECT_EQ(saved.currentGunEquipped, 2);
}

TEST_F(MenuPilotTest, GunAtItsHighestLevelTakesNoMoreMoney) {
  const MenuPilot& pilot = Visit(Record([](GunSaveClass& r) {
                                   r.guns[0] = {11, 0, 100, true};  // one above the carbine's maximum
                                   r.currentMoney = 1000;
                                 }),
                                 true);
  const GunSaveClass saved = Saved();
  EXPECT_EQ(saved.guns[0].level, 11);
  EXPECT_EQ(saved.guns[0].cardObtained, 100);
  // The money went on the special weapon and the troop.
  EXPECT_EQ(pilot.Purchases(), 2);
  EXPECT_EQ(saved.currentMoney, 0);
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
