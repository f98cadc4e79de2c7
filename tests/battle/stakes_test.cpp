// What is at stake in the campaign's own levels: a fallen player is paid for no win while the
// revive offer is up, and the troops' and enemies' shots land where the level design needs them.
#include <gtest/gtest.h>

#include "battle/arsenal/troop_assist.h"
#include "battle/player/player_health.h"
#include "engine/content/content.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "player/player_fixture.h"
#include "services/ads_utility.h"

namespace {

// The real play scene with the campaign's level table (not the small test level).
class CampaignSceneTest : public PlayerSceneTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    ASSERT_GE(engine::RegisterContentScenes(world(), engine::DefaultContentRoot()), 2);
    // The revive's rewarded ad grants at once, as with ads switched off.
    AdsUtility::adsEnabled = false;
  }
  void TearDown() override { AdsUtility::adsEnabled = true; }

  // A record on `level` with the given troop, the play scene loaded and the hold tapped.
  void Play(int level, int troop = 0) {
    GunSaveClass record = Record(level, level + 1);
    record.currentTroopEquipped = troop;
    // The save component lives on across scene loads: it keeps its record, not the file's.
    if (SaveAndLoad* save = SaveAndLoad::instance()) save->gunSaveClass = record;
    LoadPlayScene(&record);
    player = PlayerController::instance();
    ASSERT_NE(player, nullptr);
    finger = std::make_unique<testing_support::Touchscreen>(tw);
    TapHoldToPlay();
  }
  void Fall() { PlayerHealth::instance()->TakeDamage(1000); }
  // The level's own enemies leave the field (their wave never ends, so no other comes).
  void ClearTheField() {
    for (EnemyHealth* enemy : world().FindAllActive<EnemyHealth>()) enemy->gameObject().SetActive(false);
  }
  // A copy of a real enemy template standing at `at`, awake.
  EnemyHealth* Place(const std::string& path, const engine::Vec3& at) {
    engine::SceneObject* tpl = world().GetSystem<engine::ContentLibrary>().LoadTemplate(path);
    if (!tpl) return nullptr;
    engine::SceneObject* copy = world().Instantiate(*tpl, at, engine::Quat(1, 0, 0, 0));
    copy->SetActive(true);
    return copy->GetComponent<EnemyHealth>();
  }
  // A plain trooper-tagged box standing on the ground, with more hit points than any shot takes.
  EnemyHealth* Target(const engine::Vec3& at) {
    engine::SceneObject* o = world().CreateObject("Target");
    o->SetTag("TroopEnemy");
    o->SetLayer(6);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = engine::Vec3(1, 2, 1);
    box->center = engine::Vec3(0, 1, 0);
    auto* health = o->AddComponent<EnemyHealth>();
    health->slider = world().CreateObject("HealthBar", o)->AddComponent<engine::Slider>();
    health->maxHp = health->currentHp = 1e6f;
    return health;
  }
  void Tap(const std::string& path) {
    engine::SceneObject* button = Find(path);
    ASSERT_NE(button, nullptr) << path;
    finger->Tap(*button);
  }
};

using HeldLevelEndTest = CampaignSceneTest;

// The air mission's stage ends with the helicopter's flight, whatever is left: a player who has
// fallen and waits on the offer has not won it.
TEST_F(HeldLevelEndTest, TheHelicoptersFlightEndsTheAirMissionButTheOfferDecides) {
  for (const bool revive : {true, false}) {
    SCOPED_TRACE(revive ? "revived" : "refused");
    Play(4);
    const float money = Saved().currentMoney;
    Fall();
    ASSERT_TRUE(Shown("PlayCanvas/Revive_Pannel"));
    StepSeconds(70);  // the helicopter has flown its 400 m, and the stage's end has run
    EXPECT_TRUE(gm->IsLevelEndHeld());
    EXPECT_FALSE(gm->IsMissionOver());
    EXPECT_FALSE(MissionCompleteShown());
    EXPECT_TRUE(Shown("PlayCanvas/Revive_Pannel"));
    EXPECT_FLOAT_EQ(Saved().currentMoney, money);
    EXPECT_EQ(Saved().currentLevelIndex, 4);

    if (revive) {
      Tap("PlayCanvas/Revive_Pannel/Revive_Button");
      Step();
      EXPECT_TRUE(MissionCompleteShown());
      EXPECT_FALSE(Shown("PlayCanvas/Revive_Pannel"));
      EXPECT_FALSE(GameManager::canPlay);
      const float reward = Saved().currentMoney - money;
      EXPECT_GE(reward, 4 * (451 + 0.3 * 4) - 1);
      EXPECT_LE(reward, 4 * (552 + 0.3 * 4));
      EXPECT_EQ(Saved().currentLevelIndex, 5);
    } else {
      Tap("PlayCanvas/Revive_Pannel/NoThanks_Button");
      StepSeconds(1.1);
      EXPECT_TRUE(Shown("PlayCanvas/MissionFailed_Pannel"));
      EXPECT_FALSE(MissionCompleteShown());
      const float consolation = Saved().currentMoney - money;
      EXPECT_GE(consolation, 10);
      EXPECT_LE(consolation, 29);
      EXPECT_EQ(Saved().currentLevelIndex, 4);
    }
    EXPECT_FALSE(gm->IsLevelEndHeld());
  }
}

