/*
 * Drives a car at the player's position as read at enable and blows it up close to that point.
 * OnUpdate measures the distance to the fixed point, so a player who moves away does not put off
 * the blast; EnemyAttack then plays the effects, hurts the player and kills the car.
 */
#include "battle/enemies/suicide_car_enemy.h"

#include "battle/enemies/enemy_health.h"
#include "battle/enemies/enemy_support.h"
#include "battle/player/player_health.h"
#include "core/pooled_spawn.h"

namespace {
// The blast's own loudness: a pooled sound player would otherwise keep the volume of its last use.
constexpr float kCarExplodeVolume = 0.6f;
}  // namespace

void SuicideCarEnemy::OnEnable() {
  audioSourcePooling = AudioSourcePooling::instance();
  agent = gameObject().GetComponent<engine::NavAgent>();
  playerPos = enemy_support::PlayerPosition();
  agent->SetDestination(playerPos);
}

void SuicideCarEnemy::OnUpdate() {
  distanceToPlayer = engine::math::Distance(playerPos, transform().Position());
  if (distanceToPlayer <= 7) EnemyAttack(attackSpeed, bulletSpeed);
}

void SuicideCarEnemy::EnemyAttack(float /*attackSpeed*/, float /*bulletSpeed*/) {
  const engine::Vec3 at = transform().Position();
  const engine::Quat rotation = transform().Rotation();
  PlayPooledSound(carExplode_SFX, at, kCarExplodeVolume);
  SpawnPooledEffect(EnumforPooling::SuicideCarExplode, at, rotation, 6.0f);
  if (PlayerHealth* health = PlayerHealth::instance()) health->TakeDamage(suicideCarEnemyDamage);
  if (auto* health = gameObject().GetComponent<EnemyHealth>()) health->TakeDamage(1000);
  // Going inactive also stops OnUpdate, which would otherwise set off the blast again next frame,
  // still within 7 units.
  gameObject().SetActive(false);
}

OUTPOST_REGISTER_COMPONENT(SuicideCarEnemy);
