/*
 * Runs the troop that fights beside the player, from choosing the equipped one to its shots and
 * the expert's rocket blast. OnEnable finds the player and agent, then starts a routine that calls
 * the kind's FindAndShootNearestEnemy at a fixed period, while OnUpdate separately handles
 * following, turning and the running animation. The two meet in nearestEnemy and isRotating, which
 * a shot attempt sets and OnUpdate reads. Projectiles come from pools and are placed before they
 * are enabled.
 */
#include "battle/arsenal/troop_assist.h"

#include <cmath>
#include <limits>

#include "battle/arsenal/general_stats.h"
#include "battle/arsenal/special_weapons.h"
#include "battle/enemies/enemy_health.h"
#include "battle/mission/game_manager.h"
#include "battle/player/player_controller.h"
#include "core/bullet_pooling.h"
#include "core/pooled_spawn.h"
#include "core/save_and_load.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

OUTPOST_REGISTER_COMPONENT(RifleManBehavior);
OUTPOST_REGISTER_COMPONENT(ExplosiveExpertBehavior);
OUTPOST_REGISTER_COMPONENT(GrenadierBehavior);
OUTPOST_REGISTER_COMPONENT(TroopAssistPosition);
OUTPOST_REGISTER_COMPONENT(ExplosiveRocketCollision);

// ---------------------------------------------------------------- which troop

void TroopAssistPosition::OnWake() {
  SaveAndLoad* save = SaveAndLoad::instance();
  currentTroop_Index = save ? save->gunSaveClass.currentTroopEquipped : 0;
  engine::SceneObject* holder = troop_Holder.Get();
  if (!holder) {
    engine::Log::Warning(Where() + ": troop_Holder is not set; no troop fights beside the player");
    return;
  }
  if (currentTroop_Index < 0 || currentTroop_Index >= static_cast<int>(holder->ChildCount()))
    engine::Log::Warning(Where() + ": equipped troop " + std::to_string(currentTroop_Index) +
                         " is not in the holder; none is shown");
  for (std::size_t i = 0; i < holder->ChildCount(); ++i)
    holder->Child(i)->SetActive(static_cast<int>(i) == currentTroop_Index);
  // Once detached, the holder no longer moves with its former parent, which leaves the troop's
  // movement to its own code.
  holder->SetParent(nullptr, true);
}

// ---------------------------------------------------------------- the troop

void TroopAssistBase::OnWake() {
  candidates_.reserve(64);  // a battle's enemies: the look-ups in battle never grow it
  GameManager* game = GameManager::instance();
  const int level = game ? game->currentLevelIndex : 0;
  // Read once at wake, so a later change of level index has no effect here. Other levels leave
  // both flags false and the troop follows the player.
  if (level == 4) {
    isAirMission = true;
  } else if (level == 8) {
    isAirMission = false;
    isProtectedTankMisison = true;
  }
}

bool TroopAssistBase::IsStatic() const {
  // An air mission fixes any kind in place. On the tank mission the rifleman stands still, while
  // the explosive expert and the grenadier keep following.
  return isAirMission || (isProtectedTankMisison && StaticOnProtectedTankMission());
}

engine::Vec3 TroopAssistBase::PlayerPosition() const {
  // Without a player the offset is subtracted so that adding it again gives the troop's own place.
  // A troop at (10,0,10) with offset (-5,0,5) gets (15,0,5), hence a gather point of (10,0,10) and
  // a distance of 0.
  return player ? player->transform().Position() : transform().Position() - offSet_Pos;
}

void TroopAssistBase::OnEnable() {
  agent = gameObject().GetComponent<engine::NavAgent>();
  // Must come before the placement below, because PlayerPosition reads player.
  player = PlayerController::instance();
  audioSourcePooling = AudioSourcePooling::instance();
  if (IsStatic()) {
    // The agent is switched off before the troop is placed, so it cannot steer the troop away from
    // its post.
    if (agent) agent->SetEnabled(false);
    transform().SetPosition(PlayerPosition() + offSet_Pos_AirMission);
  } else if (agent) {
    agent->SetDestination(PlayerPosition() + offSet_Pos);
  }
  StartRoutine(ShootRoutine(this));
}

void TroopAssistBase::OnDisable() {
  // Pairs with the StartRoutine in OnEnable; without it, enabling the troop again could leave two
  // shooting routines running.
  StopAllRoutines();
}

