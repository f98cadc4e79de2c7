/*
 * Grants the rewards of the rewarded ads: money, or an unlocked gun, troop or special weapon. Each
 * offer gives AdsUtility a callback that holds a Ref to this component instead of a raw pointer,
 * and the callback looks up the save component when it runs. The record is changed and saved
 * before the screens are refreshed, so they draw from the new state.
 */
#include "menus/free_currency_ads.h"

#include "core/save_and_load.h"
#include "engine/core/format.h"
#include "menus/gun_ui_ux.h"
#include "menus/special_wp_ui_ux.h"
#include "menus/troop_ui_ux.h"
#include "services/ads_utility.h"

namespace {

// A reward arrives a quarter of a second after the ad, possibly after the menu was reloaded: the
// record change and its save always stand; the scene's objects are touched only if still there.
void Hide(const engine::Ref<engine::Button>& offer) {
  if (engine::Button* b = offer.Get()) b->gameObject().SetActive(false);
}
void RefreshGunScreen(const engine::Ref<FreeCurrencyAds>& self) {
  // Both the component and its gun screen must still resolve; otherwise nothing is redrawn and the
  // reward stands as saved.
  if (FreeCurrencyAds* ads = self.Get())
    if (GunUIUX* screen = ads->gunUIUX.Get()) screen->UpdateUI();
}

}  // namespace

void FreeCurrencyAds::FreeCurrency() {
  const engine::Ref<FreeCurrencyAds> self(this);
  AdsUtility::ShowRewardedAds("FreeCurrency", [self] {
    SaveAndLoad* save = SaveAndLoad::instance();
    if (!save) return;
    save->gunSaveClass.currentMoney += 1000;
    save->Save();
    RefreshGunScreen(self);
  });
}

// Ids are fixed per branch and index separate lists of the record: guns 4 and 5, troop 2 and
// special weapon 2.
void FreeCurrencyAds::WatchAdsToUnlockGun(const std::string& name) {
  const engine::Ref<FreeCurrencyAds> self(this);
  if (name == "DoubleGatlingGun") {
    AdsUtility::ShowRewardedAds("UnlockDoubleGatlingGun", [self] {
      if (FreeCurrencyAds* ads = self.Get()) Hide(ads->DoubleGatlingAds);
      SaveAndLoad* save = SaveAndLoad::instance();
      if (!save) return;
      save->gunSaveClass.GetGunUserData(4).unlocked = true;
      save->Save();
      RefreshGunScreen(self);
    });
  } else if (name == "GoldenGatlingGun") {
    AdsUtility::ShowRewardedAds("UnlockGoldenGatlingGun", [self] {
      SaveAndLoad* save = SaveAndLoad::instance();
      if (!save) return;
      GunSaveClass& record = save->gunSaveClass;
      // The count is kept in the record, so an ad watched before a reload still counts. From 0,
      // the first ad saves 1 and shows "1/2"; the second saves 2, hides the offer and unlocks gun
      // 5.
      record.GoldenAds_counter += 1;
      FreeCurrencyAds* ads = self.Get();
      if (ads)
        if (engine::Text* label = ads->goldenAdsWatched.Get())
          label->text = engine::format::Int(record.GoldenAds_counter) + "/2";
      if (record.GoldenAds_counter == 2) {
        if (ads) Hide(ads->GoldenGatlingAds);
        record.GetGunUserData(5).unlocked = true;
      }
      save->Save();
      RefreshGunScreen(self);
    });
  } else if (name == "Grenadier") {
    AdsUtility::ShowRewardedAds("UnlockGrenadier", [self] {
      if (FreeCurrencyAds* ads = self.Get()) Hide(ads->GrenadierAds);
      SaveAndLoad* save = SaveAndLoad::instance();
      if (!save) return;
      save->gunSaveClass.GetTroopUserData(2).unlocked = true;
      save->Save();
      // The troop screen may be absent from the scene; then only its refresh is skipped.
      if (TroopUIUX* troops = TroopUIUX::instance()) troops->UpdateUI();
      RefreshGunScreen(self);
    });
  } else if (name == "AirStrikeLauncher") {
    AdsUtility::ShowRewardedAds("UnlockAirStrikeLauncher", [self] {
      if (FreeCurrencyAds* ads = self.Get()) Hide(ads->AirStrikeAds);
      SaveAndLoad* save = SaveAndLoad::instance();
      if (!save) return;
      save->gunSaveClass.GetSpecialWeaponUserData(2).unlocked = true;
      save->Save();
      if (SpecialWPUIUX* special = SpecialWPUIUX::instance()) special->UpdateUI();
      RefreshGunScreen(self);
    });
  }
}

OUTPOST_REGISTER_COMPONENT(FreeCurrencyAds);
