#include "core/gun_save_class.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "engine/core/storage.h"

namespace {

// Behind whatever the list holds, for each id it does not hold yet: a list never holds two entries
// of one id, so look-ups keep finding the older entry.
template <class Entry>
void AppendFirstRun(std::vector<Entry>& list, int count) {
  for (int i = 0; i < count; ++i) {
    if (std::any_of(list.begin(), list.end(), [i](const Entry& e) { return e.id == i; })) continue;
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

// Reads a JSON object field by field. Whatever cannot be taken as it is (a missing, mistyped or
// out-of-range field, an unknown key) keeps the default and is named in `problems`.
class Reader {
 public:
  Reader(const engine::OrderedJson& j, std::string prefix, std::vector<std::string>& problems)
      : j_(j), prefix_(std::move(prefix)), problems_(problems) {}

  void Int(const char* key, int& out, std::int64_t min, std::int64_t max) {
    const auto* v = Find(key);
    if (!v) return;
    if (engine::IsNumberOutOfRange(*v)) {
      TooLarge(key);
    } else if (auto i = engine::ReadInt(*v, INT_MIN, INT_MAX)) {
      if (*i >= min && *i <= max) {
        out = static_cast<int>(*i);
      } else {
        problems_.push_back(prefix_ + key + " " + std::to_string(*i) + " is outside " + std::to_string(min) +
                            ".." + std::to_string(max) + "; " + std::to_string(out) + " used");
      }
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
    if (engine::IsNumberOutOfRange(*v)) {
      TooLarge(key);
      return;
    }
    auto d = engine::ReadNumber(*v);
    // Every float the game writes reads back, the largest included: its shortest text form lies a
    // little above it, within the half step that still rounds down to it.
    constexpr double kLargest = std::numeric_limits<float>::max();
    constexpr double kHalfStep = 0x1p103;
    if (d && std::abs(*d) < kLargest + kHalfStep) {
      out = static_cast<float>(std::clamp(*d, -kLargest, kLargest));
    } else {
      Problem(key, "a number");
    }
  }
  // Entries with an id outside 0..count-1, or a second entry of one id, are dropped; a level
  // outside 1..kMaxItemLevel becomes 1, cards outside 0..kMaxCount 0.
  template <class Entry>
  void Entries(const char* key, std::vector<Entry>& out, int count) {
    const auto* v = Find(key);
    if (!v) return;
    if (!v->is_array()) {
      Problem(key, "a list");
      return;
    }
    for (std::size_t i = 0; i < v->size(); ++i) {
      const auto& item = (*v)[i];
      const std::string where = prefix_ + key + "[" + std::to_string(i) + "]";
      if (!item.is_object()) {
        problems_.push_back(where + " is not an object; entry dropped");
        continue;
      }
      Entry e;
      e.level = 1;
      Reader r(item, where + ".", problems_);
      r.Int("level", e.level, 1, GunSaveClass::kMaxItemLevel);
      r.Int("id", e.id, INT_MIN, INT_MAX);
      r.Int("cardObtained", e.cardObtained, 0, GunSaveClass::kMaxCount);
      r.Bool("unlocked", e.unlocked);
      r.Unknown({"level", "id", "cardObtained", "unlocked"});
      if (e.id < 0 || e.id >= count) {
        problems_.push_back(where + " has id " + std::to_string(e.id) + ", outside 0.." +
                            std::to_string(count - 1) + "; entry dropped");
        continue;
      }
      if (std::any_of(out.begin(), out.end(), [&](const Entry& o) { return o.id == e.id; })) {
        problems_.push_back(where + " repeats id " + std::to_string(e.id) + "; entry dropped");
        continue;
      }
      out.push_back(e);
    }
  }
  // Names every key of the object that is not one of `known`.
  void Unknown(std::initializer_list<std::string_view> known) {
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (std::find(known.begin(), known.end(), it.key()) == known.end())
        problems_.push_back(prefix_ + "unknown key '" + it.key() + "' dropped");
  }

 private:
  const engine::OrderedJson* Find(const char* key) {
    auto it = j_.find(key);
    if (it == j_.end()) {
      problems_.push_back(prefix_ + key + " is missing; default used");
      return nullptr;
    }
    return &*it;
  }
  void TooLarge(const char* key) {
    problems_.push_back(prefix_ + key + " is a number too large to read; default used");
  }
  void Problem(const char* key, const char* expected) {
    problems_.push_back(prefix_ + key + " is not " + expected + "; default used");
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
  // The record is three levels deep; anything much deeper is damage, refused before it is built.
  // A repeated key keeps its first value and a number too large for a double costs only its own
  // field; both are changes the log names.
  engine::JsonReport report;
  auto parsed = engine::ParseOrderedJson(text, &error, kMaxFileDepth, &report);
  if (!parsed) return std::nullopt;
  if (!parsed->is_object()) {
    error = "the record is not a JSON object";
    return std::nullopt;
  }
  for (const std::string& key : report.repeatedKeys)
    problems.push_back("key '" + key + "' appears more than once; its first value is kept");
  const engine::OrderedJson& j = *parsed;
  GunSaveClass r;
  Reader in(j, "", problems);
  // Each whole number has a fixed range of its own, wide enough for any real progress and narrow
  // enough that the game's arithmetic on it cannot overflow; none is taken from the content, so a
  // content change never resets progress.
  in.Int("sessionCount", r.sessionCount, 0, kMaxCount);
  in.Bool("removeAds", r.removeAds);
  in.Bool("isInitialized", r.isInitialized);
  in.Entries("guns", r.guns, r.totalGun);
  in.Entries("specialWeapons", r.specialWeapons, r.totalSpecialWeapon);
  in.Entries("troops", r.troops, r.totalTroop);
  in.Int("playerLevel", r.playerLevel, 1, kMaxCount);
  in.Int("currentMaxLevel", r.currentMaxLevel, 1, kMaxLevelCount);
  // Read after the level count they must lie within.
  in.Int("currentLevelIndex", r.currentLevelIndex, 0, r.currentMaxLevel - 1);
  in.Int("levelUnlocked", r.levelUnlocked, 1, r.currentMaxLevel + 1);
  in.Bool("isLevelUp", r.isLevelUp);
  in.Float("currentMoney", r.currentMoney);
  in.Int("currentGunEquipped", r.currentGunEquipped, 0, r.totalGun - 1);
  in.Int("currentSpecialWeaponEquipped", r.currentSpecialWeaponEquipped, 0, r.totalSpecialWeapon - 1);
  in.Int("currentTroopEquipped", r.currentTroopEquipped, 0, r.totalTroop - 1);
  in.Int("GoldenAds_counter", r.GoldenAds_counter, 0, kMaxCount);
  in.Bool("music_On", r.music_On);
  in.Bool("sfx_On", r.sfx_On);
  in.Bool("haptics_On", r.haptics_On);
  in.Unknown({"sessionCount", "removeAds", "isInitialized", "guns", "specialWeapons", "troops", "playerLevel",
              "currentLevelIndex", "currentMaxLevel", "levelUnlocked", "isLevelUp", "currentMoney",
              "currentGunEquipped", "currentSpecialWeaponEquipped", "currentTroopEquipped",
              "GoldenAds_counter", "music_On", "sfx_On", "haptics_On"});
  return r;
}
