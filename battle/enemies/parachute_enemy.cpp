/*
 * Takes a trooper through falling, landing, walking and shooting, in that order. onAir and
 * beenToAttackPoint mark the stage: ground contact starts the Land routine, which provides a
 * navigation agent and clears onAir, and only then does OnUpdate call EnemyMovement; arrival or a
 * timeout opens the shooting stage. The canopy's own component passes a player bullet's hit on to
 * CanopyShot, which leads to damage through the enemy health. playerPos is read once per enable,
 * so both the walk and the aim refer to that spot.
 */
#include "battle/enemies/parachute_enemy.h"

#include "battle/enemies/enemy_support.h"
#include "core/keyed_pools.h"
#include "core/pooled_spawn.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

// ---------------------------------------------------------------- ParachuteEnemy

void ParachuteEnemy::OnWake() {
  EnemyBase::OnWake();
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) {
    // Read at wake, before a landing or a shot canopy overwrites the body's values; reading them
    // at enable would pick up the 0 left by an earlier life.
    fallDrag = body->drag;
    fallAngularDrag = body->angularDrag;
  }
}

void ParachuteEnemy::OnEnable() {
  StartLife();
  TakeReferences();

  // A fresh fall: canopy out, the body falling freely with its template drag, no agent (one still
  // there from a life that ended in this same frame is switched off).
  onAir = true;
  timer2 = 0;
  // OnContactEnter ignores the ground while this handle is running, so a new fall must start with
  // an empty one.
  landing.Reset();
  if (engine::SceneObject* canopy = parachute.Get()) canopy->SetActive(true);
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) {
    body->isKinematic = false;
    body->drag = fallDrag;
    body->angularDrag = fallAngularDrag;
  }
  if (engine::NavAgent* a = agent.Get()) a->SetEnabled(false);

  playerPos = enemy_support::PlayerPosition();
  engine::Random& random = world().random();
  const int x = random.RangeInclusive(-10, 9);
  const int z = random.RangeInclusive(15, 24);
  // The offset runs along the world axes, not the player's facing: with the player at (100, 0,
  // 50), x = -10 and z = 15 give gatheringPoint2 = (90, 0, 65).
  gatheringPoint = engine::Vec3(x, 0, z);
  gatheringPoint2 = playerPos + gatheringPoint;
  rotateSpeed = 2;
  bulletSpeed = 5800;
  attackSpeed = 2;
  // Slow animation for the fall only; OnContactEnter sets it back to 1.
  if (engine::Animator* a = anim.Get()) a->speed = 0.3f;
}

void ParachuteEnemy::OnDisable() {
  TrooperBase::OnDisable();
  if (engine::NavAgent* a = gameObject().GetComponent<engine::NavAgent>()) world().Destroy(a);
}

void ParachuteEnemy::OnUpdate() {
  if (!isAlive) return;
  timer2 += engine::Time::DeltaTime();
  distanceToGatheringPoint = engine::math::Distance(transform().Position(), gatheringPoint2);
  RotateTowardsPlayer(engine::math::Normalized(playerPos - firePoint->transform().Position()));

  if (!beenToAttackPoint && !onAir) {
    EnemyMovement();
  } else if (beenToAttackPoint && canAttack) {
    EnemyAttack(attackSpeed, bulletSpeed);
    WaitForShoot(attackSpeed);
  }
  StunStep(0.1f);
}

void ParachuteEnemy::EnemyMovement() {
  isRunning = true;
  // timer2 has run since the enable, fall included: after 6 seconds in the air, 9 are left for the
  // walk before the trooper stops wherever it is.
  if (distanceToGatheringPoint <= 3 || timer2 >= 15) {
    StopAtAttackPoint(1);
    timer2 = 0;
  }
}