void TroopAssistBase::OnUpdate() {
  // Static troops also skip the turning below, even though their shots set isRotating.
  if (IsStatic()) return;
  const engine::Vec3 gatherPoint = PlayerPosition() + offSet_Pos;
  distanceToPlayer = engine::math::Distance(transform().Position(), gatherPoint);
  if (engine::NavAgent* a = agent.Get()) {
    if (distanceToPlayer <= 2) {
      // The speed is cleared as well as the agent disabled, because the running animation below is
      // decided by speed alone.
      a->speed = 0;
      a->SetEnabled(false);
    } else {
      // Enabled before it gets a destination, since arriving within 2 units had switched it off.
      a->SetEnabled(true);
      a->speed = 40;
      a->SetDestination(gatherPoint);
    }
  }
  if (isRotating) {
    if (const EnemyHealth* target = nearestEnemy.Get()) {
      const engine::Vec3 to = target->transform().Position() - transform().Position();
      // A vector of almost no length has no direction to look along. The turn covers a share of
      // the remaining angle: 0.02 s * 10 = 0.2, or a fifth, in a frame of 0.02 s.
      if (engine::math::Length(to) > 1e-5f)
        transform().SetRotation(engine::math::Slerp(transform().Rotation(), engine::math::LookRotation(to),
                                                    engine::Time::DeltaTime() * 10));
    } else {
      isRotating = false;
    }
  }
  if (engine::Animator* a = Anim()) a->SetBool("isRunning", agent && agent->speed >= 0.5f);
}

engine::Routine TroopAssistBase::ShootRoutine(TroopAssistBase* self) {
  // Read once per start of the routine. With an interval of 3 the rifleman and grenadier wait 3
  // game seconds before each attempt, the explosive expert 6. The loop has no exit of its own and
  // ends through OnDisable.
  const float period = self->ShotPeriod();
  co_await engine::WaitGameSeconds(period);
  for (;;) {
    self->FindAndShootNearestEnemy();
    co_await engine::WaitGameSeconds(period);
  }
}

