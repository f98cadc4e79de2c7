#pragma once
// The assisting troop beside the player: it follows the player to a gather point (or stands at a
// fixed post on the special missions) and on its own rhythm shoots the nearest damageable object
// of the scene. Kinds by save id: 0 rifleman, 1 explosive expert, 2 grenadier.
// `TroopAssistPosition` shows only the equipped one; `ExplosiveRocketCollision` is the explosive
// expert's rocket.
#include <vector>

#include "core/audio_source_pools.h"
#include "core/pool_kinds.h"
#include "core/singleton.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/navigation/navigation.h"

class EnemyHealth;
class GeneralStats;
class PlayerController;

class TroopAssistBase : public Singleton<TroopAssistBase> {
 public:
  // After the mission controller has loaded the level index and the level has placed the player.
  static constexpr int kExecutionOrder = 200;

  void OnWake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  // Static troops stand at their post and do nothing in their frames.
  bool IsStatic() const;
  // The nearest active object carrying EnemyHealth, measured from the troop; none when there is none.
  EnemyHealth* FindNearestEnemy() const;

 protected:
  // How long the troop waits before each shot.
  virtual float ShotPeriod() const { return shootingInterval; }
  virtual bool StaticOnProtectedTankMission() const { return false; }
  virtual void FindAndShootNearestEnemy() = 0;
  virtual engine::Animator* Anim() const = 0;

  float shootingInterval = 3;
  float bulletSpeed = 80;
  engine::Ref<PlayerController> player;
  bool isRotating = false;
  float distanceToPlayer = 0;
  engine::Vec3 offSet_Pos{-5, 0, 5};
  engine::Vec3 offSet_Pos_AirMission{2.8f, 0, 2};
  engine::Vec3 target_Offset{0, 1.5f, 0};
  bool isAirMission = false;
  bool isProtectedTankMisison = false;
  engine::Ref<AudioSourcePooling> audioSourcePooling;
  engine::Ref<engine::NavAgent> agent;
  // Weak: a target destroyed with its level reads as none and the turning stops.
  engine::Ref<EnemyHealth> nearestEnemy;

 private:
  static engine::Routine ShootRoutine(TroopAssistBase* self);
  engine::Vec3 PlayerPosition() const;
  mutable std::vector<EnemyHealth*> candidates_;  // reused by FindNearestEnemy
};

// The rifleman and the explosive expert shoot straight: trigger and sound at every shot with a
// target, then a pooled projectile along the line to the aim point.
class StraightShooterTroop : public TroopAssistBase {
 public:
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::SceneObject> firePoint;
  engine::AssetRef<engine::AudioClip> shoot_SFX;

 protected:
  struct Shot {
    float volume;
    engine::Vec3 aimOffset;
    EnumforPlayerBullet::ObjectList kind;
    float speed;
  };
  void ShootStraight(const Shot& shot);
  engine::Animator* Anim() const override { return anim.Get(); }
  engine::Vec3 direction{0};
};

class RifleManBehavior : public StraightShooterTroop {
 public:
  template <class B>
  static void Describe(B& b) {
    b.Field("anim", &RifleManBehavior::anim).Field("firePoint", &RifleManBehavior::firePoint);
    b.Field("shoot_SFX", &RifleManBehavior::shoot_SFX);
  }

 protected:
  bool StaticOnProtectedTankMission() const override { return true; }
  void FindAndShootNearestEnemy() override;
};

class ExplosiveExpertBehavior : public StraightShooterTroop {
 public:
  template <class B>
  static void Describe(B& b) {
    b.Field("anim", &ExplosiveExpertBehavior::anim).Field("firePoint", &ExplosiveExpertBehavior::firePoint);
    b.Field("shoot_SFX", &ExplosiveExpertBehavior::shoot_SFX);
  }

 protected:
  float ShotPeriod() const override { return 2 * shootingInterval; }
  void FindAndShootNearestEnemy() override;
};

// The grenadier's lob toward an aim point `d` away from its fire point (single precision): the
// steeper of the two ballistic solutions at launch speed 50, with the horizontal part scaled five
// times. False (and `velocity` untouched) when the throw is not feasible: no real solution, more
// than 40 units away, or no horizontal distance to aim along.
bool GrenadierLaunchVelocity(const engine::Vec3& d, engine::Vec3& velocity);

class GrenadierBehavior : public TroopAssistBase {
 public:
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::SceneObject> firePoint;
  engine::AssetRef<engine::AudioClip> throwGrenade_SFX;

  template <class B>
  static void Describe(B& b) {
    b.Field("anim", &GrenadierBehavior::anim).Field("firePoint", &GrenadierBehavior::firePoint);
    b.Field("throwGrenade_SFX", &GrenadierBehavior::throwGrenade_SFX);
  }

 protected:
  void FindAndShootNearestEnemy() override;
  engine::Animator* Anim() const override { return anim.Get(); }

 private:
  engine::Vec3 direction{0};
  engine::Vec3 velocity_rotated{0};
};

class TroopAssistPosition : public engine::Component {
 public:
  static constexpr int kExecutionOrder = 200;

  engine::Ref<engine::SceneObject> troop_Holder;

  void OnWake() override;

  template <class B>
  static void Describe(B& b) {
    b.Field("troop_Holder", &TroopAssistPosition::troop_Holder);
  }

 private:
  int currentTroop_Index = 0;
};

class ExplosiveRocketCollision : public engine::Component {
 public:
  engine::AssetRef<engine::AudioClip> rocket_Explosion_SFX;

  void OnStart() override;
  void OnContactEnter(const engine::Contact& contact) override;

  template <class B>
  static void Describe(B& b) {
    b.Field("rocket_Explosion_SFX", &ExplosiveRocketCollision::rocket_Explosion_SFX);
  }

 private:
  int rocketRadius = 5;
  engine::Ref<GeneralStats> stats;
};
