/*
 * Declares the guns as WeaponBase components, each overriding just the steps in which it differs.
 * The references and fire-point lists come in through Describe, while firing indices, turn angles
 * and speeds stay private as run-time state. Guns whose parts turn by steps hold a TurningParts
 * and drive it from Shoot and OnUpdate; those with free-spinning barrels hold a list of
 * GunRotation components instead.
 */
#pragma once
// The six main guns. They differ in how many bullets a shot sends and from which fire points, in
// bullet scale and speed, in sounds, muzzle particles and animation triggers, in the parts that turn
// on each shot and in the casings they eject.
#include <vector>

#include "battle/arsenal/gun_rotation.h"
#include "battle/arsenal/weapon_base.h"
#include "engine/animation/animator.h"
#include "engine/effects/effects.h"

// A gun whose parts turn a fixed step about their local z on each shot and ease toward it per frame.
class TurningParts {
 public:
  // Sets a new target without moving anything. The stored angle grows by stepDegrees in either
  // direction; negative only flips the sign of the target, so one gun should keep to one
  // direction.
  void Step(float stepDegrees, bool negative);
  // To be called every frame with the parts to move; null entries are skipped. All the parts share
  // one target, so they end at the same local rotation, with no turn about x or y.
  void Apply(const std::vector<engine::SceneObject*>& parts, float rotateSpeed) const;
  float Angle() const { return rotateAngle; }

 private:
  // Sum of all steps so far in degrees, before the sign is applied.
  float rotateAngle = 0;
  // Identity, with w first, until the first Step.
  engine::Quat targetRotation{1, 0, 0, 0};
  bool canRotate = false;  // set by the first shot, never cleared
};

// Sends one bullet from each fire point in turn, spaced in time by a routine, and turns one part
// by 120 degrees per shot.
class BurstGun : public WeaponBase {
 public:
  engine::Ref<engine::ParticleSystem> fire_Particle;
  engine::AssetRef<engine::AudioClip> burstGun_Fire_SFX;
  engine::Ref<engine::Animator> anim;
  // Order matters: the burst fires from the first entry to the last, and each bullet's sound is
  // played for its own point.
  std::vector<engine::Ref<engine::SceneObject>> firePoints;
  engine::Ref<engine::SceneObject> rotatePart;

  void OnUpdate() override;
  void StopRotateGun() override;
  void Shoot() override;
  void AmmoCastingEffect() override;

  template <class B>
  static void Describe(B& b) {
    // The base's fields are described first; without this call they would be left out of this
    // gun's description. The same holds in the other guns.
    WeaponBase::Describe(b);
    b.Field("fire_Particle", &BurstGun::fire_Particle)
        .Field("burstGun_Fire_SFX", &BurstGun::burstGun_Fire_SFX);
    b.Field("anim", &BurstGun::anim).Field("firePoints", &BurstGun::firePoints);
    b.Field("rotatePart", &BurstGun::rotatePart);
  }

 private:
  // Static, with the gun passed in explicitly. It reads the gun again after each wait, so the gun
  // has to outlive the burst.
  static engine::Routine Burst(BurstGun* self);
  TurningParts turning;
  // Easing rate per second for TurningParts::Apply, not an angle: higher values reach the target
  // sooner.
  float rotateSpeed = 10;
};

// Sends a single bullet per shot and moves through its fire points from one shot to the next. Its
// barrels spin for as long as the gun is held, independent of the shots.
class GaltingGun : public WeaponBase {
 public:
  engine::Ref<engine::ParticleSystem> fire_Particle;
  engine::AssetRef<engine::AudioClip> gatlingGunFire_SFX;
  engine::Ref<engine::Animator> anim;
  std::vector<engine::Ref<engine::SceneObject>> firePoint_GatlingGun;
  // Every barrel listed here is started and stopped together; empty entries are passed over.
  std::vector<engine::Ref<GunRotation>> gunRotation;

  void RotateGun() override;
  void StopRotateGun() override;
  void Shoot() override;
  void AmmoCastingEffect() override;