EnemyHealth* TroopAssistBase::FindNearestEnemy() const {
  EnemyHealth* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  const engine::Vec3 from = transform().Position();
  world().FindAllActive(candidates_);
  for (EnemyHealth* candidate : candidates_) {
    const float d = engine::math::Distance(from, candidate->transform().Position());
    // The strict comparison keeps the first of two equally distant enemies.
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}

// ---------------------------------------------------------------- straight shots

void StraightShooterTroop::ShootStraight(const Shot& shot) {
  EnemyHealth* target = FindNearestEnemy();
  // Stored even when none was found, so OnUpdate does not go on turning toward an earlier target.
  nearestEnemy = target;
  if (!target) {
    isRotating = false;
    return;
  }
  if (anim) anim->SetTrigger("isShooting");
  const engine::SceneObject* muzzle = firePoint ? firePoint.Get() : &gameObject();
  const engine::Vec3 start = muzzle->transform().Position();
  PlayPooledSound(shoot_SFX, start, shot.volume);
  isRotating = true;
  // Aims at where the target is now, with no lead for its movement. For a target at (0,0,10), an
  // offset of (0,1.5,0) and a muzzle at (0,1.5,0), the direction is (0,0,1), and a speed of 80
  // gives a velocity of (0,0,80).
  direction = engine::math::Normalized(target->transform().Position() + shot.aimOffset - start);
  BulletPooling* pool = BulletPooling::instance();
  engine::SceneObject* projectile = pool ? pool->GetPooledBullet(shot.kind) : nullptr;
  // Trigger and sound have already gone out, so an empty pool leaves a shot without a projectile.
  if (!projectile) return;
  projectile->transform().SetPositionAndRotation(start, engine::math::LookRotation(direction));
  projectile->SetActive(true);
  // Assigned and not added, so no speed from an earlier use remains.
  if (auto* body = projectile->GetComponent<engine::Rigidbody>()) body->velocity = direction * shot.speed;
}

void RifleManBehavior::FindAndShootNearestEnemy() {
  ShootStraight({0.5f, target_Offset, EnumforPlayerBullet::Rifle_Man_Bullet, bulletSpeed});
}

void ExplosiveExpertBehavior::FindAndShootNearestEnemy() {
  // Aims 1 unit above the target's position and flies at 80 * 0.7 = 56.
  ShootStraight(
      {0.4f, engine::Vec3(0, 1, 0), EnumforPlayerBullet::Explosive_Expert_Rocket, bulletSpeed * 0.7f});
}

// ---------------------------------------------------------------- grenadier

bool GrenadierLaunchVelocity(const engine::Vec3& d, engine::Vec3& velocity) {
  const float v = 50, g = 9.81f, speed = 50;
  const float x = std::sqrt(d.x * d.x + d.z * d.z);
  const float y = d.y;
  // Straight above or below the fire point there is no direction to lob along (and the formula
  // divides by zero).
  if (x <= 1e-5f) return false;
  // The term under the root of the launch angle formula; zero or less is refused. For d =
  // (20,0,0), v * v / (g * x) is about 12.74, so m is about 12.74 squared - 1 = 161.4.
  const float m = (v * v * v * v) / (g * g * x * x) - 1 - (2 * v * v * y) / (g * x * x);
  // Written as !(m > 0) so that a NaN is refused too.
  if (!(m > 0) || engine::math::Length(d) > 40) return false;
  // The lob is built in the x-y plane and then turned about the up axis by this many degrees. For
  // d = (0,0,20) that is -90, which carries +x onto +z.
  const float velocity_angle = std::atan2(-d.z, d.x) * 57.29578f;
  // Adding the root picks the steeper arc. For d = (20,0,0) the tangent is about 12.74 + 12.70 =
  // 25.4, an angle of nearly 88 degrees.
  const float tana = (v * v) / (g * x) + std::sqrt(m);
  const float angle = std::atan(tana);
  // The factor 5 applies to the horizontal part, so this is no unit vector and the launch is
  // faster than 50. For d = (20,0,0) the velocity comes to about (9.8, 50, 0).
  const engine::Vec3 direction_Final(5 * std::cos(angle), std::sin(angle), 0);
  const engine::Vec3 lob = direction_Final * speed;
  velocity = engine::math::AngleAxis(velocity_angle, engine::math::kUp) * lob;
  return true;
}

void GrenadierBehavior::FindAndShootNearestEnemy() {
  EnemyHealth* target = FindNearestEnemy();
  nearestEnemy = target;
  if (!target) {
    isRotating = false;
    return;
  }
  // Set before the throw is known to be possible, so the troop turns toward an enemy out of reach
  // as well.
  isRotating = true;
  const engine::SceneObject* muzzle = firePoint ? firePoint.Get() : &gameObject();
  const engine::Vec3 start = muzzle->transform().Position();
  // Kept at full length, because GrenadierLaunchVelocity needs the real distances and not just the
  // direction.
  direction = target->transform().Position() + target_Offset - start;
  BulletPooling* pool = BulletPooling::instance();
  engine::SceneObject* grenade =
      pool ? pool->GetPooledBullet(EnumforPlayerBullet::Grenadier_Grenade) : nullptr;
  if (!grenade) return;
  grenade->transform().SetPositionAndRotation(start, engine::math::LookRotation(direction));
  if (!GrenadierLaunchVelocity(direction, velocity_rotated)) return;  // stays free in its pool
  // Trigger and sound wait until a grenade and a feasible throw exist, so an attempt that fails
  // shows and plays nothing.
  if (anim) anim->SetTrigger("isShooting");
  PlayPooledSound(throwGrenade_SFX, start, 0.6f);
  grenade->SetActive(true);
  if (auto* body = grenade->GetComponent<engine::Rigidbody>()) body->velocity = velocity_rotated;
}

// ---------------------------------------------------------------- explosive expert's rocket

void ExplosiveRocketCollision::OnStart() {
  stats = GeneralStats::instance();
}

void ExplosiveRocketCollision::OnContactEnter(const engine::Contact& contact) {
  const engine::SceneObject& other = contact.gameObject();
  // These contacts leave the rocket active; other ones set it off.
  if (other.CompareTag("PlayerRocket") || other.CompareTag("PlayerHelicopter")) return;
  const engine::Vec3 at = transform().Position();
  SpawnPooledEffect(EnumforPooling::explosive_Expert_Explode_Effect, at, transform().Rotation(), 2.0f);
  PlayPooledSound(rocket_Explosion_SFX, at, 0.5f);
  // Uses the same blast as the player's grenade, here with a radius of 5; without stats the damage
  // is 0 but effect and sound are still requested.
  DamageEnemiesAround(at, static_cast<float>(rocketRadius),
                      stats ? stats->explosive_Expert_BombDamage : 0.0f);
  gameObject().SetActive(false);
}
