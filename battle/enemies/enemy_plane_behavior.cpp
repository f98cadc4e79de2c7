/*
 * Flies the plane and drops its rockets as two independent tasks. OnUpdate moves it every frame,
 * while the routine started by OnEnable drops from wherever the plane is at that moment.
 */
#include "battle/enemies/enemy_plane_behavior.h"

#include "battle/enemies/enemy_support.h"
#include "core/bullet_pooling.h"
#include "core/pooled_spawn.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

void EnemyPlaneBehavior::OnEnable() {
  startPos = transform().Position();
  audioSourcePooling = AudioSourcePooling::instance();
  StartRoutine(DropBombs(this));
}

void EnemyPlaneBehavior::OnUpdate() {
  const float dt = engine::Time::DeltaTime();
  // The gain is 0.5 per second and survives the return to the start: from 10, the speed is 20
  // after 20 seconds.
  speed += dt * 0.5f;
  transform().SetPosition(transform().Position() - engine::Vec3(0, 0, 1) * speed * dt);
  if (transform().Position().z <= enemy_support::PlayerPosition().z - 10) transform().SetPosition(startPos);
}

engine::Routine EnemyPlaneBehavior::DropBombs(EnemyPlaneBehavior* self) {
  co_await engine::WaitGameSeconds(0.3f);
  // A skipped drop still uses up one of the hundred turns.
  for (int i = 0; i < 100; ++i) {
    self->Drop();
    co_await engine::WaitGameSeconds(1.5f);
  }
}

void EnemyPlaneBehavior::Drop() {
  const engine::Vec3 at = transform().Position();
  PlayPooledSound(dropBomb_SFX, at, 0.4f);
  // The rocket pool does not grow: with every rocket in flight this drop is skipped.
  BulletPooling* pool = BulletPooling::instance();
  if (engine::SceneObject* rocket =
          pool ? pool->GetPooledBullet(EnumforPlayerBullet::AirStrike_Rocket) : nullptr) {
    // Placed before it is activated, so that steps run on enable see the new position.
    rocket->transform().SetPosition(at);
    rocket->SetActive(true);
  }
}

OUTPOST_REGISTER_COMPONENT(EnemyPlaneBehavior);
