/*
 * Supplies what the special weapons share: the charge check, the aim point, the fire point and the
 * throw. A shot is gated by isSpecialWeaponReady in GeneralStats, which the charge bar sets and
 * SpendCharge clears, so the order is check, launch, spend. A throw starts in ThrowFromView, which
 * places and enables the object, takes its aim from ThrowDirection and hands the push to
 * ThrowWithSpin.
 */
#include "battle/arsenal/special_weapon_base.h"

#include "battle/arsenal/general_stats.h"
#include "battle/arsenal/special_weapon_slider.h"
#include "battle/arsenal/weapon_base.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

OUTPOST_REGISTER_COMPONENT(SpecialWeaponBase);

void SpecialWeaponBase::OnStart() {
  generalStats = GeneralStats::instance();
  audioSourcePooling = AudioSourcePooling::instance();
}

engine::Vec3 SpecialWeaponBase::Aim() {
  // 72 is 8 + 64, so the mask has bits 3 and 6 set.
  layerMask = 72;
  targetPosition = CentreAimPoint(transform().Position(), static_cast<std::uint32_t>(layerMask));
  return targetPosition;
}

bool SpecialWeaponBase::IsReady() {
  // A shot can come before OnStart has filled the reference, so it is looked up again here;
  // without stats the weapon counts as not ready.
  if (!generalStats) generalStats = GeneralStats::instance();
  return generalStats && generalStats->isSpecialWeaponReady;
}

void SpecialWeaponBase::SpendCharge() {
  if (GeneralStats* stats = generalStats.Get()) {
    // Flag and counter must change together: with the counter left at 24, the bar's next update
    // would set the flag again.
    stats->isSpecialWeaponReady = false;
    stats->specialWeaponCounter = 1;
  }
}

engine::Vec3 SpecialWeaponBase::FirePointPosition() const {
  return specialWeaponFirePoint ? specialWeaponFirePoint->transform().Position() : transform().Position();
}

SpecialWeaponSlider* SpecialWeaponBase::TakeSlider() {
  slider_ = SpecialWeaponSlider::instance();
  return slider_.Get();
}

SpecialWeaponBase::Thrown SpecialWeaponBase::ThrowFromView(engine::SceneObject& thrown,
                                                           const engine::Ref<engine::SceneObject>& firePoint,
                                                           const engine::Ref<engine::SceneObject>& cam,
                                                           float range, float force, float upwardForce) {
  const engine::SceneObject* from = firePoint ? firePoint.Get() : &gameObject();
  const engine::SceneObject* view = cam ? cam.Get() : &gameObject();
  thrown.transform().SetPositionAndRotation(from->transform().Position(), view->transform().Rotation());
  thrown.SetActive(true);
  Thrown t;
  t.direction = ThrowDirection(*from, view->transform().Forward(), range);
  // With direction (0,0,1), force 20, upwardForce 5 and an upright weapon, the impulse is
  // (0,5,20).
  t.impulse = t.direction * force + transform().Up() * upwardForce;
  ThrowWithSpin(thrown, t.impulse);
  return t;
}

engine::Vec3 DirectionTo(const engine::Vec3& from, const engine::Vec3& to) {
  return engine::math::Normalized(to - from);
}

engine::Vec3 ThrowDirection(const engine::SceneObject& firePoint, const engine::Vec3& cameraForward,
                            float range) {
  const engine::Vec3 origin = firePoint.transform().Position();
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(origin, firePoint.transform().Forward(), range, engine::kDefaultRaycastLayers,
                               hit))
    return DirectionTo(origin, hit.point);
  return cameraForward;
}

void ThrowWithSpin(engine::SceneObject& thrown, const engine::Vec3& impulse) {
  engine::Random& random = thrown.world().random();
  // Separate statements fix the order of the draws; as constructor arguments their order would be
  // unspecified.
  const float x = static_cast<float>(random.RangeInclusive(-360, 299));
  const float y = static_cast<float>(random.RangeInclusive(-360, 299));
  const float z = static_cast<float>(random.RangeInclusive(-360, 299));
  auto* body = thrown.GetComponent<engine::Rigidbody>();
  if (!body) return;
  // A pooled body can still carry the motion of its last use, and the impulse would add to it.
  body->velocity = engine::Vec3(0);
  body->angularVelocity = engine::Vec3(0);
  body->AddForce(impulse, engine::ForceMode::Impulse);
  body->AddTorque(engine::Vec3(x, y, z), engine::ForceMode::Force);
}
