/*
 * Drives and fires three kinds of tank through two shared steps: AimTurret turns the turret, and
 * FireShell creates the shell with its sound and flash. Each OnUpdate refreshes a distance, aims,
 * and attacks once canAttack is set; FireShell clears that flag, and the WaitForShoot call that
 * follows is given the pause before the next shot. The air-mission tank reads the player's
 * position every frame, while the other two keep the one from their enable.
 */
#include "battle/enemies/tank_enemies.h"

#include "battle/enemies/enemy_support.h"
#include "battle/mission/stage_controller.h"
#include "core/pooled_spawn.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"

// ---------------------------------------------------------------- the family

void TankFamily::AimTurret() {
  angleToRotate = engine::math::Normalized(playerPos - firePoint->transform().Position());
  targetAngle = engine::math::LookRotation(angleToRotate);
  engine::Transform& turret = tankHead->transform();
  // Each frame covers a share of the angle still left, so the turn slows as it closes in:
  // rotateSpeed 3 at 0.02 seconds per frame gives 0.06, or 6 percent of the rest.
  turret.SetRotation(
      engine::math::Slerp(turret.Rotation(), targetAngle, rotateSpeed * engine::Time::DeltaTime()));
}

void TankFamily::FireShell(const engine::AssetRef<engine::AudioClip>& clip, float volume,
                           const engine::Vec3& shotDirection, float effectScale) {
  const engine::Vec3 muzzle = firePoint->transform().Position();
  PlayPooledSound(clip, muzzle, volume);
  // Without a template no shell appears, but the sound, the flash and the clearing of canAttack
  // still happen, so the caller's rhythm is unchanged.
  if (engine::SceneObject* original = tankBulletTemplate.Get()) {
    engine::SceneObject* shell = world().Instantiate(*original, muzzle, engine::math::Identity());
    direction = shotDirection;
    shell->transform().SetRotation(engine::math::LookRotation(direction));
    if (auto* body = shell->GetComponent<engine::Rigidbody>())
      body->velocity = enemy_support::ShotVelocity(direction, bulletSpeed);
  }
  SpawnPooledEffect(EnumforPooling::EnemyTankFire, muzzle, std::nullopt, effectScale);
  canAttack = false;
}

// ---------------------------------------------------------------- TankEnemy

void TankEnemy::OnEnable() {
  // A pooled tank comes back with its old values: without resetting timer2 and beenToAttackPoint
  // it would count as arrived at once and never head for its new point as a driving tank.
  timer2 = 0;
  audioSourcePooling = AudioSourcePooling::instance();
  agent = gameObject().GetComponent<engine::NavAgent>();
  beenToAttackPoint = false;
  playerPos = enemy_support::PlayerPosition();
  engine::Random& random = world().random();
  const int x = random.RangeInclusive(-20, 19);
  const int z = random.RangeInclusive(34, 44);
  // World-axis offset: a player at (0, 0, 10) with x = -20 and z = 34 gives (-20, 0, 44).
  gatheringPoint = playerPos + engine::Vec3(x, 0, z);
  rotateSpeed = 3;
  bulletSpeed = 2500;
  attackSpeed = 6;
  engine::NavAgent& a = *agent;
  a.speed = static_cast<float>(random.RangeInclusive(5, 7));
  a.SetDestination(gatheringPoint);
}

void TankEnemy::OnUpdate() {
  timer2 += engine::Time::DeltaTime();
  distanceToGatheringPoint = engine::math::Distance(transform().Position(), gatheringPoint);
  AimTurret();
  if (gameObject().ActiveInHierarchy() && !beenToAttackPoint) {
    EnemyMovement();
    // The frame of arrival ends here too, so the first shot falls in the next update.
    return;
  }
  if (canAttack) {
    EnemyAttack(attackSpeed, bulletSpeed);
    WaitForShoot(attackSpeed);
  }
}

void TankEnemy::EnemyMovement() {
  // The drive is never stopped: a tank whose time ran out fires while it drives on.
  if (distanceToGatheringPoint <= 2 || timer2 >= 12) {
    canAttack = true;
    beenToAttackPoint = true;
  }
}

void TankEnemy::EnemyAttack(float /*attackSpeed*/, float /*bulletSpeed*/) {
  FireShell(tankFire_SFX, 0.4f, engine::math::Normalized(playerPos - transform().Position()), 3);
}

// ---------------------------------------------------------------- TankEnemyAirMission

