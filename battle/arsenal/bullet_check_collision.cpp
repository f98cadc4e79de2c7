/*
 * Finds projectile hits with a ray cast over each physics step instead of waiting for contacts, so
 * a fast projectile cannot skip over a thin target between two steps. The two projectile classes
 * share the ray and damage helpers, and each sorts a hit by the tag of the object struck into
 * damage, effect, sound and special weapon charge. A handled hit deactivates the projectile, and
 * OnEnable prepares it for its next life, so it must be placed before it is enabled. The trail
 * class at the end clears a trail at both ends of such a life.
 */
#include "battle/arsenal/bullet_check_collision.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "battle/arsenal/general_stats.h"
#include "battle/arsenal/time_scale_moment.h"
#include "battle/enemies/bonus.h"
#include "battle/enemies/enemy_health.h"
#include "battle/mission/game_manager.h"
#include "battle/player/player_controller.h"
#include "core/pooled_spawn.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"

OUTPOST_REGISTER_COMPONENT(BulletCheckCollision);
OUTPOST_REGISTER_COMPONENT(RifleManBulletCheck);
OUTPOST_REGISTER_COMPONENT(ResetBulletTrail);

namespace {

template <std::size_t N>
bool OneOf(const std::string& tag, const std::array<std::string_view, N>& tags) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

constexpr std::array<std::string_view, 4> kBodyTags = {"TroopEnemy", "DroneEnemyBullet", "ShieldEnemy",
                                                       "BombEnemy"};
// Unlike the list above this one leaves out DroneEnemyBullet, so a rifleman's projectile ignores
// that tag.
constexpr std::array<std::string_view, 3> kRifleBodyTags = {"TroopEnemy", "ShieldEnemy", "BombEnemy"};
constexpr std::array<std::string_view, 2> kBonusTags = {"Bonus_15", "Bonus_20"};
constexpr std::array<std::string_view, 3> kHeavyTags = {"TankEnemy", "DroneEnemy", "SuicideCarEnemy"};
// Rockets treat light and heavy enemies alike, so a new enemy tag belongs here as well as in a
// bullet list.
constexpr std::array<std::string_view, 6> kRocketTargetTags = {
    "TroopEnemy", "ShieldEnemy", "BombEnemy", "TankEnemy", "DroneEnemy", "SuicideCarEnemy"};

// The ray of one physics step, from the previous position to the current one.
bool StepRay(const engine::Vec3& from, const engine::Vec3& to, engine::RaycastHit& hit) {
  const engine::Vec3 d = to - from;
  const float length = engine::math::Length(d);
  // A projectile that has hardly moved gives no usable direction to normalise, so the step counts
  // as no hit.
  if (length <= 1e-5f) return false;
  // The ray is only as long as the step, so nothing still ahead of the projectile is struck early.
  return engine::Physics::Raycast(from, engine::math::Normalized(d), length, BulletCheckCollision::kLayerMask,
                                  hit);
}

void Damage(EnemyHealth* health, float amount) {
  // Null is accepted because callers pass on whatever the component lookup gave them, and a tagged
  // object need not carry EnemyHealth.
  if (health) health->TakeDamage(amount);
}

float GunDamage(const engine::Ref<GeneralStats>& stats) {
  return stats ? stats->currentgunDamage : 0.0f;
}

// The bonus counts its own hits (and adds its own charge).
void HitBonus(engine::SceneObject& bonus) {
  if (auto* b = bonus.GetComponent<Bonus>()) b->Hit();
}

}  // namespace

// --- BulletCheckCollision

void BulletCheckCollision::OnEnable() {
  // Each handler removes itself when raised, so a reused projectile keeps at most one of each.
  if (TimeScaleMoment* slow = TimeScaleMoment::instance();
      slow && !onEnemyHit.Has(slow, &TimeScaleMoment::StopTimeBegin))
    onEnemyHit.Add(slow, &TimeScaleMoment::StopTimeBegin);
  if (PlayerController* player = PlayerController::instance();
      player && !onEnemyHitByBullet.Has(player, &PlayerController::HitEffectImage))
    onEnemyHitByBullet.Add(player, &PlayerController::HitEffectImage);
  audioSourcePooling = AudioSourcePooling::instance();
  generalStats = GeneralStats::instance();
  // Without this the first ray of a reused projectile would start where its last life ended and
  // could hit whatever lies between.
  prePos = transform().Position();
  liveTime = 4;
  timer = 0;
  rocketRadious = 10;
}

void BulletCheckCollision::OnPhysicsStep() {
  engine::RaycastHit hit;
  // The ray must be cast before prePos moves on, or it would have no length.
  if (StepRay(prePos, transform().Position(), hit)) OnHit(hit);
  prePos = transform().Position();
  timer += engine::Time::DeltaTime();
  // With steps of 0.02 seconds, a projectile that hits nothing is put away after about 200 steps,
  // when the timer passes 4.
  if (timer > liveTime) SetActiveBullet();
}

