// The air strike on the real play scene: a marker's landing calls exactly one plane however often
// the launcher was switched, none while it is off; the plane drops ten bombs and goes back to its
// pool; the player's bombs hurt enemies and not the player, the enemy plane's hurt the player.
#include "battle/arsenal/air_strike.h"

#include <gtest/gtest.h>

#include "arsenal_fixture.h"
#include "battle/player/player_health.h"
#include "core/bullet_pooling.h"
#include "engine/physics/rigidbody.h"

namespace {

class AirStrikeTest : public ArsenalSceneTest {
 protected:
  // Drops a marker onto a patch of ground away from the level.
  void LandMarker() {
    engine::SceneObject* ground = world().CreateObject("Patch");
    ground->SetTag("Ground");
    ground->SetLayer(3);
    ground->transform().SetPosition(engine::Vec3(60, 0, 60));
    ground->AddComponent<engine::BoxCollider>()->size = engine::Vec3(6, 0.2f, 6);
    engine::SceneObject* marker =
        BulletPooling::instance()->GetPooledBullet(EnumforPlayerBullet::AirStrike_Info_Bomb);
    ASSERT_NE(marker, nullptr);
    marker->transform().SetPosition(engine::Vec3(60, 1, 60));
    marker->SetActive(true);
    marker->GetComponent<engine::Rigidbody>()->velocity = engine::Vec3(0);
    StepSeconds(0.5);
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_LT(engine::math::Distance(stats->airStrike_TarGet_Pos, engine::Vec3(60, 0.3f, 60)), 0.3f);
  }
  // A bomb dropped at `at`, by the player's plane or the enemy's.
  void DropBomb(const engine::Vec3& at, bool byPlayer) {
    engine::SceneObject* bomb =
        BulletPooling::instance()->GetPooledBullet(EnumforPlayerBullet::AirStrike_Rocket);
    ASSERT_NE(bomb, nullptr);
    bomb->GetComponent<AirStrikeRocketBehavior>()->droppedByPlayer = byPlayer;
    bomb->transform().SetPosition(at);
    bomb->SetActive(true);
    bomb->GetComponent<engine::Rigidbody>()->velocity = engine::Vec3(0);
  }
};

TEST_F(AirStrikeTest, EachLandingCallsOnePlaneHoweverOftenTheLauncherWasSwitched) {
  StartArmed(2);
  engine::SceneObject& launcher = SpecialWeaponBase::instance()->gameObject();
  for (int i = 0; i < 3; ++i) {
    launcher.SetActive(false);
    launcher.SetActive(true);
  }
  LandMarker();
  EXPECT_EQ(ActiveCount<AirStrikePlaneBehavior>(), 1);
  auto* plane = world().FindFirstActive<AirStrikePlaneBehavior>();
  ASSERT_NE(plane, nullptr);
  EXPECT_NEAR(plane->transform().Position().y, player->transform().Position().y + 30, 5.5f);

  const int before = Plays("airStrike_DropBomb");
  StepSeconds(4.0);
  EXPECT_EQ(Plays("airStrike_DropBomb") - before, 10);
  StepSeconds(0.5);
  EXPECT_EQ(ActiveCount<AirStrikePlaneBehavior>(), 0);  // back in its pool for the next strike

  launcher.SetActive(false);
  LandMarker();
  EXPECT_EQ(ActiveCount<AirStrikePlaneBehavior>(), 0);
}

TEST_F(AirStrikeTest, ThePlayersBombsHurtEnemiesTheEnemyPlanesHurtThePlayer) {
  StartArmed(2);
  const float damage = stats->currentAirStrikeDamage;
  ASSERT_GT(damage, 0);
  PlayerHealth* health = PlayerHealth::instance();
  const engine::Vec3 p = player->transform().Position();
  EnemyHealth* enemy = Target(p + engine::Vec3(3, 1, 0));

  DropBomb(p + engine::Vec3(1, 4, 0), /*byPlayer=*/true);
  StepSeconds(1.5);
  EXPECT_FLOAT_EQ(enemy->currentHp, 1000 - damage);
  EXPECT_FLOAT_EQ(health->currentHp, 100);

  DropBomb(p + engine::Vec3(1, 4, 0), /*byPlayer=*/false);
  StepSeconds(1.5);
  EXPECT_FLOAT_EQ(enemy->currentHp, 1000 - damage);
  EXPECT_LT(health->currentHp, 100);
  EXPECT_NEAR(health->currentHp, 80, 1.0f);  // 20 for the player's one collider, then healing
}

}  // namespace
