#pragma once
// The player's firing position: reads the first touch to aim, fire the main gun and release the
// special weapon, walks between stages, and switches the cameras, the cross-hair and the scope.
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/navigation/navigation.h"
#include "engine/ui/graphic.h"

class GeneralStats;
class WeaponBase;
class BulletCheckCollision;

class PlayerController : public Singleton<PlayerController> {
 public:
  // Editor-set references.
  engine::Ref<engine::AudioSource> audio_Run;
  engine::Ref<engine::Image> crossHair_HitEffect;
  engine::Ref<engine::SceneObject> crossHair_Edge;
  std::vector<engine::Vec3> stage_Pos;
  engine::Ref<engine::Text> fireRateText;
  engine::Ref<engine::SceneObject> gun_Holder;
  engine::Ref<engine::Animator> playerAnim;
  engine::Ref<engine::Animator> gunAnim;
  engine::Ref<engine::SceneObject> mainCamera, virtualCam1, missionComplete_Cam, missionFailed_Cam,
      helicopter_Cam, scopeZoom_Cam, scope_Image;

  // Aim: centres and widenings of the yaw and pitch ranges, and the current aim, in degrees.
  float x = 0, y = 0, offSetX = 0, offSetY = 0;
  float yaw = 0, pitch = 0;
  bool canZoom = false;

  int currentStage = 0;
  float sensitivity = 0.1f;  // degrees per pixel of drag
  float fadeDuration = 1;

  void OnStart() override;
  void OnUpdate() override;

  void MoveToNextStage();
  void MissionCompleteCamera();
  void MissionFailedCamera();
  void HelicopterCamera();
  // Handler of a player projectile's enemy-hit event: shows the hit marker once.
  void HitEffectImage(BulletCheckCollision* projectile);

  // For the cameras, the autopilot and tests.
  bool IsWalking() const { return canMove; }
  bool CanShoot() const { return canShootWhileMoving; }
  float Timer() const { return timer; }
  int CurrentGunIndex() const { return currentGun_Index; }
  float YawMin() const { return x - offSetX - 50; }
  float YawMax() const { return x + offSetX + 50; }
  float PitchMin() const { return y - offSetY - 40; }
  float PitchMax() const { return y + offSetY + 25; }

  template <class B>
  static void Describe(B& b) {
    b.Field("audio_Run", &PlayerController::audio_Run)
        .Field("crossHair_HitEffect", &PlayerController::crossHair_HitEffect);
    b.Field("crossHair_Edge", &PlayerController::crossHair_Edge)
        .Field("stage_Pos", &PlayerController::stage_Pos);
    b.Field("fireRateText", &PlayerController::fireRateText)
        .Field("gun_Holder", &PlayerController::gun_Holder);
    b.Field("playerAnim", &PlayerController::playerAnim).Field("gunAnim", &PlayerController::gunAnim);
    b.Field("mainCamera", &PlayerController::mainCamera).Field("virtualCam1", &PlayerController::virtualCam1);
    b.Field("missionComplete_Cam", &PlayerController::missionComplete_Cam)
        .Field("missionFailed_Cam", &PlayerController::missionFailed_Cam);
    b.Field("helicopter_Cam", &PlayerController::helicopter_Cam)
        .Field("scopeZoom_Cam", &PlayerController::scopeZoom_Cam)
        .Field("scope_Image", &PlayerController::scope_Image);
    b.Field("x", &PlayerController::x).Field("y", &PlayerController::y);
    b.Field("offSetX", &PlayerController::offSetX).Field("offSetY", &PlayerController::offSetY);
    b.Field("yaw", &PlayerController::yaw).Field("pitch", &PlayerController::pitch);
    b.Field("canZoom", &PlayerController::canZoom).Field("sensitivity", &PlayerController::sensitivity);
    b.Field("fadeDuration", &PlayerController::fadeDuration);
  }

 private:
  void SelectAllWeapon();
  void Walk();
  void Arrive();
  void ScopeZoomCamera(bool value);
  void OnLift();
  WeaponBase* Gun();
  static engine::Routine SetUpCameras(PlayerController* self);
  static engine::Routine AnimateCrossHair(PlayerController* self);

  int currentGun_Index = 0;
  float timer = 100;
  engine::Vec2 previousTouchPosition{0}, touchPosition{0}, delta{0};
  bool canMove = false;
  bool beenToStage2 = false;
  float distanceToStage = 0;
  bool canShootWhileMoving = true;
  float fireRateDisplace = 0;
  // The fire rate last written into the text, and that text: it is formatted again only when
  // either changed.
  float shownFireRate_ = 0;
  std::string shownFireRateText_;
  engine::Ref<engine::SceneObject> smokeEffect;
  engine::Ref<GeneralStats> generalStats;
  engine::Ref<WeaponBase> weaponBase;
  engine::Ref<engine::NavAgent> agent;
  bool warnedNoGun_ = false, warnedNoSpecial_ = false, warnedStage_ = false;
};
