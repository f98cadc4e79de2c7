#pragma once
// The air strike (special weapon, save id 2): the launcher throws a target marker; where it lands
// on the ground a plane comes, flies on past the target while bobbing and drops ten bombs. The
// bomb is shared with the enemy plane, whose bombs hurt the player; the player's own bombs hurt
// the enemies around them instead.
#include "battle/arsenal/special_weapon_base.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"

class AirStrikeBombBehavior;

class AirStrikeLauncher : public SpecialWeaponBase {
 public:
  engine::Event<AirStrikeLauncher*> onColorSliderChange;
  engine::AssetRef<engine::AudioClip> airStrike_Fire;
  engine::Ref<engine::SceneObject> cam;
  engine::Ref<engine::SceneObject> firePoint_AirStrike;
  float throwForce = 0;
  float throwUpwardForce = 0;
  engine::Ref<engine::Animator> anim;

  void OnEnable() override;
  void OnDisable() override;
  void SpecialWeaponShoot() override;
  // A marker landed: the plane comes.
  void CallPlane(AirStrikeBombBehavior* marker);

  template <class B>
  static void Describe(B& b) {
    SpecialWeaponBase::Describe(b);
    b.Field("airStrike_Fire", &AirStrikeLauncher::airStrike_Fire).Field("cam", &AirStrikeLauncher::cam);
    b.Field("firePoint_AirStrike", &AirStrikeLauncher::firePoint_AirStrike);
    b.Field("throwForce", &AirStrikeLauncher::throwForce)
        .Field("throwUpwardForce", &AirStrikeLauncher::throwUpwardForce);
    b.Field("anim", &AirStrikeLauncher::anim);
  }

 private:
  void ThrowInfoBomb();

  engine::Vec3 offSet_Plane{0};
  engine::Vec3 forceDirection{0}, forceToAdd{0};
};

// The target marker: its landing on the ground sets the target and calls the plane.
class AirStrikeBombBehavior : public engine::Component {
 public:
  static inline engine::Event<AirStrikeBombBehavior*> onGroundHit;

  void OnEnable() override;
  void OnContactEnter(const engine::Contact& contact) override;

 private:
  engine::Ref<GeneralStats> generalStats;
};

class AirStrikePlaneBehavior : public engine::Component {
 public:
  engine::AssetRef<engine::AudioClip> dropBomb_SFX;
  float amplitude = 5;
  float frequency = 1;
  engine::Vec3 rotateTarget1{0}, rotateTarget2{0};

  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;

  template <class B>
  static void Describe(B& b) {
    b.Field("dropBomb_SFX", &AirStrikePlaneBehavior::dropBomb_SFX);
    b.Field("amplitude", &AirStrikePlaneBehavior::amplitude)
        .Field("frequency", &AirStrikePlaneBehavior::frequency);
    b.Field("rotateTarget1", &AirStrikePlaneBehavior::rotateTarget1)
        .Field("rotateTarget2", &AirStrikePlaneBehavior::rotateTarget2);
  }

  static engine::Routine ThrowRocketWithDelay(AirStrikePlaneBehavior* self);
  void Throw();

 private:
  engine::Vec3 targetPos{0};
  engine::Ref<AudioSourcePooling> audioSourcePooling;
  float startY = 0;
  bool up = false;
  engine::Quat targetRotation{1, 0, 0, 0};
  engine::Vec3 offSet{0, 15, 150};
};

// The bomb both planes drop. Dropped by the enemy plane it hurts the player (20 per collider that
// carries PlayerHealth); dropped by the player's plane it hurts the enemies around it with the air
// strike's damage, and never the player.
class AirStrikeRocketBehavior : public engine::Component {
 public:
  int bombRadius = 5;
  engine::AssetRef<engine::AudioClip> rocket_Explosion_SFX;
  // Set by the player's plane for the one fall; cleared whenever the bomb goes back to its pool.
  bool droppedByPlayer = false;

  void OnStart() override;
  void OnDisable() override;
  void OnContactEnter(const engine::Contact& contact) override;

  template <class B>
  static void Describe(B& b) {
    b.Field("bombRadius", &AirStrikeRocketBehavior::bombRadius);
    b.Field("rocket_Explosion_SFX", &AirStrikeRocketBehavior::rocket_Explosion_SFX);
  }

 private:
  engine::Ref<GeneralStats> stats;
};
