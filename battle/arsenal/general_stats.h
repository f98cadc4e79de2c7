#pragma once
// The play scene's table of battle numbers: damages of the equipped items from their data and the
// saved upgrade levels, the shot interval that fire-rate bonuses shorten, the projectile speeds,
// the special-weapon charge and a few fixed damages. Fresh with every play scene.
#include "core/singleton.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

class Bonus;
class SaveAndLoad;

class GeneralStats : public Singleton<GeneralStats> {
 public:
  // Wakes before the mission controller: the level it instantiates writes the special levels'
  // speeds, which the start values below would otherwise overwrite.
  static constexpr int kExecutionOrder = -500;

  engine::AnimationCurve curve;
  engine::Color color{1, 1, 1, 1};
  bool canAnimateText = false;
  engine::Ref<engine::Text> release_Txt;
  engine::Vec3 airStrike_TarGet_Pos{0};
  bool isSpecialWeaponReady = false;
  float specialWeaponCounter = 1;
  float specialWeaponMaxCount = 24;
  float rocketSpeed = 70;
  float bulletSpeed = 280;
  float currentgunDamage = 0;
  float currentGunFireRate = 0;  // seconds between two shots
  float currentRocketDamage = 0;
  float currentGrenadeDamage = 0;
  float currentAirStrikeDamage = 0;  // the player's own air-strike bombs
  float temp_GunFireRate = 0;
  float explosive_Expert_BombDamage = 0;
  float enemy_OilBarrel_Damage = 150;

  // Registered by look-up only (own wake handler).
  void OnWake() override;
  void OnDisable() override;

  // Handler of a fire-rate bonus's destruction: shortens the shot interval by the bonus's tag.
  void IncreaseFireRate(Bonus* action);

  // base × 1.02^(level − 1), in single precision.
  static float DamageAtLevel(float baseDamage, int level);

  // The release text's pulse; called by the charge bar at each full charge.
  void SpecialWeaponReleaseAnim();

  template <class B>
  static void Describe(B& b) {
    b.Field("curve", &GeneralStats::curve).Field("color", &GeneralStats::color);
    b.Field("release_Txt", &GeneralStats::release_Txt);
    b.Field("specialWeaponMaxCount", &GeneralStats::specialWeaponMaxCount);
    b.Field("explosive_Expert_BombDamage", &GeneralStats::explosive_Expert_BombDamage);
    b.Field("enemy_OilBarrel_Damage", &GeneralStats::enemy_OilBarrel_Damage);
  }

 private:
  void LoadPlayerData();

  engine::Ref<engine::RectTransform> textRectTransform;
  engine::Ref<SaveAndLoad> saveAndLoad;
  // The release text's look before its first pulse, restored before each new one.
  bool releaseLookTaken_ = false;
  engine::Vec3 releaseScale_{1};
  engine::Color releaseColor_{1, 1, 1, 1};
};
