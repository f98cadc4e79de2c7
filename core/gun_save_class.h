#pragma once
// The save record: the game's whole persistent state, and the per-item progress entries.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Progress of one main gun, special weapon or troop; `id` is the item's position in the save
// component's holder lists. The three records share one shape and stay three types, so a gun's
// progress can never be handed where a troop's is meant.
struct ItemUserData {
  int level = 0;
  int id = 0;
  int cardObtained = 0;
  bool unlocked = false;

  template <class B>
  static void Describe(B& b) {
    b.Field("level", &ItemUserData::level).Field("id", &ItemUserData::id);
    b.Field("cardObtained", &ItemUserData::cardObtained).Field("unlocked", &ItemUserData::unlocked);
  }
};
struct GunUserData : ItemUserData {};
struct SpecialWeaponUserData : ItemUserData {};
struct TroopUserData : ItemUserData {};

class GunSaveClass {
 public:
  // Field order is the key order of the file.
  int sessionCount = 0;
  bool removeAds = false;
  bool isInitialized = false;
  std::vector<GunUserData> guns;
  std::vector<SpecialWeaponUserData> specialWeapons;
  std::vector<TroopUserData> troops;
  int playerLevel = 1;
  int currentLevelIndex = 0;
  int currentMaxLevel = 15;
  int levelUnlocked = 1;
  bool isLevelUp = false;
  float currentMoney = 0;
  int currentGunEquipped = 0;
  int currentSpecialWeaponEquipped = 0;
  int currentTroopEquipped = 0;
  int GoldenAds_counter = 0;
  bool music_On = true;
  bool sfx_On = true;
  bool haptics_On = true;

  // First-run values; appends the first-run entries behind whatever the lists hold, for the ids
  // they do not hold yet.
  void InitializeGuns();

  // The first stored entry with this id, else a fresh entry (level 0, locked) that is never
  // stored: changes made to it are lost at the next look-up and never reach the file.
  GunUserData& GetGunUserData(int id);
  SpecialWeaponUserData& GetSpecialWeaponUserData(int id);
  TroopUserData& GetTroopUserData(int id);

  int TotalGun() const { return totalGun; }
  int TotalSpecialWeapon() const { return totalSpecialWeapon; }
  int TotalTroop() const { return totalTroop; }

  // The largest level count a file may give; beyond it the file is damaged.
  static constexpr int kMaxLevelCount = 1000;
  // The largest item level a file may give.
  static constexpr int kMaxItemLevel = 1000;
  // The largest count (sessions, cards, watched ads, the player's level) a file may give: far
  // beyond any real play, and far enough below the int's limit that counting on cannot overflow.
  // Counters the game keeps stop here.
  static constexpr int kMaxCount = 1'000'000'000;
  // Deeper JSON is no save record: it is refused while parsing.
  static constexpr int kMaxFileDepth = 16;

  // The file form: one compact JSON object with the record's keys in order.
  std::string ToJsonText() const;
  // Nothing when the text is not a JSON object (`error` says why). Otherwise reads field by field
  // into a new record. Whatever cannot be taken as the file holds it is named in `problems`: a
  // missing, mistyped or out-of-range field (a number too large for a double included) keeps the
  // new-record default, an unknown key is dropped, a repeated key keeps its first value, and of the
  // item entries those with an id outside the item range or a repeated id are dropped, a level
  // outside 1..kMaxItemLevel becomes 1 and cards outside 0..kMaxCount 0.
  static std::optional<GunSaveClass> FromJsonText(std::string_view text, std::string& error,
                                                  std::vector<std::string>& problems);

  template <class B>
  static void Describe(B& b) {
    b.Field("sessionCount", &GunSaveClass::sessionCount).Field("removeAds", &GunSaveClass::removeAds);
    b.Field("isInitialized", &GunSaveClass::isInitialized).Field("guns", &GunSaveClass::guns);
    b.Field("specialWeapons", &GunSaveClass::specialWeapons).Field("troops", &GunSaveClass::troops);
    b.Field("playerLevel", &GunSaveClass::playerLevel)
        .Field("currentLevelIndex", &GunSaveClass::currentLevelIndex);
    b.Field("currentMaxLevel", &GunSaveClass::currentMaxLevel)
        .Field("levelUnlocked", &GunSaveClass::levelUnlocked);
    b.Field("isLevelUp", &GunSaveClass::isLevelUp).Field("currentMoney", &GunSaveClass::currentMoney);
    b.Field("currentGunEquipped", &GunSaveClass::currentGunEquipped);
    b.Field("currentSpecialWeaponEquipped", &GunSaveClass::currentSpecialWeaponEquipped);
    b.Field("currentTroopEquipped", &GunSaveClass::currentTroopEquipped);
    b.Field("GoldenAds_counter", &GunSaveClass::GoldenAds_counter).Field("music_On", &GunSaveClass::music_On);
    b.Field("sfx_On", &GunSaveClass::sfx_On).Field("haptics_On", &GunSaveClass::haptics_On);
  }

 private:
  // Entry counts of the first-run values; not written to the file.
  int totalGun = 6;
  int totalSpecialWeapon = 3;
  int totalTroop = 3;
  // Handed out by the look-ups for ids without a stored entry.
  GunUserData unstoredGun_;
  SpecialWeaponUserData unstoredSpecialWeapon_;
  TroopUserData unstoredTroop_;
};
