#include "core/gun_save_class.h"

#include <climits>

#include "engine/core/storage.h"

namespace {

template <class Entry>
void AppendFirstRun(std::vector<Entry>& list, int count) {
  for (int i = 0; i < count; ++i) {
    Entry e;
    e.level = 1;
    e.id = i;
    e.cardObtained = 0;
    e.unlocked = i == 0;
    list.push_back(e);
  }
}

template <class Entry>
Entry& FindOrUnstored(std::vector<Entry>& list, Entry& unstored, int id) {
  for (Entry& e : list)
    if (e.id == id) return e;
  unstored = Entry{};
  unstored.id = id;
  return unstored;
}

template <class Entry>
engine::OrderedJson EntriesToJson(const std::vector<Entry>& list) {
  engine::OrderedJson a = engine::OrderedJson::array();
  for (const Entry& e : list) {
    engine::OrderedJson o = engine::OrderedJson::object();
    o["level"] = e.level;
    o["id"] = e.id;
    o["cardObtained"] = e.cardObtained;
    o["unlocked"] = e.unlocked;
    a.push_back(std::move(o));
  }
  return a;
}

class Reader {
 public:
  Reader(const engine::OrderedJson& j, std::string prefix, std::vector<std::string>& problems)
      : j_(j), prefix_(std::move(prefix)), problems_(problems) {}

  void Int(const char* key, int& out) {
    const auto* v = Find(key);
    if (!v) return;
    if (auto i = engine::ReadInt(*v, INT_MIN, INT_MAX)) {
      out = static_cast<int>(*i);
    } else {
      Problem(key, "a whole number");
    }
  }
  void Bool(const char* key, bool& out) {
    const auto* v = Find(key);
    if (!v) return;
    if (v->is_boolean()) {
      out = v->get<bool>();
    } else {
      Problem(key, "true or false");
    }
  }
  void Float(const char* key, float& out) {
    const auto* v = Find(key);
    if (!v) return;
    auto d = engine::ReadNumber(*v);
    if (d && *d >= -3.4e38 && *d <= 3.4e38) {
      out = static_cast<float>(*d);
    } else {
      Problem(key, "a number");
    }
  }
  template <class Entry>
  void Entries(const char* key, std::vector<Entry>& out) {
    const auto* v = Find(key);
    if (!v) return;
    if (!v->is_array()) {
      Problem(key, "a list");
      return;
    }
    for (std::size_t i = 0; i < v->size(); ++i) {
      const auto& item = (*v)[i];
      std::string where = prefix_ + key + "[" + std::to_string(i) + "].";
      if (!item.is_object()) {
        problems_.push_back(prefix_ + key + "[" + std::to_string(i) + "] is not an object; entry skipped");
        continue;
      }
      Entry e;
      Reader r(item, where, problems_);
      r.Int("level", e.level);
      r.Int("id", e.id);
      r.Int("cardObtained", e.cardObtained);
      r.Bool("unlocked", e.unlocked);
      out.push_back(e);
    }
  }

 private:
  const engine::OrderedJson* Find(const char* key) const {
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }
  void Problem(const char* key, const char* expected) {
    problems_.push_back(prefix_ + key + " is not " + expected + "; default kept");
  }
  const engine::OrderedJson& j_;
  std::string prefix_;
  std::vector<std::string>& problems_;
};

}  // namespace

void GunSaveClass::InitializeGuns() {
  playerLevel = 1;
  currentLevelIndex = 0;
  currentMaxLevel = 15;
  levelUnlocked = 1;
  sessionCount = 0;
  removeAds = false;
  isLevelUp = false;
  currentSpecialWeaponEquipped = 0;
  currentTroopEquipped = 0;
  currentMoney = 0;
  currentGunEquipped = 0;
  music_On = true;
  sfx_On = true;
  haptics_On = true;
  GoldenAds_counter = 0;
  totalGun = 6;
  totalSpecialWeapon = 3;
  totalTroop = 3;
  AppendFirstRun(guns, totalGun);
  AppendFirstRun(specialWeapons, totalSpecialWeapon);
  AppendFirstRun(troops, totalTroop);
  isInitialized = true;
}

GunUserData& GunSaveClass::GetGunUserData(int id) {
  return FindOrUnstored(guns, unstoredGun_, id);
}
SpecialWeaponUserData& GunSaveClass::GetSpecialWeaponUserData(int id) {
  return FindOrUnstored(specialWeapons, unstoredSpecialWeapon_, id);
}
TroopUserData& GunSaveClass::GetTroopUserData(int id) {
  return FindOrUnstored(troops, unstoredTroop_, id);
}

std::string GunSaveClass::ToJsonText() const {
  engine::OrderedJson j = engine::OrderedJson::object();
  j["sessionCount"] = sessionCount;
  j["removeAds"] = removeAds;
  j["isInitialized"] = isInitialized;
  j["guns"] = EntriesToJson(guns);
  j["specialWeapons"] = EntriesToJson(specialWeapons);
  j["troops"] = EntriesToJson(troops);
  j["playerLevel"] = playerLevel;
  j["currentLevelIndex"] = currentLevelIndex;
  j["currentMaxLevel"] = currentMaxLevel;
  j["levelUnlocked"] = levelUnlocked;
  j["isLevelUp"] = isLevelUp;
  // Written in its shortest float form (0.1, not 0.10000000149011612).
  j["currentMoney"] = engine::ShortestFloat(currentMoney);
  j["currentGunEquipped"] = currentGunEquipped;
  j["currentSpecialWeaponEquipped"] = currentSpecialWeaponEquipped;
  j["currentTroopEquipped"] = currentTroopEquipped;
  j["GoldenAds_counter"] = GoldenAds_counter;
  j["music_On"] = music_On;
  j["sfx_On"] = sfx_On;
  j["haptics_On"] = haptics_On;
  return j.dump();
}

std::optional<GunSaveClass> GunSaveClass::FromJsonText(std::string_view text, std::string& error,
                                                       std::vector<std::string>& problems) {
  auto parsed = engine::ParseOrderedJson(text, &error);
  if (!parsed) return std::nullopt;
  if (!parsed->is_object()) {
    error = "the record is not a JSON object";
    return std::nullopt;
  }
  const engine::OrderedJson& j = *parsed;
  GunSaveClass r;
  Reader in(j, "", problems);
  in.Int("sessionCount", r.sessionCount);
  in.Bool("removeAds", r.removeAds);
  in.Bool("isInitialized", r.isInitialized);
  in.Entries("guns", r.guns);
  in.Entries("specialWeapons", r.specialWeapons);
  in.Entries("troops", r.troops);
  in.Int("playerLevel", r.playerLevel);
  in.Int("currentLevelIndex", r.currentLevelIndex);
  in.Int("currentMaxLevel", r.currentMaxLevel);
  in.Int("levelUnlocked", r.levelUnlocked);
  in.Bool("isLevelUp", r.isLevelUp);
  in.Float("currentMoney", r.currentMoney);
  in.Int("currentGunEquipped", r.currentGunEquipped);
  in.Int("currentSpecialWeaponEquipped", r.currentSpecialWeaponEquipped);
  in.Int("currentTroopEquipped", r.currentTroopEquipped);
  in.Int("GoldenAds_counter", r.GoldenAds_counter);
  in.Bool("music_On", r.music_On);
  in.Bool("sfx_On", r.sfx_On);
  in.Bool("haptics_On", r.haptics_On);
  return r;
}
