/*
 * Turns touches into aiming and shots, and walks the player between firing positions. OnUpdate
 * does nothing until GameManager::canPlay is set; then it advances a walk if one is under way,
 * refreshes the fire-rate label and handles the first touch. A walk begins when a stage raises
 * currentStage and calls MoveToNextStage, which only sets flags. Walk then runs each frame and
 * blocks shooting until Arrive gives it back. The remaining methods switch cameras and animate the
 * crosshair.
 */
#include "battle/player/player_controller.h"

#include <cstdio>

#include "battle/arsenal/bullet_check_collision.h"
#include "battle/arsenal/general_stats.h"
#include "battle/arsenal/special_weapon_base.h"
#include "battle/arsenal/weapon_base.h"
#include "battle/mission/game_manager.h"
#include "core/keyed_pools.h"
#include "core/save_and_load.h"
#include "core/touch_utility.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"

OUTPOST_REGISTER_COMPONENT(PlayerController);

namespace {
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

void PlayerController::OnStart() {
  // Must come before WeaponBase::instance() is read below, because the gun that this call leaves
  // active is the one that registers as the instance.
  SelectAllWeapon();
  generalStats = GeneralStats::instance();
  weaponBase = WeaponBase::instance();
  agent = gameObject().GetComponent<engine::NavAgent>();
  currentStage = 0;
  // Starts far above a usual shot interval, so that the first touch fires at once.
  timer = 100;
  StartRoutine(SetUpCameras(this));
}

// Shows only the equipped gun, so that it is the one to wake and register as the gun instance.
// An id from the save file that names no child of the holder falls back to the first gun.
void PlayerController::SelectAllWeapon() {
  SaveAndLoad* save = SaveAndLoad::instance();
  // Without a save object the first gun is used.
  currentGun_Index = save ? save->gunSaveClass.currentGunEquipped : 0;
  engine::SceneObject* holder = gun_Holder.Get();
  if (!holder) return;
  const int count = static_cast<int>(holder->ChildCount());
  if (count > 0 && (currentGun_Index < 0 || currentGun_Index >= count)) {
    engine::Log::Warning("PlayerController: equipped gun " + std::to_string(currentGun_Index) +
                         " is not among the " + std::to_string(count) + " guns of the holder; using gun 0.");
    currentGun_Index = 0;
  }
  for (int i = 0; i < count; ++i)
    holder->Child(static_cast<std::size_t>(i))->SetActive(i == currentGun_Index);
}

WeaponBase* PlayerController::Gun() {
  if (WeaponBase* gun = weaponBase.Get()) return gun;
  // Gun() is asked on every touched frame, so the warning is given once and then held back.
  if (!warnedNoGun_) {
    engine::Log::Warning("PlayerController: no main gun is active; touches aim but fire nothing.");
    warnedNoGun_ = true;
  }
  return nullptr;
}

engine::Routine PlayerController::SetUpCameras(PlayerController* self) {
  co_await engine::WaitGameSeconds(0.3f);
  SetActive(self->mainCamera, true);
  SetActive(self->virtualCam1, false);
  SetActive(self->helicopter_Cam, false);
}

void PlayerController::OnUpdate() {
  if (!GameManager::canPlay) return;
  // Walk clears canShootWhileMoving, and the return further down then skips touches for as long as
  // the walk lasts.
  if (canMove) Walk();
  if (generalStats) {
    fireRateDisplace = generalStats->currentGunFireRate;
    // The label is formatted again only when the rate has changed or its text is no longer what
    // was last written here, which spares the work on the other frames.
    if (fireRateText && !(fireRateDisplace == shownFireRate_ && !shownFireRateText_.empty() &&
                          fireRateText->text == shownFireRateText_)) {
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", static_cast<double>(fireRateDisplace));
      fireRateText->text = text;
      shownFireRate_ = fireRateDisplace;
      shownFireRateText_ = fireRateText->text;
    }
  }
  // Counts on frames without a touch too, so after a pause longer than the interval the next touch
  // fires at once.
  timer += engine::Time::DeltaTime();
  if (!canShootWhileMoving || TouchUtility::TouchCount() <= 0) return;

  if (canZoom) {
    sensitivity = 0.03f;
    ScopeZoomCamera(true);
  }
  if (gunAnim) gunAnim->SetBool("isShooting", true);
  WeaponBase* gun = Gun();
  if (gun) gun->RotateGun();
  // The excess over the interval is dropped: shots fall on frame boundaries.
  if (generalStats && timer > generalStats->currentGunFireRate) {
    // The crosshair pulses and the interval restarts even when no gun is active.
    StartRoutine(AnimateCrossHair(this));
    if (gun) {
      gun->Shoot();
      gun->AmmoCastingEffect();
    }
    // With an interval of 0.1 s and frames of 0.04 s, the timer passes the interval at 0.12; the
    // extra 0.02 is lost and shots come 0.12 s apart.
    timer = 0;
  }

  const engine::Touch touch = TouchUtility::GetTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      // Only the start is noted, so putting the finger down does not turn the view.
      previousTouchPosition = touch.position;
      break;
    case engine::TouchPhase::Moved: {
      touchPosition = touch.position;
      delta = touchPosition - previousTouchPosition;
      // Drags shorter than a pixel keep the old start, so slow drags add up until they count.
      if (delta.x * delta.x + delta.y * delta.y >= 1) {
        // At a sensitivity of 0.03 a drag of 100 pixels changes the angle by 3. The stored angles
        // are clamped themselves, so after pushing against a limit the view turns back at once
        // when the drag reverses.
        yaw = engine::math::Clamp(yaw + delta.x * sensitivity, YawMin(), YawMax());
        pitch = engine::math::Clamp(pitch - delta.y * sensitivity, PitchMin(), PitchMax());
        // Moved on only once the drag has been applied. At 0.6 pixels a frame the first frame
        // gives 0.36 and is held back; the second measures 1.2 from the same start, gives 1.44 and
        // is applied whole.
        previousTouchPosition = touchPosition;
      }
      break;
    }
    case engine::TouchPhase::Ended:
      OnLift();
      break;
    case engine::TouchPhase::Stationary:
    case engine::TouchPhase::Canceled:
      break;
  }
  // Walk only sets yaw and pitch to zero; the view takes them over here, on the next touched
  // frame.
  transform().SetLocalRotation(engine::math::Euler(pitch, yaw, 0));
}

