/*
 * Turns the notifications of a full-screen ad format into plain text lines, so that a test can
 * compare a whole sequence of them at once. Watch subscribes a journal under a prefix, the
 * handlers append through Add, and Take returns what has arrived since the previous Take. The
 * handlers hold a pointer to the journal, so it has to stay at its address for as long as the
 * watched ads can still notify.
 */
#pragma once
// Shared pieces of the SDK stand-in tests: a scratch data folder and a journal of notifications.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/storage.h"
#include "engine/sdk/ad_sdk.h"
#include "scratch_data_folder.h"

namespace sdk_test {

using ScratchDataFolder = testing_support::ScratchDataFolder;

// Every notification of a full-screen format as "prefix:what[:detail]".
class Journal {
 public:
  std::vector<std::string> lines;

  void Watch(engine::sdk::FullscreenAds& ads, const std::string& prefix) {
    using namespace engine::sdk;
    ads.OnLoaded.Add(this, [this, prefix](const std::string&, const AdInfo&) { Add(prefix + ":loaded"); });
    ads.OnLoadFailed.Add(this, [this, prefix](const std::string&, const AdError& e) {
      Add(prefix + ":load failed:" + std::string(e.CodeName()));
    });
    ads.OnDisplayed.Add(this,
                        [this, prefix](const std::string&, const AdInfo&) { Add(prefix + ":displayed"); });
    ads.OnDisplayFailed.Add(this, [this, prefix](const std::string&, const AdError& e, const AdInfo&) {
      Add(prefix + ":display failed:" + std::string(e.CodeName()));
    });
    ads.OnClicked.Add(this, [this, prefix](const std::string&, const AdInfo&) { Add(prefix + ":clicked"); });
    ads.OnHidden.Add(this, [this, prefix](const std::string&, const AdInfo&) { Add(prefix + ":hidden"); });
    // Revenue may be reported without ad info, and the two cases get different text.
    ads.OnRevenuePaid.Add(this, [this, prefix](const std::string&, const std::optional<AdInfo>& info) {
      Add(prefix + (info ? ":revenue" : ":revenue without info"));
    });
  }
  void Watch(engine::sdk::RewardedAds& ads, const std::string& prefix) {
    // Without the cast this call would choose the RewardedAds overload again and never end.
    Watch(static_cast<engine::sdk::FullscreenAds&>(ads), prefix);
    ads.OnRewardReceived.Add(
        this, [this, prefix](const std::string&, const engine::sdk::Reward& r, const engine::sdk::AdInfo&) {
          Add(prefix + ":reward:" + std::to_string(r.amount));
        });
  }
  void Add(std::string line) { lines.push_back(std::move(line)); }
  // The lines added since the last call.
  std::vector<std::string> Take() {
    // With three lines stored and two already taken, this copies the third. It relies on lines
    // never shrinking below taken_.
    std::vector<std::string> out(lines.begin() + static_cast<std::ptrdiff_t>(taken_), lines.end());
    taken_ = lines.size();
    return out;
  }

 private:
  std::size_t taken_ = 0;
};

}  // namespace sdk_test