// The troop beside a fallen player keeps shooting: when it takes the level's last enemy, the
// level ends, but the win waits for the revive.
TEST_F(HeldLevelEndTest, TheTroopsLastKillWhileThePlayerLiesFallenPaysNothing) {
  Play(0, /*troop=*/0);
  ASSERT_NE(TroopAssistBase::instance(), nullptr);
  const float money = Saved().currentMoney;
  Fall();
  ASSERT_TRUE(Shown("PlayCanvas/Revive_Pannel"));
  // Every enemy is worn down to its last hit point, so the troop's shots make every kill.
  const double end = engine::Time::GameTime() + 600;
  while (!gm->IsLevelEndHeld() && engine::Time::GameTime() < end) {
    for (EnemyHealth* enemy : world().FindAllActive<EnemyHealth>())
      if (enemy->currentHp > 1) enemy->TakeDamage(enemy->currentHp - 1);
    Step();
  }
  ASSERT_TRUE(gm->IsLevelEndHeld());
  EXPECT_FALSE(MissionCompleteShown());
  EXPECT_FLOAT_EQ(Saved().currentMoney, money);
  EXPECT_EQ(Saved().currentLevelIndex, 0);
  StepSeconds(5);
  EXPECT_FALSE(MissionCompleteShown());
  Tap("PlayCanvas/Revive_Pannel/Revive_Button");
  Step();
  EXPECT_TRUE(MissionCompleteShown());
  EXPECT_EQ(Saved().currentLevelIndex, 1);
  EXPECT_GE(Saved().currentMoney - money, 1804);
}

using ShotsThatLandTest = CampaignSceneTest;

// The rifleman aims above its target's origin, where the drone's body sits: a lone drone no longer
// hovers for ever over a troop that cannot touch it.
TEST_F(ShotsThatLandTest, TheRiflemanBringsDownADrone) {
  Play(0, /*troop=*/0);
  ClearTheField();
  EnemyHealth* drone =
      Place("templates/enemies/DroneEnemy.json", player->transform().Position() + engine::Vec3(0, 14, 60));
  ASSERT_NE(drone, nullptr);
  StepSeconds(45);
  EXPECT_LE(drone->currentHp, 0);
  EXPECT_FALSE(drone->gameObject().ActiveSelf());
}

// A landed parachute trooper aims at the player's feet: its shots fly on over the ground to the
// player (or the barrier in between) instead of dying on the ground half-way.
TEST_F(ShotsThatLandTest, AParachuteTroopersShotsReachThePlayer) {
  Play(0);
  ClearTheField();
  if (TroopAssistBase* troop = TroopAssistBase::instance()) troop->gameObject().SetActive(false);
  for (const char* barrier : {"Barrier 1", "Barrier 2"})
    if (engine::SceneObject* b = gm->ThisLevel()->FindChild(barrier)) b->SetActive(false);
  ASSERT_NE(
      Place("templates/enemies/ParachuteTroop.json", player->transform().Position() + engine::Vec3(0, 3, 20)),
      nullptr);
  PlayerHealth* health = PlayerHealth::instance();
  float lowest = health->currentHp;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    Step();
    lowest = std::min(lowest, health->currentHp);
  }
  EXPECT_LT(lowest, 100);
}

