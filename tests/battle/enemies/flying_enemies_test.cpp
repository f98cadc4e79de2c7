// Drones and enemy planes on their real templates: the drone's flight, sways, shots and wreck; the
// plane's loop and its drops from the shared air-strike rocket pool.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/enemies/drone_enemy.h"
#include "battle/enemies/enemy_health.h"
#include "battle/enemies/enemy_plane_behavior.h"
#include "enemy_arena.h"
#include "engine/physics/rigidbody.h"

namespace {

class FlyingEnemies : public EnemyArena {
 protected:
  int Wrecks() {
    int n = 0;
    for (engine::SceneObject* root : world().ActiveScene().Roots())
      if (root->Name() == "DroneWreck") ++n;
    return n;
  }
};

TEST_F(FlyingEnemies, DroneFliesToItsHoverPointThenSwaysToAlternateSides) {
  engine::SceneObject* drone = Spawn("templates/enemies/DroneEnemy.json", engine::Vec3(0, 0, 20));
  const engine::Vec3 hover = drone->GetComponent<DroneEnemy>()->HoverPoint();
  EXPECT_GE(hover.x, -5);
  EXPECT_LE(hover.x, 5);
  EXPECT_FLOAT_EQ(hover.y, 11.5f);
  EXPECT_GE(hover.z, 50);
  EXPECT_LE(hover.z, 59);

  const float approach = std::clamp(engine::math::Distance(engine::Vec3(0, 0, 20), hover) / 10, 3.0f, 10.0f);
  StepSeconds(approach + 0.05);
  EXPECT_LT(engine::math::Distance(drone->transform().Position(), hover), 0.05f);
  // Idle 5 s, a sway of 6 s (the lower bound for 5 to 9 units), idle 5 s, then the other way.
  StepSeconds(5 + 6 + 0.1);
  const float first = drone->transform().Position().x - hover.x;
  EXPECT_GE(std::fabs(first), 5 - 0.01f);
  EXPECT_LE(std::fabs(first), 9 + 0.01f);
  StepSeconds(5 + 6);
  const float second = drone->transform().Position().x - hover.x;
  EXPECT_GE(std::fabs(second), 5 - 0.01f);
  EXPECT_LE(std::fabs(second), 9 + 0.01f);
  EXPECT_LT(first * second, 0) << "both sways went to the same side";
}

TEST_F(FlyingEnemies, DroneShootsFromTenSecondsOnEveryFourEvenWithNoBulletToGive) {
  for (bool noBullets : {false, true}) {
    SCOPED_TRACE(noBullets ? "no drone bullets in the pool" : "with bullets");
    world().GetSystem<engine::AudioSystem>().ClearPlays();
    if (noBullets) EnemyBulletPool::Required().enemyBulletPools.erase(EnumForEnemyBullet::DroneEnemyBullet);
    engine::SceneObject* drone = Spawn("templates/enemies/DroneEnemy.json", engine::Vec3(0, 0, 150));
    const std::uint64_t enabled = Frame();
    StepSeconds(10 + 4 + 0.2);
    const auto shots = PlayFrames("droneFire");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NEAR(double(shots[0] - enabled), 600, 2.5) << "the first shot, while the drone still approaches";
    EXPECT_NEAR(double(shots[1] - shots[0]), 240, 2.5);
    EXPECT_EQ(ActiveWithTag("DroneEnemyBullet") > 0, !noBullets);
    drone->SetActive(false);
  }
}

TEST_F(FlyingEnemies, EachDeathLeavesExactlyOneWreckAlsoAfterReuse) {
  engine::SceneObject* drone = Spawn("templates/enemies/DroneEnemy.json", engine::Vec3(0, 5, 20));
  auto* health = drone->GetComponent<EnemyHealth>();
  health->TakeDamage(1000);
  EXPECT_EQ(Wrecks(), 1);
  health->TakeDamage(1000);  // hits after death change nothing
  EXPECT_EQ(Wrecks(), 1);
  for (engine::Rigidbody* part :
       world().ActiveScene().Roots().back()->GetComponentsInChildren<engine::Rigidbody>())
    EXPECT_GT(glm::length(part->velocity.get()), 0) << "a wreck part got no impulse";

  // Switched off without dying, then reused twice: still one wreck per death.
  drone->SetActive(true);
  drone->SetActive(false);
  drone->SetActive(true);
  health->TakeDamage(1000);
  EXPECT_EQ(Wrecks(), 2);
  EXPECT_EQ(Kills(), 2);
}

TEST_F(FlyingEnemies, ReusedDroneFliesItsNewFlightNotTheOldOne) {
  engine::SceneObject* drone = Spawn("templates/enemies/DroneEnemy.json", engine::Vec3(0, 0, 200));
  StepSeconds(1);  // a 10 s approach has begun
  drone->GetComponent<EnemyHealth>()->TakeDamage(1000);
  player->transform().SetPosition(engine::Vec3(40, 0, 0));
  drone->transform().SetPosition(engine::Vec3(40, 11.5f, 50));
  drone->SetActive(true);
  const engine::Vec3 hover = drone->GetComponent<DroneEnemy>()->HoverPoint();
  StepSeconds(4);  // past its short approach; the old one would still pull it away
  EXPECT_LT(engine::math::Distance(drone->transform().Position(), hover), 0.05f);
}

TEST_F(FlyingEnemies, PlaneLoopsAndDropsEveryOneAndAHalfSecondsSkippingWhenNoRocketIsFree) {
  engine::SceneObject* plane = Spawn("templates/enemies/PlaneEnemy.json", engine::Vec3(0, 30, 60));
  const std::uint64_t enabled = Frame();
  StepSeconds(0.3 + 1.5 * 2 + 0.1);
  auto drops = PlayFrames("enemyPlaneDropBomb");
  ASSERT_EQ(drops.size(), 3u);
  EXPECT_NEAR(double(drops[0] - enabled), 18, 2.5);
  EXPECT_NEAR(double(drops[2] - drops[1]), 90, 2.5);
  EXPECT_LT(plane->transform().Position().z, 60 - 10 * 3.3f);

  // Every rocket of the shared pool kept in flight (each one freed is taken again at once): the
  // next drop is heard, and nothing falls from the plane.
  BulletPooling& pool = BulletPooling::Required();
  auto holdAll = [&] {
    while (engine::SceneObject* rocket = pool.GetPooledBullet(EnumforPlayerBullet::AirStrike_Rocket)) {
      rocket->transform().SetPosition(engine::Vec3(0, -50, 0));
      rocket->SetActive(true);
    }
  };
  for (engine::SceneObject* rocket : world().ActiveScene().Roots())
    if (rocket->Name() == "AirStrike_Rocket") rocket->transform().SetPosition(engine::Vec3(0, -50, 0));
  for (int i = 0; i < 90; ++i) {
    holdAll();
    Step();
    for (engine::SceneObject* rocket : world().ActiveScene().Roots())
      if (rocket->Name() == "AirStrike_Rocket" && rocket->ActiveSelf())
        EXPECT_LT(rocket->transform().Position().y, -49) << "a rocket was dropped";  // held ones fall
  }
  EXPECT_EQ(Plays("enemyPlaneDropBomb"), 4);

  // Once 10 units behind the player it starts over from where it was enabled.
  StepSeconds(6);
  EXPECT_GT(plane->transform().Position().z, -10);
}

}  // namespace
