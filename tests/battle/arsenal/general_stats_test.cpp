// Battle statistics: damages from the item data and the saved upgrade levels, and the shot
// interval that fire-rate bonuses shorten for the rest of one mission.
#include "battle/arsenal/general_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../mission/play_scene_fixture.h"
#include "battle/enemies/bonus.h"

namespace {

using GeneralStatsTest = PlaySceneTest;

TEST_F(GeneralStatsTest, DamagesGrowTwoPercentPerLevelFromTheEquippedItemsData) {
  GunSaveClass record = Record(0, 1);
  record.currentGunEquipped = 2;  // the light machine gun: 75 damage, 0.10 s between shots
  // The growth exponent is the level minus one: level 10 gives 75 * 1.02^9, about 89.6.
  record.GetGunUserData(2).level = 10;
  // Level 1 means an exponent of 0, so the rocket damage stays at its plain 150.
  record.GetSpecialWeaponUserData(0).level = 1;
  // A record that lacks the grenade launcher's entry reads it at level 0.
  std::erase_if(record.specialWeapons, [](const SpecialWeaponUserData& d) { return d.id == 1; });
  // The record is complete before the load, because the statistics checked below are worked out
  // from it.
  LoadPlayScene(&record);
  GeneralStats* stats = GeneralStats::instance();
  ASSERT_NE(stats, nullptr);
  EXPECT_FLOAT_EQ(stats->currentgunDamage, 75 * std::pow(1.02f, 9.0f));
  EXPECT_NEAR(stats->currentgunDamage / 75, 1.195, 0.001);
  EXPECT_FLOAT_EQ(stats->currentRocketDamage, 150);
  // Level 0 makes the exponent -1, so the damage falls below the base of 120, to about 117.6.
  EXPECT_FLOAT_EQ(stats->currentGrenadeDamage, 120 / 1.02f);
  EXPECT_FLOAT_EQ(stats->currentGunFireRate, 0.10f);
  EXPECT_FLOAT_EQ(stats->temp_GunFireRate, 0.10f);
  EXPECT_EQ(stats->specialWeaponCounter, 1);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
}

// One row: the shot interval in seconds, the tags of the bonuses taken in order, and the interval
// left afterwards.
struct BonusCase {
  float start;
  std::vector<const char*> bonuses;
  float expected;
};
class FireRateTest : public PlaySceneTest, public testing::WithParamInterface<BonusCase> {};

TEST_P(FireRateTest, BonusesCompoundDownToTheFloor) {
  LoadPlayScene();
  GeneralStats* stats = GeneralStats::instance();
  // Both fields are overwritten so that the row's start value replaces the interval of the loaded
  // gun; the last check expects them to stay equal after the bonuses.
  stats->temp_GunFireRate = stats->currentGunFireRate = GetParam().start;
  for (const char* tag : GetParam().bonuses) {
    engine::SceneObject* target = world().CreateObject("Bonus");
    target->SetTag(tag);
    // The size of the cut follows the tag of the object that holds the Bonus, which is why the tag
    // is set before the call.
    stats->IncreaseFireRate(target->AddComponent<Bonus>());
  }
  EXPECT_NEAR(stats->currentGunFireRate, GetParam().expected, 1e-6);
  EXPECT_FLOAT_EQ(stats->temp_GunFireRate, stats->currentGunFireRate);
}

INSTANTIATE_TEST_SUITE_P(Bonuses, FireRateTest,
                         testing::Values(BonusCase{0.5f, {"Bonus_20"}, 0.4f},
                                         BonusCase{0.5f, {"Bonus_20", "Bonus_15"}, 0.34f},
                                         BonusCase{0.06f, {"Bonus_20"}, 0.05f},
                                         BonusCase{0.06f, {"Bonus_20", "Bonus_15"}, 0.05f},
                                         BonusCase{0.5f, {"Untagged"}, 0.5f}));

TEST_F(GeneralStatsTest, TheNextMissionStartsFromTheGunsOwnInterval) {
  LoadPlayScene();
  GeneralStats* stats = GeneralStats::instance();
  engine::SceneObject* target = world().CreateObject("Bonus");
  target->SetTag("Bonus_20");
  stats->IncreaseFireRate(target->AddComponent<Bonus>());
  EXPECT_FLOAT_EQ(stats->currentGunFireRate, 0.12f);  // the carbine's 0.15 s, 20 % shorter
  ASSERT_TRUE(world().LoadSceneNow(1));
  Step();
  // The instance is fetched again, since the pointer taken before the load belongs to the previous
  // mission's scene.
  EXPECT_FLOAT_EQ(GeneralStats::instance()->currentGunFireRate, 0.15f);
}

}  // namespace