void ParachuteEnemy::EnemyAttack(float /*attackSpeed*/, float shotSpeed) {
  if (!isAlive) return;
  const engine::Transform& muzzle = firePoint->transform();
  enemy_support::SetTrigger(anim.Get(), "isShooting");
  PlayPooledSound(troopFire_SFX, muzzle.Position(), 0.2f);
  const engine::Quat muzzleRotation = muzzle.Rotation();
  SpawnPooledEffect(EnumforPooling::EnemyBulletFire, muzzle.Position(), muzzleRotation);

  EnemyBulletPool* pool = EnemyBulletPool::instance();
  // With no pool or no bullet, the sound and flash have still played and canAttack is still
  // cleared below, so the rhythm goes on.
  if (engine::SceneObject* bullet =
          pool ? pool->GetEnemyBulletPool(EnumForEnemyBullet::TroopEnemyBullet) : nullptr) {
    bullet->transform().SetPosition(muzzle.Position());
    bullet->SetActive(true);
    direction = engine::math::Normalized(playerPos - muzzle.Position());
    if (auto* body = bullet->GetComponent<engine::Rigidbody>())
      body->velocity = enemy_support::ShotVelocity(direction, shotSpeed);
  }
  canAttack = false;
}

void ParachuteEnemy::OnContactEnter(const engine::Contact& contact) {
  // One landing per fall: the running routine covers the time before Land clears onAir, and the
  // cleared onAir covers every later contact.
  if (!contact.gameObject().CompareTag("Ground") || landing.Running() || !onAir) return;
  if (engine::Animator* a = anim.Get()) a->speed = 1;
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) {
    // From here the agent moves the trooper; a kinematic body is not pushed by gravity or forces
    // against it.
    body->isKinematic = true;
    body->drag = 0;
    body->angularDrag = 0.05f;
  }
  if (engine::SceneObject* canopy = parachute.Get()) canopy->SetActive(false);
  landing = StartRoutine(Land(this));
}

engine::Routine ParachuteEnemy::Land(ParachuteEnemy* self) {
  co_await engine::EndOfFrame();
  engine::NavAgent* a = self->gameObject().GetComponent<engine::NavAgent>();
  if (!a) a = self->gameObject().AddComponent<engine::NavAgent>();
  a->SetEnabled(true);
  self->agent = a;
  // The walk's settings are set again every frame while the agent is on; arriving switches it off.
  while (a->IsActiveAndEnabled()) {
    a->speed = static_cast<float>(self->world().random().RangeInclusive(5, 5));
    a->angularSpeed = 120;
    a->acceleration = 100;
    a->SetDestination(self->gatheringPoint2);
    self->onAir = false;
    co_await engine::NextFrame();
  }
}

void ParachuteEnemy::CanopyShot() {
  // onAir stays set, so touching the ground within the next second can still start Land.
  if (engine::SceneObject* canopy = parachute.Get()) canopy->SetActive(false);
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) {
    body->drag = 0;
    body->angularDrag = 0.1f;
  }
  // Counted on the trooper, not the hidden canopy: the routine ends with this life.
  StartRoutine(DelayedCanopyKill(this));
}

engine::Routine ParachuteEnemy::DelayedCanopyKill(ParachuteEnemy* self) {
  co_await engine::WaitGameSeconds(1);
  if (EnemyHealth* health = self->enemyHealth.Get()) health->TakeDamage(1000);
}

// ---------------------------------------------------------------- ParachuteBaloBehavior

void ParachuteBaloBehavior::OnContactEnter(const engine::Contact& contact) {
  Touch(contact.gameObject());
}

void ParachuteBaloBehavior::OnTriggerEnter(engine::Collider& other) {
  Touch(other.gameObject());
}

// Shared by solid contacts and triggers, so the canopy reacts the same way whichever kind of
// collider is set up.
void ParachuteBaloBehavior::Touch(engine::SceneObject& other) {
  if (other.CompareTag("PlayerBullet")) {
    // A linked trooper hides the canopy itself in CanopyShot; without that component the canopy
    // only switches itself off.
    if (auto* trooper = parachute_Enemy->GetComponent<ParachuteEnemy>())
      trooper->CanopyShot();
    else
      gameObject().SetActive(false);
  } else if (other.CompareTag("Ground")) {
    gameObject().SetActive(false);
  }
}

OUTPOST_REGISTER_COMPONENT(ParachuteEnemy);
OUTPOST_REGISTER_COMPONENT(ParachuteBaloBehavior);
