#pragma once
// The special weapon's charge bar: shows the charge counter, declares the weapon ready at 24,
// turns green, sends the weapon's "isReady" once per charge and starts the release text's pulse.
// `SpecialWeaponPosition` shows only the equipped weapon of the holder.
#include "core/singleton.h"
#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"

class GeneralStats;
class Rocket;
class GrenadeLauncher;
class AirStrikeLauncher;

class SpecialWeaponSlider : public Singleton<SpecialWeaponSlider> {
 public:
  engine::Ref<engine::SceneObject> specialWeaponHolder;  // child i is the weapon with save id i
  engine::Ref<engine::Slider> rocketSlider;
  engine::Ref<engine::Image> FillColor;
  engine::Color origialColor{1, 1, 1, 1};

  void OnStart() override;
  void OnUpdate() override;

  // The firing weapon gives the fill its stored colour back.
  void ChangeColor(Rocket* rocket);
  void ChangeColor(GrenadeLauncher* grenadeLauncher);
  void ChangeColor(AirStrikeLauncher* airStrikeLauncher);

  template <class B>
  static void Describe(B& b) {
    b.Field("specialWeaponHolder", &SpecialWeaponSlider::specialWeaponHolder);
    b.Field("rocketSlider", &SpecialWeaponSlider::rocketSlider)
        .Field("FillColor", &SpecialWeaponSlider::FillColor);
  }

 private:
  void RestoreColor();

  bool canAnimate = false;
  engine::Ref<GeneralStats> generalStats;
  bool playRocketAnim = false;
  engine::Ref<engine::Animator> anim;
  int currentSpecialWeapon_Index = 0;
  bool isTriggered = false;
};

class SpecialWeaponPosition : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> specialWeapon_Holder;

  void OnWake() override;

  template <class B>
  static void Describe(B& b) {
    b.Field("specialWeapon_Holder", &SpecialWeaponPosition::specialWeapon_Holder);
  }

 private:
  int currentSpecialWeapon_Index = 0;
};

// The equipped special weapon's save id; 0 without a save record.
int EquippedSpecialWeapon();