  template <class B>
  static void Describe(B& b) {
    WeaponBase::Describe(b);
    b.Field("fire_Particle", &GaltingGun::fire_Particle)
        .Field("gatlingGunFire_SFX", &GaltingGun::gatlingGunFire_SFX);
    b.Field("anim", &GaltingGun::anim).Field("firePoint_GatlingGun", &GaltingGun::firePoint_GatlingGun);
    b.Field("gunRotation", &GaltingGun::gunRotation);
  }

 private:
  // Place in firePoint_GatlingGun, kept between shots. Starting at 0 needs no OnStart, unlike the
  // guns that also walk a list downward.
  int firePointIndex = 0;
};

// Two barrels fire at once, one bullet each, and walk their fire points in opposite directions.
// The two bullets are not alike: the second is given a scale of its own, the first is not.
class DoubleGaltingGun : public WeaponBase {
 public:
  engine::Ref<engine::ParticleSystem> fire_Particle_1, fire_Particle_2;
  engine::AssetRef<engine::AudioClip> doubleGatlingFire_SFX;
  engine::Ref<engine::Animator> anim;
  std::vector<engine::Ref<engine::SceneObject>> firePointsGun1, firePointsGun2;
  std::vector<engine::Ref<GunRotation>> gunRotation;

  // Sets the start indices, which depend on the list lengths and so cannot be fixed in the member
  // initialisers.
  void OnStart() override;
  void RotateGun() override;
  void StopRotateGun() override;
  void Shoot() override;
  void AmmoCastingEffect() override;

  template <class B>
  static void Describe(B& b) {
    WeaponBase::Describe(b);
    b.Field("fire_Particle_1", &DoubleGaltingGun::fire_Particle_1)
        .Field("fire_Particle_2", &DoubleGaltingGun::fire_Particle_2);
    b.Field("doubleGatlingFire_SFX", &DoubleGaltingGun::doubleGatlingFire_SFX)
        .Field("anim", &DoubleGaltingGun::anim);
    b.Field("firePointsGun1", &DoubleGaltingGun::firePointsGun1)
        .Field("firePointsGun2", &DoubleGaltingGun::firePointsGun2);
    b.Field("gunRotation", &DoubleGaltingGun::gunRotation);
  }

 private:
  // The second value is replaced in OnStart by the last index of firePointsGun2.
  int firePointIndex_Gun1 = 0, firePointIndex_Gun2 = 0;
};

// Sends three bullets per shot, one from each list of fire points. It has no GunRotation barrels:
// its three parts turn by 120 degrees per shot, so they rest when firing stops.
class GoldenGatlingGun : public WeaponBase {
 public:
  engine::Ref<engine::ParticleSystem> fire_Particle_1, fire_Particle_2, fire_Particle_3;
  engine::AssetRef<engine::AudioClip> goldenGatlingFire_SFX;
  engine::Ref<engine::Animator> anim;
  std::vector<engine::Ref<engine::SceneObject>> firePointsGun1, firePointsGun2, firePointsGun3;
  engine::Ref<engine::SceneObject> rotatePart1, rotatePart2, rotatePart3;

  void OnStart() override;
  void OnUpdate() override;
  void StopRotateGun() override;
  void Shoot() override;
  void AmmoCastingEffect() override;

  template <class B>
  static void Describe(B& b) {
    WeaponBase::Describe(b);
    b.Field("fire_Particle_1", &GoldenGatlingGun::fire_Particle_1)
        .Field("fire_Particle_2", &GoldenGatlingGun::fire_Particle_2)
        .Field("fire_Particle_3", &GoldenGatlingGun::fire_Particle_3);
    b.Field("goldenGatlingFire_SFX", &GoldenGatlingGun::goldenGatlingFire_SFX)
        .Field("anim", &GoldenGatlingGun::anim);
    b.Field("firePointsGun1", &GoldenGatlingGun::firePointsGun1)
        .Field("firePointsGun2", &GoldenGatlingGun::firePointsGun2)
        .Field("firePointsGun3", &GoldenGatlingGun::firePointsGun3);
    b.Field("rotatePart1", &GoldenGatlingGun::rotatePart1)
        .Field("rotatePart2", &GoldenGatlingGun::rotatePart2)
        .Field("rotatePart3", &GoldenGatlingGun::rotatePart3);
  }