// The grenadier's lob is computed without air: the grenade's drag brings it down on its target
// instead of 100 m beyond, and it lives through its flight to blow up there.
TEST_F(ShotsThatLandTest, TheGrenadiersGrenadeLandsOnItsTargetAtEveryReach) {
  Play(0);
  ClearTheField();
  engine::SceneObject* tpl = world().GetSystem<engine::ContentLibrary>().LoadTemplate(
      "templates/projectiles/Grenadier_Grenade.json");
  ASSERT_NE(tpl, nullptr);
  const engine::Vec3 from = player->transform().Position() + engine::Vec3(-5, 1.2f, 5);
  for (const float reach : {5.0f, 12.0f, 20.0f, 30.0f, 39.5f}) {
    SCOPED_TRACE(reach);
    // Aimed as the troop aims: 1.5 above a target standing on the ground.
    const engine::Vec3 target = from + engine::Vec3(0, -1.2f, reach);
    engine::Vec3 velocity;
    ASSERT_TRUE(GrenadierLaunchVelocity(target + engine::Vec3(0, 1.5f, 0) - from, velocity));
    engine::SceneObject* grenade = world().Instantiate(*tpl, from, engine::Quat(1, 0, 0, 0));
    grenade->SetActive(true);
    grenade->GetComponent<engine::Rigidbody>()->velocity = velocity;
    engine::Vec3 last = from;
    const double thrown = engine::Time::GameTime();
    while (grenade->ActiveSelf() && engine::Time::GameTime() - thrown < 20) {
      last = grenade->transform().Position();
      Step();
    }
    const double flight = engine::Time::GameTime() - thrown;
    EXPECT_LT(last.y, 1.0f);  // it came down, not switched off in the air
    EXPECT_GT(flight, 6);
    EXPECT_LT(flight, 8);
    EXPECT_LT(engine::math::Distance(engine::Vec3(last.x, 0, last.z), engine::Vec3(target.x, 0, target.z)),
              0.5f);
  }
}

TEST_F(ShotsThatLandTest, TheGrenadierHurtsWhatItThrowsAt) {
  Play(0, /*troop=*/2);
  ClearTheField();
  TroopAssistBase* troop = TroopAssistBase::instance();
  ASSERT_NE(troop, nullptr);
  EnemyHealth* target = Target(troop->transform().Position() + engine::Vec3(3, 0, 25));
  StepSeconds(25);
  EXPECT_LT(target->currentHp, target->maxHp);
}

// A bonus target nobody shoots stands in the line of fire: the explosive expert's rockets fly
// through it to the troopers behind it (the player's and the rifleman's shots still hit it).
TEST_F(ShotsThatLandTest, ABonusTargetDoesNotSoakTheExplosiveExpertsRockets) {
  Play(0, /*troop=*/1);
  ClearTheField();
  TroopAssistBase* troop = TroopAssistBase::instance();
  ASSERT_NE(troop, nullptr);
  const engine::Vec3 at = troop->transform().Position();
  EnemyHealth* target = Target(at + engine::Vec3(0, 0, 30));
  engine::SceneObject* tpl =
      world().GetSystem<engine::ContentLibrary>().LoadTemplate("templates/bonus/Bonus_15.json");
  ASSERT_NE(tpl, nullptr);
  world().Instantiate(*tpl, at + engine::Vec3(0, 1.1f, 20), engine::Quat(1, 0, 0, 0))->SetActive(true);
  StepSeconds(20);
  EXPECT_LT(target->currentHp, target->maxHp);
}

// On the air mission the troop stands beside the player in the helicopter and flies with it.
TEST_F(ShotsThatLandTest, TheHelicopterCarriesTheTroop) {
  for (const int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    Play(4, kind);
    TroopAssistBase* troop = TroopAssistBase::instance();
    ASSERT_NE(troop, nullptr);
    const engine::Vec3 offset = troop->transform().Position() - player->transform().Position();
    EXPECT_LT(engine::math::Distance(offset, engine::Vec3(2.8f, 0, 2)), 0.01f);
    StepSeconds(30);
    EXPECT_LT(engine::math::Distance(troop->transform().Position() - player->transform().Position(), offset),
              0.05f);
  }
}

}  // namespace