void BulletCheckCollision::SetActiveBullet() {
  gameObject().SetActive(false);
  timer = 0;
}

void BulletCheckCollision::AddCharge(float amount) const {
  // Charge stops counting while the special weapon is ready, so hits made in that time are not
  // saved up.
  if (generalStats && !generalStats->isSpecialWeaponReady) generalStats->specialWeaponCounter += amount;
}

engine::Vec3 BulletCheckCollision::PlayerPosition() const {
  PlayerController* player = PlayerController::instance();
  // Sounds placed here are heard at the player however far away the hit was; without a player the
  // projectile's own position serves.
  return player ? player->transform().Position() : transform().Position();
}

void BulletCheckCollision::OnHit(const engine::RaycastHit& hit) {
  engine::SceneObject& other = hit.collider->gameObject();
  const std::string& tag = other.Tag();
  // The projectile's own tag chooses its role. With neither tag no branch below applies, and a
  // struck tag that no branch names also lets the projectile fly on.
  const bool bullet = gameObject().CompareTag("PlayerBullet");
  const bool rocket = gameObject().CompareTag("PlayerRocket");
  engine::Random& random = world().random();

  if (bullet && OneOf(tag, kBodyTags)) {
    onEnemyHitByBullet.Raise(this);
    Damage(other.GetComponent<EnemyHealth>(), GunDamage(generalStats));
    SetActiveBullet();
    SpawnPooledEffect(EnumforPooling::EnemyHit, hit.point, {}, 0.2f);
    PlayPooledSound(machineGunHitEnemy_SFX, transform().Position(), 0.4f, random.Range(0.9f, 1.2f));
    AddCharge(1);
  } else if (bullet && OneOf(tag, kBonusTags)) {
    HitBonus(other);
    SetActiveBullet();
    SpawnPooledEffect(EnumforPooling::BonusHit, hit.point, {}, 5.0f);
    PlayPooledSound(bonusHit_SFX, transform().Position(), 0.8f);
  } else if (bullet && OneOf(tag, kHeavyTags)) {
    onEnemyHitByBullet.Raise(this);
    Damage(other.GetComponent<EnemyHealth>(), GunDamage(generalStats));
    SetActiveBullet();
    SpawnPooledEffect(EnumforPooling::HeavyEnemyHit, hit.point, {}, 2.0f);
    PlayPooledSound(machineGunHitHeavyEnemy_SFX, PlayerPosition(), 0.45f, random.Range(0.8f, 1.3f));
    AddCharge(1);
  } else if (rocket && OneOf(tag, kRocketTargetTags)) {
    onEnemyHitByBullet.Raise(this);
    // Only a rocket that strikes an enemy raises this event, which TimeScaleMoment listens to; a
    // rocket that lands on the ground does not.
    onEnemyHit.Raise(this);
    // The struck enemy gets no separate direct damage: it is hurt by the blast like its
    // neighbours. Rocket hits add no charge here.
    RocketExplode();
    SetActiveBullet();
    SpawnPooledEffect(EnumforPooling::RocketExplode, other.transform().Position(), {}, 2.5f);
    PlayPooledSound(rocketHit_SFX, PlayerPosition(), 0.7f);
    PlayPooledSound(enemyScream_SFX, PlayerPosition(), 0.5f);
  } else if (bullet && tag == "Ground") {
    SetActiveBullet();
    SpawnPooledEffect(EnumforPooling::EnvironmentHit, hit.point, {}, {});
  } else if (rocket && tag == "Ground") {
    RocketExplode();
    SetActiveBullet();
    PlayPooledSound(rocketHit_SFX, PlayerPosition(), 0.7f);
    SpawnPooledEffect(EnumforPooling::RocketExplode, transform().Position(), {}, 4.0f);
  } else if (bullet && tag == "EnemyHead") {
    onEnemyHitByBullet.Raise(this);
    // Counts each head hit, including those that do not kill; the marker further down needs a
    // kill.
    if (GameManager* game = GameManager::instance()) game->totalHeadShot += 1;
    // The health is searched for up the hierarchy, since the head is its own tagged object.
    EnemyHealth* health = other.GetComponentInParent<EnemyHealth>();
    engine::Ref<EnemyHealth> healthRef = health;  // the hit may end that enemy's life
    // Twice the gun damage, so 20 where a body hit would take 10; the charge is doubled to 2 as
    // well.
    Damage(health, 2 * GunDamage(generalStats));
    SetActiveBullet();
    SpawnPooledEffect(EnumforPooling::EnemyHit, hit.point, {}, 0.2f);
    PlayPooledSound(headShot_SFX, transform().Position(), 0.2f);
    AddCharge(2);
    // If the Ref has become empty because the enemy is gone, no marker is shown.
    if (healthRef && healthRef->currentHp <= 0) {
      engine::Transform* where = hit.transform();
      ShowHeadShot(where ? where->Position() : hit.point);
    }
  } else if (bullet && tag == "Parachute") {
    onEnemyHitByBullet.Raise(this);
    other.SetActive(false);
    // The trooper is the parachute's direct parent. Without the drag it drops freely, and it loses
    // a fixed 30 health whatever the gun's damage is.
    if (engine::SceneObject* trooper = other.Parent()) {
      if (auto* body = trooper->GetComponent<engine::Rigidbody>()) {
        body->drag = 0;
        body->angularDrag = 0.1f;
      }
      Damage(trooper->GetComponent<EnemyHealth>(), 30);
    }
    SetActiveBullet();
    SpawnPooledEffect(EnumforPooling::EnemyHit, hit.point, {}, 0.2f);
    PlayPooledSound(headShot_SFX, transform().Position(), 0.2f);
    AddCharge(2);
  }
}