 private:
  // The second and third are moved to the ends of their lists in OnStart, before the first shot.
  int firePointIndex_Gun1 = 0, firePointIndex_Gun2 = 0, firePointIndex_Gun3 = 0;
  TurningParts turning;
  // Lower than BurstGun's 10, so the parts settle a little more slowly: at 1/60 s a frame covers
  // about 13% of the remaining turn.
  float rotateSpeed = 8;
};

// Fires one bullet per shot, from two barrels in turn. Nothing on it turns, and it does not
// override AmmoCastingEffect. The muzzles are not declared here, since firePoint1 and firePoint2
// come from the base.
class MiniCannon : public WeaponBase {
 public:
  engine::Ref<engine::ParticleSystem> fire_Particle_1, fire_Particle_2;
  engine::AssetRef<engine::AudioClip> miniCannonFire_SFX;
  engine::Ref<engine::Animator> anim;

  void StopRotateGun() override;
  void Shoot() override;

  template <class B>
  static void Describe(B& b) {
    WeaponBase::Describe(b);
    b.Field("fire_Particle_1", &MiniCannon::fire_Particle_1)
        .Field("fire_Particle_2", &MiniCannon::fire_Particle_2);
    b.Field("miniCannonFire_SFX", &MiniCannon::miniCannonFire_SFX).Field("anim", &MiniCannon::anim);
  }

 private:
  bool firePointPos = false;  // false: the next shot leaves from firePoint1
};

// Sends four pellets at the same moment from four separate muzzles toward one shared aim point,
// and turns two parts by 45 degrees per shot.
class ShotGun : public WeaponBase {
 public:
  engine::Ref<engine::ParticleSystem> fire_Particle_1, fire_Particle_2, fire_Particle_3, fire_Particle_4;
  engine::AssetRef<engine::AudioClip> shotGunFire_SFX;
  engine::Ref<engine::Animator> anim;
  // The distances between these muzzles give the spread; placed at one spot, the pellets would fly
  // along the same line.
  engine::Ref<engine::SceneObject> firePoint1_ShotGun, firePoint2_ShotGun, firePoint3_ShotGun,
      firePoint4_ShotGun;
  engine::Ref<engine::SceneObject> rotate_Part1, rotate_Part2;

  void OnUpdate() override;
  void StopRotateGun() override;
  void Shoot() override;
  void AmmoCastingEffect() override;

  template <class B>
  static void Describe(B& b) {
    WeaponBase::Describe(b);
    b.Field("fire_Particle_1", &ShotGun::fire_Particle_1)
        .Field("fire_Particle_2", &ShotGun::fire_Particle_2)
        .Field("fire_Particle_3", &ShotGun::fire_Particle_3)
        .Field("fire_Particle_4", &ShotGun::fire_Particle_4);
    b.Field("shotGunFire_SFX", &ShotGun::shotGunFire_SFX).Field("anim", &ShotGun::anim);
    b.Field("firePoint1_ShotGun", &ShotGun::firePoint1_ShotGun)
        .Field("firePoint2_ShotGun", &ShotGun::firePoint2_ShotGun)
        .Field("firePoint3_ShotGun", &ShotGun::firePoint3_ShotGun)
        .Field("firePoint4_ShotGun", &ShotGun::firePoint4_ShotGun);
    b.Field("rotate_Part1", &ShotGun::rotate_Part1).Field("rotate_Part2", &ShotGun::rotate_Part2);
  }

 private:
  // One instance serves both parts, so they stay in step.
  TurningParts turning;
  float rotateSpeed = 8;
};
