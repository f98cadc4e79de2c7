#pragma once
// The equipped special weapon as the player controller sees it: fired on every finger lift, it
// fires only when the charge bar is full. The kinds (rocket, grenade launcher, air strike) derive
// from it; the first one to wake is the instance, which the scene makes the equipped one.
#include "core/audio_source_pools.h"
#include "core/singleton.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

class GeneralStats;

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
  engine::Ref<GeneralStats> generalStats;
  engine::Ref<AudioSourcePooling> audioSourcePooling;

 private:
  engine::Vec3 targetPosition{0};
  int layerMask = 72;
};
