#pragma once
// Hit tests of the player's projectiles. They do not use physics contacts: each physics step a ray
// goes from where the projectile was at the previous step to where it is now, and the tag of what
// it meets, with the projectile's own tag, decides the outcome. Main-gun bullets ("PlayerBullet")
// and the special-weapon rocket ("PlayerRocket") carry BulletCheckCollision; the rifleman's bullets
// carry its simpler twin RifleManBulletCheck.
#include "core/audio_source_pools.h"
#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/effects/effects.h"
#include "engine/physics/physics.h"

class GeneralStats;
class EnemyHealth;

class BulletCheckCollision : public engine::Component {
 public:
  // Layers 3 and 6: the ground and the enemies' colliders.
  static constexpr std::uint32_t kLayerMask = 72;

  engine::Event<BulletCheckCollision*> onEnemyHit;          // rocket enemy hits only
  engine::Event<BulletCheckCollision*> onEnemyHitByBullet;  // every enemy hit
  engine::Ref<engine::SceneObject> headShotTemplate;
  engine::AssetRef<engine::AudioClip> rocketHit_SFX, enemyScream_SFX, machineGunHitEnemy_SFX,
      machineGunHitHeavyEnemy_SFX, bonusHit_SFX, headShot_SFX;

  void OnEnable() override;
  void OnPhysicsStep() override;

  void SetActiveBullet();
  // Every enemy health within `rocketRadious`, once per collider, takes the rocket's damage.
  void RocketExplode();
  void ShowHeadShot(const engine::Vec3& point);

  float Timer() const { return timer; }

  template <class B>
  static void Describe(B& b) {
    b.Field("headShotTemplate", &BulletCheckCollision::headShotTemplate);
    b.Field("rocketHit_SFX", &BulletCheckCollision::rocketHit_SFX)
        .Field("enemyScream_SFX", &BulletCheckCollision::enemyScream_SFX);
    b.Field("machineGunHitEnemy_SFX", &BulletCheckCollision::machineGunHitEnemy_SFX)
        .Field("machineGunHitHeavyEnemy_SFX", &BulletCheckCollision::machineGunHitHeavyEnemy_SFX);
    b.Field("bonusHit_SFX", &BulletCheckCollision::bonusHit_SFX)
        .Field("headShot_SFX", &BulletCheckCollision::headShot_SFX);
  }

 private:
  void OnHit(const engine::RaycastHit& hit);
  void AddCharge(float amount) const;
  engine::Vec3 PlayerPosition() const;

  engine::Vec3 prePos{0};
  float liveTime = 4;
  float timer = 0;
  float rocketRadious = 10;
  engine::Ref<AudioSourcePooling> audioSourcePooling;
  engine::Ref<GeneralStats> generalStats;
};

class RifleManBulletCheck : public engine::Component {
 public:
  engine::AssetRef<engine::AudioClip> machineGunHitEnemy_SFX, machineGunHitHeavyEnemy_SFX, bonusHit_SFX,
      headShot_SFX;

  void OnEnable() override;
  void OnPhysicsStep() override;
  void SetActiveBullet();

  template <class B>
  static void Describe(B& b) {
    b.Field("machineGunHitEnemy_SFX", &RifleManBulletCheck::machineGunHitEnemy_SFX)
        .Field("machineGunHitHeavyEnemy_SFX", &RifleManBulletCheck::machineGunHitHeavyEnemy_SFX);
    b.Field("bonusHit_SFX", &RifleManBulletCheck::bonusHit_SFX)
        .Field("headShot_SFX", &RifleManBulletCheck::headShot_SFX);
  }

 private:
  void OnHit(const engine::RaycastHit& hit);

  engine::Vec3 prePos{0};
  engine::Ref<AudioSourcePooling> audioSourcePooling;
  engine::Ref<GeneralStats> generalStats;
};

// Clears a projectile's trail each time it is enabled or disabled, so a reused one draws no
// streak from where it last flew.
class ResetBulletTrail : public engine::Component {
 public:
  engine::Ref<engine::TrailRenderer> bulletTrail;
  void OnEnable() override;
  void OnDisable() override;
  template <class B>
  static void Describe(B& b) {
    b.Field("bulletTrail", &ResetBulletTrail::bulletTrail);
  }
};
