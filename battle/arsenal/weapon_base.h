#pragma once
// The equipped main gun as the player controller sees it. Every gun is a child of the player's gun
// holder and only the equipped one is active, so the first gun to wake is the instance.
#include <optional>

#include "core/audio_source_pools.h"
#include "core/singleton.h"
#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

class GeneralStats;

class WeaponBase : public Singleton<WeaponBase> {
 public:
  engine::Ref<engine::SceneObject> firePoint1, firePoint2;
  engine::Ref<engine::SceneObject> ammoCastingPoint1, ammoCastingPoint2;

  void OnStart() override;

  virtual void RotateGun() {}
  virtual void StopRotateGun() {}
  virtual void StopShoot() {}
  virtual void Shoot() {}
  virtual void AmmoCastingEffect() {}

  // The point under the screen centre: what a ray from the main camera meets within 2000 units on
  // the aim layers, else 2000 units along that ray from the gun.
  engine::Vec3 Aim() const;

  template <class B>
  static void Describe(B& b) {
    b.Field("firePoint1", &WeaponBase::firePoint1).Field("firePoint2", &WeaponBase::firePoint2);
    b.Field("ammoCastingPoint1", &WeaponBase::ammoCastingPoint1)
        .Field("ammoCastingPoint2", &WeaponBase::ammoCastingPoint2);
  }

 protected:
  // Takes the statistics and the sound pool; the guns with their own start step call it too.
  void TakeInstances();
  // One pooled bullet from `firePoint` toward `aimPoint` at `bulletSpeed` × `speedFactor`; the
  // scale is set only when given (otherwise the bullet keeps that of its last use).
  void FireBullet(const engine::SceneObject* firePoint, const engine::Vec3& aimPoint,
                  std::optional<float> scale, float speedFactor) const;
  void FireBullet(const engine::SceneObject* firePoint, std::optional<float> scale, float speedFactor) const {
    FireBullet(firePoint, Aim(), scale, speedFactor);
  }
  // The gun's firing clip as a pooled sound at `at`, volume 0.15.
  void FireSound(const engine::AssetRef<engine::AudioClip>& clip, const engine::SceneObject* at,
                 std::optional<float> pitch = std::nullopt) const;
  // One spent casing at `point` (skipped when the point is unset or the pool has none).
  static void EjectCasing(const engine::SceneObject* point);

  engine::Ref<GeneralStats> generalStats;
  engine::Ref<AudioSourcePooling> audioSourcePooling;

 private:
  int layerMask = 72;
};

// What lies under the screen centre: the first hit of the main camera's centre ray within 2000
// units on the aim layers (3 and 6), else the point 2000 units along that ray from `origin`.
engine::Vec3 CentreAimPoint(const engine::Vec3& origin, std::uint32_t layerMask);

// Fire-point cycles: upward adds one before use and wraps to 0 after the last point; downward
// subtracts one and wraps to the last below 0. Both return -1 for an empty array.
int NextUpward(int& index, std::size_t count);
int NextDownward(int& index, std::size_t count);
