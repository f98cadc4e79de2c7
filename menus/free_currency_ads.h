#pragma once
// The rewarded offers: free money, and four items unlocked by watching ads (the golden gun takes two).
#include <string>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

class GunUIUX;

class FreeCurrencyAds : public engine::Component {
 public:
  engine::Ref<GunUIUX> gunUIUX;
  engine::Ref<engine::Text> goldenAdsWatched;
  engine::Ref<engine::Button> DoubleGatlingAds, GoldenGatlingAds, AirStrikeAds, GrenadierAds;

  void FreeCurrency();
  // `name` is the item's name, compared exactly; any other name asks for no ad.
  void WatchAdsToUnlockGun(const std::string& name);

  template <class B>
  static void Describe(B& b) {
    b.Field("gunUIUX", &FreeCurrencyAds::gunUIUX)
        .Field("goldenAdsWatched", &FreeCurrencyAds::goldenAdsWatched);
    b.Field("DoubleGatlingAds", &FreeCurrencyAds::DoubleGatlingAds);
    b.Field("GoldenGatlingAds", &FreeCurrencyAds::GoldenGatlingAds);
    b.Field("AirStrikeAds", &FreeCurrencyAds::AirStrikeAds)
        .Field("GrenadierAds", &FreeCurrencyAds::GrenadierAds);
    b.Operation("FreeCurrency", &FreeCurrencyAds::FreeCurrency);
    b.Operation("WatchAdsToUnlockGun", &FreeCurrencyAds::WatchAdsToUnlockGun);
  }
};