void PlayerController::OnLift() {
  if (canZoom) ScopeZoomCamera(false);
  if (gunAnim) gunAnim->SetBool("isShooting", false);
  // Fired before the gun is looked up, so that lifting the finger releases the special weapon even
  // when no main gun is active.
  if (SpecialWeaponBase* special = SpecialWeaponBase::instance()) {
    special->SpecialWeaponShoot();
  } else if (!warnedNoSpecial_) {
    engine::Log::Warning(
        "PlayerController: no special weapon is active; lifting the finger releases nothing.");
    warnedNoSpecial_ = true;
  }
  WeaponBase* gun = Gun();
  if (!gun) return;
  gun->StopRotateGun();
  EffectPool* pool = EffectPool::instance();
  engine::SceneObject* smoke = pool ? pool->GetEffectPool(EnumforPooling::GunSmoke) : nullptr;
  smokeEffect = smoke;
  engine::SceneObject* muzzle = gun->firePoint1.Get();
  if (!smoke || !muzzle) return;
  smoke->transform().SetPosition(muzzle->transform().Position());
  smoke->SetParent(muzzle, true);
  // Set after the smoke has been put under the muzzle, so it is a scale relative to the muzzle: a
  // player scale of 1 gives 0.1.
  smoke->transform().SetLocalScale(transform().LocalScale() / 10.0f);
  smoke->SetActive(true);
}

