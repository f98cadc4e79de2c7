/*
 * Opens and closes the settings panel and keeps each switch, the mixer and the saved record in
 * step. On waking, a switch remembers its designed look, takes its state from the record by tag,
 * and runs the same operation as a later change: look, mixer, record, save. SavedSoundSettings
 * puts the saved volumes on the mixer without needing a switch.
 */
#include "menus/switch_toggle.h"

#include "engine/core/log.h"
#include "menus/pop_up_ui.h"
#include "services/ads_utility.h"

void SettingFunctionMenuScene::OpenSettingPannel() {
  // The outer object is activated first; only the inner panel slides, over 0.3 s.
  gameObject().SetActive(true);
  engine::SceneObject* inner = innerPannel.Get();
  PopUpUI::PopUpUIEffectUpDown(inner ? inner->GetComponent<engine::RectTransform>() : nullptr, inner, 0.3f,
                               0);
}

void SettingFunctionMenuScene::CloseSettingPannel() {
  // The callback may run after this component is gone, so it holds a Ref to the object and checks
  // it instead of using `this`.
  const engine::Ref<engine::SceneObject> panel(&gameObject());
  AdsUtility::ShowInterstitialAds("next_level", [panel] {
    if (engine::SceneObject* o = panel.Get()) o->SetActive(false);
  });
}

void SwitchToggle::OnWake() {
  saveAndLoad = SaveAndLoad::instance();
  toggle = gameObject().GetComponent<engine::Toggle>();
  if (engine::RectTransform* handle = uiHandleRectTransform.Get()) {
    // The designed position and colours count as the "on" look. They must be read before ApplyLook
    // runs, which overwrites them on the handle and images.
    handlePosition = handle->AnchoredPosition();
    handleImage = handle->gameObject().GetComponent<engine::Image>();
    if (engine::SceneObject* parent = handle->gameObject().Parent())
      backgroundImage = parent->GetComponent<engine::Image>();
  }
  if (engine::Image* image = backgroundImage.Get()) backgroundDefaultColor = image->color;
  if (engine::Image* image = handleImage.Get()) handleDefaultColor = image->color;
  SaveAndLoad* save = saveAndLoad.Get();
  engine::Toggle* t = toggle.Get();
  if (!save || !t) {
    engine::Log::Warning(Where() + ": " + (save ? "no toggle on the switch" : "no save component") +
                         "; the switch is not set from the record.");
    return;
  }
  const GunSaveClass& record = save->gunSaveClass;
  if (gameObject().CompareTag("MusicToggle")) {
    t->SetIsOn(record.music_On);
    MusicSwitch();
  } else if (gameObject().CompareTag("SfxToggle")) {
    t->SetIsOn(record.sfx_On);
    SFXSwitch();
  } else if (gameObject().CompareTag("HapticsToggle")) {
    t->SetIsOn(record.haptics_On);
    HapticSwitch();
  }
}

// The off position mirrors the on position through the anchor: (30, 0) becomes (-30, 0). A missing
// toggle counts as off.
bool SwitchToggle::ApplyLook() {
  engine::Toggle* t = toggle.Get();
  const bool on = t ? t->IsOn() : false;
  if (engine::Text* label = ON_Txt.Get()) label->text = on ? "On" : "";
  if (engine::Text* label = OFF_Txt.Get()) label->text = on ? "" : "Off";
  if (engine::RectTransform* handle = uiHandleRectTransform.Get())
    handle->SetAnchoredPosition(on ? handlePosition : -handlePosition);
  if (engine::Image* image = backgroundImage.Get())
    image->color = on ? backgroundDefaultColor : backgroundActiveColor;
  if (engine::Image* image = handleImage.Get()) image->color = on ? handleDefaultColor : handleActiveColor;
  return on;
}

void SwitchToggle::Apply(const char* mixerParameter, bool GunSaveClass::* flag) {
  // Without this, a missing toggle would read as off and be saved as such.
  if (!toggle) return;
  const bool on = ApplyLook();
  // Haptics pass no parameter and skip the mixer. -80 dB scales the amplitude by 10^(-80/20) =
  // 0.0001, practically silence; 0 dB leaves it unchanged.
  if (mixerParameter && audioMixer) audioMixer->SetFloat(mixerParameter, on ? kOnDecibels : kOffDecibels);
  if (SaveAndLoad* save = saveAndLoad.Get()) {
    save->gunSaveClass.*flag = on;
    save->Save();
  }
}

void SwitchToggle::MusicSwitch() {
  Apply("MusicVolume", &GunSaveClass::music_On);
}
void SwitchToggle::SFXSwitch() {
  Apply("SFXVolume", &GunSaveClass::sfx_On);
}
void SwitchToggle::HapticSwitch() {
  Apply(nullptr, &GunSaveClass::haptics_On);
}

// The parameter names must match those in MusicSwitch and SFXSwitch.
void SwitchToggle::ApplySavedVolumes(engine::AudioMixer& mixer, const GunSaveClass& record) {
  mixer.SetFloat("MusicVolume", record.music_On ? kOnDecibels : kOffDecibels);
  mixer.SetFloat("SFXVolume", record.sfx_On ? kOnDecibels : kOffDecibels);
}

void SavedSoundSettings::OnWake() {
  SaveAndLoad* save = SaveAndLoad::instance();
  // Only reads the record; nothing is saved.
  if (save && audioMixer) SwitchToggle::ApplySavedVolumes(*audioMixer, save->gunSaveClass);
}

OUTPOST_REGISTER_COMPONENT(SettingFunctionMenuScene);
OUTPOST_REGISTER_COMPONENT(SwitchToggle);
OUTPOST_REGISTER_COMPONENT(SavedSoundSettings);
