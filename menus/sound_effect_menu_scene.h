/*
 * Offers one parameterless operation for each menu sound, so a caller needs to know neither the
 * clip nor its volume. Each one hands its clip and a fixed volume to PlayClip, which takes an
 * object from the pool, moves it here, activates it and starts it. The pool is looked up in
 * OnStart; an operation called earlier finds no pool and plays nothing.
 */
#pragma once
// The menu's short sounds: each operation plays one clip once on a free object of the menu audio
// pool, at this component's position.
#include "core/audio_source_pools.h"
#include "core/singleton.h"
#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"

// A new sound needs three matching additions: a clip field, an operation that passes it to
// PlayClip, and entries for both in Describe.
class SoundEffectMenuScene : public Singleton<SoundEffectMenuScene> {
 public:
  engine::AssetRef<engine::AudioClip> Equip_SFX, openNormal_SFX, normal_Button_SFX, buyGun_SFX, buyCard_SFX;
  engine::AssetRef<engine::AudioClip> upgradeGun_SFX, upgradeCard_SFX, unlockGun_SFX, openWeaponPannel_SFX,
      openSpecialPannel_SFX;
  engine::AssetRef<engine::AudioClip> openTroopPannel_SFX, openARMORY_SFX, openSHOP_SFX, playButton_SFX;

  void OpenSpecialPannel() { PlayClip(openSpecialPannel_SFX, 0.6f); }
  // The one sound at 0.7; the others play at 0.6.
  void UnlockGunSound() { PlayClip(unlockGun_SFX, 0.7f); }
  void EquipSound() { PlayClip(Equip_SFX, 0.6f); }
  void NormalTouch() { PlayClip(normal_Button_SFX, 0.6f); }
  void NormalOpen() { PlayClip(openNormal_SFX, 0.6f); }
  void BuyGunTouch() { PlayClip(buyGun_SFX, 0.6f); }
  void BuyGunCard() { PlayClip(buyCard_SFX, 0.6f); }
  void UpgradeGun() { PlayClip(upgradeGun_SFX, 0.6f); }
  void UpgradeCard() { PlayClip(upgradeCard_SFX, 0.6f); }
  void OpenWeaponPannel() { PlayClip(openWeaponPannel_SFX, 0.6f); }
  void OpenTroopPannel() { PlayClip(openTroopPannel_SFX, 0.6f); }
  void OpenArmory() { PlayClip(openARMORY_SFX, 0.6f); }
  void OpenShop() { PlayClip(openSHOP_SFX, 0.6f); }
  void PlayTouch() { PlayClip(playButton_SFX, 0.6f); }

  // Before the first frame: the menu pool, then the special-weapon panel's sound.
  void OnStart() override;

  // The strings are the names the clips and operations are bound under. They are separate from the
  // C++ identifiers, so renaming a member doesn't change its bound name.
  template <class B>
  static void Describe(B& b) {
    b.Field("Equip_SFX", &SoundEffectMenuScene::Equip_SFX);
    b.Field("openNormal_SFX", &SoundEffectMenuScene::openNormal_SFX);
    b.Field("normal_Button_SFX", &SoundEffectMenuScene::normal_Button_SFX);
    b.Field("buyGun_SFX", &SoundEffectMenuScene::buyGun_SFX);
    b.Field("buyCard_SFX", &SoundEffectMenuScene::buyCard_SFX);
    b.Field("upgradeGun_SFX", &SoundEffectMenuScene::upgradeGun_SFX);
    b.Field("upgradeCard_SFX", &SoundEffectMenuScene::upgradeCard_SFX);
    b.Field("unlockGun_SFX", &SoundEffectMenuScene::unlockGun_SFX);
    b.Field("openWeaponPannel_SFX", &SoundEffectMenuScene::openWeaponPannel_SFX);
    b.Field("openSpecialPannel_SFX", &SoundEffectMenuScene::openSpecialPannel_SFX);
    b.Field("openTroopPannel_SFX", &SoundEffectMenuScene::openTroopPannel_SFX);
    b.Field("openARMORY_SFX", &SoundEffectMenuScene::openARMORY_SFX);
    b.Field("openSHOP_SFX", &SoundEffectMenuScene::openSHOP_SFX);
    b.Field("playButton_SFX", &SoundEffectMenuScene::playButton_SFX);
    b.Operation("OpenSpecialPannel", &SoundEffectMenuScene::OpenSpecialPannel);
    b.Operation("UnlockGunSound", &SoundEffectMenuScene::UnlockGunSound);
    b.Operation("EquipSound", &SoundEffectMenuScene::EquipSound);
    b.Operation("NormalTouch", &SoundEffectMenuScene::NormalTouch);
    b.Operation("NormalOpen", &SoundEffectMenuScene::NormalOpen);
    b.Operation("BuyGunTouch", &SoundEffectMenuScene::BuyGunTouch);
    b.Operation("BuyGunCard", &SoundEffectMenuScene::BuyGunCard);
    b.Operation("UpgradeGun", &SoundEffectMenuScene::UpgradeGun);
    b.Operation("UpgradeCard", &SoundEffectMenuScene::UpgradeCard);
    b.Operation("OpenWeaponPannel", &SoundEffectMenuScene::OpenWeaponPannel);
    b.Operation("OpenTroopPannel", &SoundEffectMenuScene::OpenTroopPannel);
    b.Operation("OpenArmory", &SoundEffectMenuScene::OpenArmory);
    b.Operation("OpenShop", &SoundEffectMenuScene::OpenShop);
    b.Operation("PlayTouch", &SoundEffectMenuScene::PlayTouch);
  }

 private:
  // Sets clip and volume anew on each call, so nothing of either carries over from the source's
  // previous use. Without a pool, a free object or an AudioSource on it, the sound is dropped
  // without a message.
  void PlayClip(const engine::AssetRef<engine::AudioClip>& clip, float volume);

  // The object and source taken by the latest PlayClip call, overwritten by the next one; they are
  // no list of the sounds still playing.
  engine::Ref<engine::SceneObject> obj;
  engine::Ref<engine::AudioSource> audioSource;
  // Empty until OnStart, and still empty after it when there is no pool.
  engine::Ref<AudioSourcePoolingMenuScene> audioSourcePoolingMenuScene;
};