void TankEnemyAirMission::OnEnable() {
  audioSourcePooling = AudioSourcePooling::instance();
  playerPos = enemy_support::PlayerPosition();
  rotateSpeed = 3;
  bulletSpeed = 11000;
  attackSpeed = 6;
}

void TankEnemyAirMission::OnUpdate() {
  playerPos = enemy_support::PlayerPosition();
  distanceToPlayer = engine::math::Distance(playerPos, transform().Position());
  // Range only opens the firing: at 160 units nothing happens, at 149 canAttack is set, and from
  // then on the distance is not checked again, so the tank keeps its rhythm even if the player
  // moves out of range.
  if (canAttackFirstTime && distanceToPlayer < 150) {
    canAttack = true;
    canAttackFirstTime = false;
  }
  AimTurret();
  if (canAttack) {
    EnemyAttack(attackSpeed, bulletSpeed);
    WaitForShoot(6);
  }
}

void TankEnemyAirMission::EnemyAttack(float /*attackSpeed*/, float /*bulletSpeed*/) {
  FireShell(tankAirMissionFire_SFX, 0.3f,
            engine::math::Normalized(playerPos - firePoint->transform().Position()), 1);
}

// ---------------------------------------------------------------- TankBossEnemy

void TankBossEnemy::OnEnable() {
  StartRoutine(ShowHealthBar(this));
  audioSourcePooling = AudioSourcePooling::instance();
  agent = gameObject().GetComponent<engine::NavAgent>();
  rotateSpeed = 1;
  bulletSpeed = 2000;
  attackSpeed = 8;
  playerPos = enemy_support::PlayerPosition();
  engine::Random& random = world().random();
  const int x = random.RangeInclusive(-10, 9);
  // Much farther out than the pooled tank: with the player at z = 20 the boss stops its approach
  // around z = 150 to 169.
  const int z = random.RangeInclusive(130, 149);
  gatheringPoint = playerPos + engine::Vec3(x, 0, z);
  agent->SetDestination(gatheringPoint);
}

engine::Routine TankBossEnemy::ShowHealthBar(TankBossEnemy* self) {
  co_await engine::WaitGameSeconds(5.5f);
  engine::SceneObject* bar = self->healthSlider.Get();
  // Fetched after the wait, so a bar that is unset by then simply ends the routine.
  if (!bar) co_return;
  bar->SetActive(true);
  // Shrunk before the tween starts, so that the bar visibly grows from 0.1 to full size.
  bar->transform().SetLocalScale(engine::Vec3(0.1f));
  engine::Tween::Scale(bar, engine::Vec3(1), 1).SetEase(engine::Ease::InOutElastic);
}

void TankBossEnemy::OnUpdate() {
  distanceToGatheringPoint = engine::math::Distance(transform().Position(), gatheringPoint);
  AimTurret();
  if (canMove) {
    if (gameObject().ActiveInHierarchy() && !beenToAttackPoint) EnemyMovement();
    return;
  }
  // Turns the arrival into the first permission to fire, once, as canMove is already false. If the
  // boss arrives in update 100, update 101 sets canAttack and update 102 fires; later shots depend
  // on canAttack alone.
  if (beenToAttackPoint) {
    beenToAttackPoint = false;
    canAttack = true;
    return;
  }
  if (canAttack) {
    EnemyAttack(attackSpeed, bulletSpeed);
    WaitForShoot(8);
  }
}

void TankBossEnemy::EnemyMovement() {
  // There is no timeout here, unlike TankEnemy: the boss does not fire until it has come within 2
  // units of its point.
  if (distanceToGatheringPoint <= 2) {
    beenToAttackPoint = true;
    canMove = false;
  }
}

void TankBossEnemy::EnemyAttack(float /*attackSpeed*/, float /*bulletSpeed*/) {
  FireShell(tankFire_SFX, 0.6f, engine::math::Normalized(playerPos - firePoint->transform().Position()), 4);
}

void TankBossEnemy::OnDisable() {
  // The stage ignores an end while it is itself going away (the level left, the scene unloaded),
  // so only the boss's own end ends it.
  if (StageController* stage = stageController.Get()) stage->EndSatage();
}

OUTPOST_REGISTER_COMPONENT(TankEnemy);
OUTPOST_REGISTER_COMPONENT(TankEnemyAirMission);
OUTPOST_REGISTER_COMPONENT(TankBossEnemy);