void PlayerController::Walk() {
  yaw = 0;
  pitch = 0;
  canShootWhileMoving = false;
  if (currentStage < 0 || currentStage >= static_cast<int>(stage_Pos.size())) {
    // Too few stage positions for the stages that walk: stay here rather than read past the list.
    if (!warnedStage_) {
      engine::Log::Warning("PlayerController: no stage position " + std::to_string(currentStage) + " (" +
                           std::to_string(stage_Pos.size()) +
                           " given); the walk ends where the player stands.");
      warnedStage_ = true;
    }
    Arrive();
    return;
  }
  // The stage raises currentStage before it starts the walk, so the index already names the
  // destination: counting from the 0 set in OnStart, the first walk heads for entry 1.
  const engine::Vec3 target = stage_Pos[static_cast<std::size_t>(currentStage)];
  distanceToStage = engine::math::Distance(transform().Position(), target);
  if (engine::NavAgent* a = agent.Get()) {
    a->SetEnabled(true);
    a->SetDestination(target);
  }
  SetActive(virtualCam1, true);
  // Arriving means coming within 2 units, not reaching the exact point. MoveToNextStage has to
  // clear beenToStage2 first, or the walk would never end here.
  if (distanceToStage <= 2 && !beenToStage2) Arrive();
}

// Undoes what MoveToNextStage and Walk switched on: the guns return, shooting is allowed again,
// and the agent, the walk camera and the running sound go off. Clearing canMove is what stops
// OnUpdate from calling Walk again.
void PlayerController::Arrive() {
  SetActive(gun_Holder, true);
  canShootWhileMoving = true;
  if (playerAnim) playerAnim->SetBool("isRunning", false);
  if (engine::NavAgent* a = agent.Get()) a->SetEnabled(false);
  beenToStage2 = true;
  SetActive(virtualCam1, false);
  canMove = false;
  if (audio_Run) audio_Run->SetEnabled(false);
}

// Raise currentStage before calling this. Nothing moves yet: the next OnUpdate with canPlay set
// starts the walk.
void PlayerController::MoveToNextStage() {
  canMove = true;
  beenToStage2 = false;
  SetActive(gun_Holder, false);
  if (playerAnim) playerAnim->SetBool("isRunning", true);
  if (audio_Run) audio_Run->SetEnabled(true);
}

void PlayerController::MissionCompleteCamera() {
  SetActive(missionComplete_Cam, true);
}
void PlayerController::MissionFailedCamera() {
  SetActive(missionFailed_Cam, true);
}

void PlayerController::HelicopterCamera() {
  SetActive(helicopter_Cam, true);
  // The same routine that sets the cameras at the start also ends this view: after 0.3 s of game
  // time it switches the helicopter camera off and the main one on.
  StartRoutine(SetUpCameras(this));
}

void PlayerController::ScopeZoomCamera(bool value) {
  if (engine::Camera* camera = engine::Camera::Main())
    if (auto* brain = camera->gameObject().GetComponent<engine::CameraBrain>()) brain->defaultBlend = 0.2f;
  SetActive(scope_Image, value);
  SetActive(scopeZoom_Cam, value);
}

engine::Routine PlayerController::AnimateCrossHair(PlayerController* self) {
  engine::SceneObject* edge = self->crossHair_Edge.Get();
  if (!edge) co_return;
  engine::Tween::Scale(edge, 1.5f, 0.2f);
  co_await engine::WaitGameSeconds(0.1f);
  // Looked up again because the object may have been destroyed during the wait, which would leave
  // the earlier pointer dangling.
  if (engine::SceneObject* still = self->crossHair_Edge.Get()) engine::Tween::Scale(still, 1.0f, 0.2f);
}

void PlayerController::HitEffectImage(BulletCheckCollision* projectile) {
  if (engine::Image* marker = crossHair_HitEffect.Get()) {
    engine::Color c = marker->color;
    // The fade below takes the marker's alpha to 0, so it has to be made opaque again for each
    // hit.
    c.a = 1;
    marker->color = c;
    marker->gameObject().SetActive(true);
    // The callback holds a reference, not a pointer: if the marker is destroyed while it fades,
    // the test inside finds none and does nothing.
    engine::Ref<engine::SceneObject> markerObject = &marker->gameObject();
    engine::Tween::Fade(marker, 0, fadeDuration).SetEase(engine::Ease::InBack).OnComplete([markerObject] {
      if (markerObject) markerObject->SetActive(false);
    });
  }
  // Unsubscribes after one hit, so a projectile must be subscribed again before it can show the
  // marker another time.
  if (projectile) projectile->onEnemyHitByBullet.Remove(this, &PlayerController::HitEffectImage);
}
