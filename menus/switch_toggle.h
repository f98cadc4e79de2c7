#pragma once
// The settings panel and its three on/off switches (music, sound effects, haptics). Which setting
// a switch controls is decided by its object's tag.
#include "core/save_and_load.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"

class SettingFunctionMenuScene : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> innerPannel;

  void OpenSettingPannel();
  // Through an interstitial; the panel closes when the ad is done (at once when none is shown).
  void CloseSettingPannel();

  template <class B>
  static void Describe(B& b) {
    b.Field("innerPannel", &SettingFunctionMenuScene::innerPannel);
    b.Operation("OpenSettingPannel", &SettingFunctionMenuScene::OpenSettingPannel);
    b.Operation("CloseSettingPannel", &SettingFunctionMenuScene::CloseSettingPannel);
  }
};

class SwitchToggle : public engine::Component {
 public:
  static constexpr float kOnDecibels = 0;
  static constexpr float kOffDecibels = -80;

  engine::Ref<engine::Text> ON_Txt, OFF_Txt;
  engine::AssetRef<engine::AudioMixer> audioMixer;

  void MusicSwitch();
  void SFXSwitch();
  void HapticSwitch();

  void OnWake() override;

  // The record's music and sound-effect settings on the mixer (the switches do the same each time
  // they change).
  static void ApplySavedVolumes(engine::AudioMixer& mixer, const GunSaveClass& record);

  template <class B>
  static void Describe(B& b) {
    b.Field("uiHandleRectTransform", &SwitchToggle::uiHandleRectTransform);
    b.Field("backgroundActiveColor", &SwitchToggle::backgroundActiveColor);
    b.Field("handleActiveColor", &SwitchToggle::handleActiveColor);
    b.Field("ON_Txt", &SwitchToggle::ON_Txt).Field("OFF_Txt", &SwitchToggle::OFF_Txt);
    b.Field("audioMixer", &SwitchToggle::audioMixer);
    b.Operation("MusicSwitch", &SwitchToggle::MusicSwitch);
    b.Operation("SFXSwitch", &SwitchToggle::SFXSwitch);
    b.Operation("HapticSwitch", &SwitchToggle::HapticSwitch);
  }

 private:
  // The switch's look for the toggle's state; returns the state.
  bool ApplyLook();
  void Apply(const char* mixerParameter, bool GunSaveClass::* flag);

  engine::Ref<engine::RectTransform> uiHandleRectTransform;
  engine::Color backgroundActiveColor{}, handleActiveColor{};
  engine::Color backgroundDefaultColor{}, handleDefaultColor{};
  engine::Ref<engine::Image> backgroundImage, handleImage;
  engine::Ref<engine::Toggle> toggle;
  engine::Vec2 handlePosition{0};
  engine::Ref<SaveAndLoad> saveAndLoad;
};

// Puts the saved music and sound-effect settings on the mixer as the menu loads: the switches sit
// on the closed settings panel and would reach the mixer only when it is first opened.
class SavedSoundSettings : public engine::Component {
 public:
  static constexpr int kExecutionOrder = -900;  // after the save component has read the record
  engine::AssetRef<engine::AudioMixer> audioMixer;

  void OnWake() override;

  template <class B>
  static void Describe(B& b) {
    b.Field("audioMixer", &SavedSoundSettings::audioMixer);
  }
};
