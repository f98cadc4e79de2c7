#include "battle/enemies/explosive_props.h"

#include "battle/arsenal/general_stats.h"
#include "battle/enemies/enemy_health.h"
#include "battle/enemies/enemy_support.h"
#include "core/pooled_spawn.h"
#include "engine/physics/physics.h"

namespace {

// Every enemy health on the objects of the colliders touching the sphere takes the damage, once per
// collider; colliders without a health on their own object (head boxes, scenery) are passed over.
void Blast(const engine::Vec3& centre, float radius, float damage) {
  engine::Physics::ForEachOverlap(centre, radius, [&](engine::Collider* collider) {
    if (auto* health = collider->gameObject().GetComponent<EnemyHealth>()) health->TakeDamage(damage);
  });
}

}  // namespace

// ---------------------------------------------------------------- ExplosiveProp

void ExplosiveProp::OnEnable() {
  if (auto* health = gameObject().GetComponent<EnemyHealth>())
    health->OnEnemyDead.Add(this, &ExplosiveProp::Explode);
  hasExploded = false;
}

void ExplosiveProp::Explode(EnemyHealth* health) {
  if (hasExploded) return;
  hasExploded = true;
  Detonate(health);
}

// ---------------------------------------------------------------- BombBehavior

void BombBehavior::Detonate(EnemyHealth* /*health*/) {
  const engine::Vec3 at = transform().Position();
  SpawnPooledEffect(EnumforPooling::EnemyBombExplode, at, std::nullopt, 3.0f);
  PlayPooledSound(grenade_Explosion_SFX, at, 0.1f);
  Blast(at, 4, 100);
}

// ---------------------------------------------------------------- OilBarrelBehavior

void OilBarrelBehavior::OnEnable() {
  generalStats = GeneralStats::instance();
  audioSourcePooling = AudioSourcePooling::instance();
  ExplosiveProp::OnEnable();
}

void OilBarrelBehavior::Detonate(EnemyHealth* health) {
  const engine::Vec3 at = transform().Position();
  SpawnPooledEffect(EnumforPooling::RocketExplode, at, std::nullopt, 7.0f);
  // Heard at the player, however far away the barrel is.
  PlayPooledSound(barrelExplode, enemy_support::PlayerPosition(), 0.3f);
  Blast(at, 20, generalStats->enemy_OilBarrel_Damage);
  if (health) health->OnEnemyDead.Remove(this, &ExplosiveProp::Explode);
}

OUTPOST_REGISTER_COMPONENT(BombBehavior);
OUTPOST_REGISTER_COMPONENT(OilBarrelBehavior);
