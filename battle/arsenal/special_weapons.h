#pragma once
// The rocket (save id 0) and the grenade launcher (save id 1) with its grenade. Each weapon hooks
// the charge bar's colour reset to its own event while it is enabled.
#include "battle/arsenal/special_weapon_base.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"

class EnemyHealth;

class Rocket : public SpecialWeaponBase {
 public:
  engine::Event<Rocket*> onColorSliderChange;
  engine::AssetRef<engine::AudioClip> rocketFire_SFX;
  engine::Ref<engine::Animator> anim;

  void OnEnable() override;
  void OnDisable() override;
  void SpecialWeaponShoot() override;

  template <class B>
  static void Describe(B& b) {
    SpecialWeaponBase::Describe(b);
    b.Field("rocketFire_SFX", &Rocket::rocketFire_SFX).Field("anim", &Rocket::anim);
  }

 private:
  void Launch();

  engine::Vec3 startPos{0}, direction{0};
};

class GrenadeLauncher : public SpecialWeaponBase {
 public:
  engine::Event<GrenadeLauncher*> onColorSliderChange;
  engine::AssetRef<engine::AudioClip> grenade_Fire;
  engine::Ref<engine::SceneObject> cam;
  engine::Ref<engine::SceneObject> firePoint_Grenade;
  float throwForce = 0;
  float throwUpwardForce = 0;
  engine::Ref<engine::Animator> anim;

  void OnEnable() override;
  void OnDisable() override;
  void SpecialWeaponShoot() override;

  template <class B>
  static void Describe(B& b) {
    SpecialWeaponBase::Describe(b);
    b.Field("grenade_Fire", &GrenadeLauncher::grenade_Fire).Field("cam", &GrenadeLauncher::cam);
    b.Field("firePoint_Grenade", &GrenadeLauncher::firePoint_Grenade);
    b.Field("throwForce", &GrenadeLauncher::throwForce)
        .Field("throwUpwardForce", &GrenadeLauncher::throwUpwardForce);
    b.Field("anim", &GrenadeLauncher::anim);
  }

 private:
  static engine::Routine ThrowGrenadesWithDelay(GrenadeLauncher* self);
  void Throw();

  int totalThrow = 3;
  engine::Vec3 forceDirection{0}, forceToAdd{0};
};

class PlayerGrenadeBehavior : public engine::Component {
 public:
  int bombRadius = 5;
  engine::AssetRef<engine::AudioClip> grenade_Explosion_1_SFX, grenade_Explosion_2_SFX,
      grenade_Explosion_3_SFX;
  int index = 0;

  void OnStart() override;
  void OnContactEnter(const engine::Contact& contact) override;

  template <class B>
  static void Describe(B& b) {
    b.Field("bombRadius", &PlayerGrenadeBehavior::bombRadius);
    b.Field("grenade_Explosion_1_SFX", &PlayerGrenadeBehavior::grenade_Explosion_1_SFX);
    b.Field("grenade_Explosion_2_SFX", &PlayerGrenadeBehavior::grenade_Explosion_2_SFX);
    b.Field("grenade_Explosion_3_SFX", &PlayerGrenadeBehavior::grenade_Explosion_3_SFX);
  }

 private:
  engine::Ref<GeneralStats> stats;
};

// Every collider within `radius` of `centre` whose own object carries EnemyHealth takes `damage`,
// once per collider.
void DamageEnemiesAround(const engine::Vec3& centre, float radius, float damage);
// Asks the screen shaker for one shake, when there is one.
void ShakeScreen();
