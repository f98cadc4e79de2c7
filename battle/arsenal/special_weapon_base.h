#pragma once
// The equipped special weapon as the player controller sees it: fired on every finger lift, it
// fires only when the charge bar is full. The kinds (rocket, grenade launcher, air strike) derive
// from it; the first one to wake is the instance, which the scene makes the equipped one.
#include "core/audio_source_pools.h"
#include "core/singleton.h"
#include "engine/animation/animator.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

class GeneralStats;
class SpecialWeaponSlider;

class SpecialWeaponBase : public Singleton<SpecialWeaponBase> {
 public:
  engine::Ref<engine::SceneObject> specialWeaponFirePoint;

  void OnStart() override;

  virtual void SpecialWeaponShoot() {}

  // The point under the screen centre on the aim layers (2000 units at most), else 2000 units
  // along the centre ray from this weapon.
  engine::Vec3 Aim();

  template <class B>
  static void Describe(B& b) {
    b.Field("specialWeaponFirePoint", &SpecialWeaponBase::specialWeaponFirePoint);
  }

 protected:
  // The common firing around each kind's launch: nothing unless the bar is full; then the
  // "isShooting" trigger, `raise` (the weapon's colour event), `launch`, and the charge spent,
  // also when the launch found nothing in its pools.
  template <class Raise, class Launch>
  void FireWhenReady(const engine::Ref<engine::Animator>& anim, Raise&& raise, Launch&& launch) {
    if (!IsReady()) return;
    if (engine::Animator* a = anim.Get()) a->SetTrigger("isShooting");
    raise();
    launch();
    SpendCharge();
  }
  bool IsReady();
  void SpendCharge();
  engine::Vec3 FirePointPosition() const;
  // The bar the colour events reach, taken when the weapon is enabled; none once it is gone.
  SpecialWeaponSlider* TakeSlider();

  // The throw that the grenade launcher and the air strike share: `thrown` is placed at
  // `firePoint` facing as `cam` does (this weapon's object stands in for either when unset),
  // enabled, and thrown with `force` along ThrowDirection within `range` plus `upwardForce` along
  // this weapon's up axis. Returns that direction and the impulse given.
  struct Thrown {
    engine::Vec3 direction, impulse;
  };
  Thrown ThrowFromView(engine::SceneObject& thrown, const engine::Ref<engine::SceneObject>& firePoint,
                       const engine::Ref<engine::SceneObject>& cam, float range, float force,
                       float upwardForce);

  engine::Ref<GeneralStats> generalStats;
  engine::Ref<AudioSourcePooling> audioSourcePooling;
  engine::Ref<SpecialWeaponSlider> slider_;

 private:
  engine::Vec3 targetPosition{0};
  int layerMask = 72;
};

// Unit direction from `from` to `to`; zero when they are 1e-5 or less apart.
engine::Vec3 DirectionTo(const engine::Vec3& from, const engine::Vec3& to);

// A thrown object's direction: `cameraForward`, unless a ray from `firePoint` along its own
// forward axis meets something on the default layers within `range`; then toward that point.
engine::Vec3 ThrowDirection(const engine::SceneObject& firePoint, const engine::Vec3& cameraForward,
                            float range);

// Throws `body`'s object: still, then `impulse` at once and a random spin (three whole numbers
// from -360 to 299) as a continuous torque.
void ThrowWithSpin(engine::SceneObject& thrown, const engine::Vec3& impulse);
