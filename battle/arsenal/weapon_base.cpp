/*
 * Turns the screen centre into an aim point and fires pooled bullets, sounds and casings for the
 * guns. A shot first finds the point under the crosshair and then flies from the muzzle to it, so
 * muzzles set off to the side still hit the centre. A missing fire point, pool or pooled object
 * skips just that piece of the shot. The cycle helpers at the end keep no state: the caller owns
 * the index and passes it in.
 */
#include "battle/arsenal/weapon_base.h"

#include "battle/arsenal/general_stats.h"
#include "core/bullet_pooling.h"
#include "core/keyed_pools.h"
#include "core/pooled_spawn.h"
#include "engine/camera/camera.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

void WeaponBase::OnStart() {
  TakeInstances();
}

void WeaponBase::TakeInstances() {
  generalStats = GeneralStats::instance();
  audioSourcePooling = AudioSourcePooling::instance();
}

engine::Vec3 CentreAimPoint(const engine::Vec3& origin, std::uint32_t layerMask) {
  engine::Camera* camera = engine::Camera::Main();
  // Without a main camera the aim falls back to the world's forward axis, not the gun's own
  // facing.
  if (!camera) return origin + engine::math::kForward * 2000.0f;
  const engine::Ray ray = camera->ViewportPointToRay(engine::Vec3(0.5f, 0.5f, 0));
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(ray.origin, ray.direction, 2000.0f, layerMask, hit)) return hit.point;
  // On a miss the camera ray's direction is applied from `origin`, so the shot flies parallel to
  // the view ray instead of meeting it.
  return origin + ray.direction * 2000.0f;
}

engine::Vec3 WeaponBase::Aim() const {
  // The mask 72 is 64 + 8, the bits of layers 6 and 3.
  return CentreAimPoint(transform().Position(), static_cast<std::uint32_t>(layerMask));
}

void WeaponBase::FireBullet(const engine::SceneObject* firePoint, const engine::Vec3& aimPoint,
                            std::optional<float> scale, float speedFactor) const {
  if (!firePoint) return;
  const engine::Vec3 start = firePoint->transform().Position();
  const engine::Vec3 direction = engine::math::Normalized(aimPoint - start);
  BulletPooling* pool = BulletPooling::instance();
  engine::SceneObject* bullet =
      pool ? pool->GetPooledBullet(EnumforPlayerBullet::Player_Bullet_Normal) : nullptr;
  if (!bullet) return;
  // The pose is set before activation, so whatever runs on enable sees the muzzle and not the
  // place of the bullet's last use.
  bullet->transform().SetPositionAndRotation(start, engine::math::LookRotation(direction));
  bullet->SetActive(true);
  if (scale) bullet->transform().SetLocalScale(engine::Vec3(*scale));
  const float speed = generalStats ? generalStats->bulletSpeed : 280.0f;
  // The velocity is assigned, not added, so motion left from an earlier use is dropped. With the
  // fallback speed of 280, a `speedFactor` of 0.5 gives 140.
  if (auto* body = bullet->GetComponent<engine::Rigidbody>())
    body->velocity = direction * speed * speedFactor;
}

void WeaponBase::FireSound(const engine::AssetRef<engine::AudioClip>& clip, const engine::SceneObject* at,
                           std::optional<float> pitch) const {
  if (!at) return;
  PlayPooledSound(clip, at->transform().Position(), 0.15f, pitch);
}

void WeaponBase::EjectCasing(const engine::SceneObject* point) {
  if (!point) return;
  EffectPool* pool = EffectPool::instance();
  engine::SceneObject* casing = pool ? pool->GetEffectPool(EnumforPooling::MachineGunAmmoCasting) : nullptr;
  if (!casing) return;
  casing->SetParent(const_cast<engine::SceneObject*>(point), true);
  casing->transform().SetPositionAndRotation(point->transform().Position(), point->transform().Rotation());
  // Set after parenting, so the half size is relative to the scale of `point`.
  casing->transform().SetLocalScale(engine::Vec3(0.5f));
  casing->SetActive(true);
}

int NextUpward(int& index, std::size_t count) {
  if (count == 0) return -1;
  ++index;
  // With 3 points, 2 becomes 3 and wraps to 0; an index of -1 gives 0 on its first use.
  if (index < 0 || index >= static_cast<int>(count)) index = 0;
  return index;
}

int NextDownward(int& index, std::size_t count) {
  if (count == 0) return -1;
  --index;
  // With 3 points, 0 becomes -1 and wraps to 2. A stale 7 becomes 6 and also lands on 2, so the
  // result stays in range when the array has shrunk.
  if (index < 0 || index >= static_cast<int>(count)) index = static_cast<int>(count) - 1;
  return index;
}