void BulletCheckCollision::RocketExplode() {
  const float damage = generalStats ? generalStats->currentRocketDamage : 0.0f;
  // The blast is centred on the rocket's position at the end of the step, not on the hit point.
  // Damage does not fall off: an enemy at the edge of the radius of 10 takes as much as one in the
  // middle. Only an EnemyHealth on the collider's own object is used.
  engine::Physics::ForEachOverlap(transform().Position(), rocketRadious, [&](engine::Collider* c) {
    if (c) Damage(c->gameObject().GetComponent<EnemyHealth>(), damage);
  });
}

void BulletCheckCollision::ShowHeadShot(const engine::Vec3& point) {
  engine::SceneObject* original = headShotTemplate.Get();
  if (!original) return;
  // Starts one unit above the point and without rotation, so the half turn below ends the same way
  // for each marker.
  engine::SceneObject* marker =
      world().Instantiate(*original, point + engine::Vec3(0, 1, 0), engine::math::Identity());
  engine::Tween::Rotate(marker, engine::Vec3(0, 180, 0), 1.5f).SetEase(engine::Ease::OutBounce);
}

// --- RifleManBulletCheck

void RifleManBulletCheck::OnEnable() {
  audioSourcePooling = AudioSourcePooling::instance();
  generalStats = GeneralStats::instance();
  prePos = transform().Position();
}

// The same ray step as the player's projectile, but without a timer: in this class only a handled
// hit deactivates it.
void RifleManBulletCheck::OnPhysicsStep() {
  engine::RaycastHit hit;
  if (StepRay(prePos, transform().Position(), hit)) OnHit(hit);
  prePos = transform().Position();
}

void RifleManBulletCheck::SetActiveBullet() {
  gameObject().SetActive(false);
}

// Body hits do the same gun damage as the player's, but no hit event is raised, head hits are not
// counted and parachutes are ignored.
void RifleManBulletCheck::OnHit(const engine::RaycastHit& hit) {
  engine::SceneObject& other = hit.collider->gameObject();
  const std::string& tag = other.Tag();
  if (OneOf(tag, kRifleBodyTags)) {
    Damage(other.GetComponent<EnemyHealth>(), GunDamage(generalStats));
    SetActiveBullet();
    SpawnPooledEffect(EnumforPooling::EnemyHit, hit.point, {}, 0.2f);
    PlayPooledSound(machineGunHitEnemy_SFX, transform().Position(), 1.0f);
  } else if (OneOf(tag, kBonusTags)) {
    HitBonus(other);
    SetActiveBullet();
    SpawnPooledEffect(EnumforPooling::BonusHit, hit.point, {}, {});
    PlayPooledSound(bonusHit_SFX, transform().Position(), std::nullopt);
  } else if (OneOf(tag, kHeavyTags)) {
    Damage(other.GetComponent<EnemyHealth>(), GunDamage(generalStats));
    SetActiveBullet();
    SpawnPooledEffect(EnumforPooling::HeavyEnemyHit, hit.point, {}, 2.0f);
    PlayerController* player = PlayerController::instance();
    PlayPooledSound(machineGunHitHeavyEnemy_SFX,
                    player ? player->transform().Position() : transform().Position(), 0.3f);
  } else if (tag == "Ground") {
    SetActiveBullet();
    SpawnPooledEffect(EnumforPooling::EnvironmentHit, hit.point, {}, {});
  } else if (tag == "EnemyHead") {
    Damage(other.GetComponentInParent<EnemyHealth>(), 2 * GunDamage(generalStats));
    SetActiveBullet();
    SpawnPooledEffect(EnumforPooling::EnemyHit, hit.point, {}, 0.2f);
    PlayPooledSound(headShot_SFX, transform().Position(), 0.5f);
    // A head hit is the only one here that adds charge, 1 where the player's own adds 2, again
    // only while the special weapon is not ready.
    if (generalStats && !generalStats->isSpecialWeaponReady) generalStats->specialWeaponCounter += 1;
  }
}

// --- ResetBulletTrail

void ResetBulletTrail::OnEnable() {
  // Clears points left from the last life, or the trail could draw a streak from the old place to
  // the new one.
  if (bulletTrail) bulletTrail->Clear();
}
void ResetBulletTrail::OnDisable() {
  if (bulletTrail) bulletTrail->Clear();
}
