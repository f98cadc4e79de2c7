/*
 * Follows the player's record through whole runs: loaded when SaveAndLoad wakes, changed in
 * memory, written by Save or by quitting, and read back by a second run over the same folder.
 * Damaged files go through a table whose rows give the text, the expected log fragment and the
 * checks on what was loaded. The first component holds the static instance, so a second run has to
 * call ResetRunState before it builds its scene. Small components between the tests ask for saves
 * inside a frame, where the write waits for the frame's end, a quit or a finished scene change.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <limits>

#include "core/data_assets.h"
#include "core/ddol_containers.h"
#include "core/item_holders.h"
#include "engine/core/time.h"
#include "foundation_fixture.h"

using engine::LogLevel;
using engine::SceneObject;
using engine::World;

namespace {
// The record's top-level keys in the order they are written. The fresh-player test compares them
// by position, so a new field needs its name here at the same place as in the written text.
const char* const kKeys[] = {"sessionCount",
                             "removeAds",
                             "isInitialized",
                             "guns",
                             "specialWeapons",
                             "troops",
                             "playerLevel",
                             "currentLevelIndex",
                             "currentMaxLevel",
                             "levelUnlocked",
                             "isLevelUp",
                             "currentMoney",
                             "currentGunEquipped",
                             "currentSpecialWeaponEquipped",
                             "currentTroopEquipped",
                             "GoldenAds_counter",
                             "music_On",
                             "sfx_On",
                             "haptics_On"};

// Reads the record in its own wake, as the play scene's readers do.
class RecordReader : public engine::Component {
 public:
  SaveAndLoad* seen = nullptr;
  void OnWake() override { seen = SaveAndLoad::instance(); }
};
}  // namespace

class SaveAndLoadTest : public FoundationTest {
 protected:
  SaveAndLoad* StartRun() {
    SaveAndLoad* save = nullptr;
    LoadScene(0, [&](World& w) { save = w.CreateObject("SaveAndLoad")->AddComponent<SaveAndLoad>(); });
    return save;
  }
  // A new run of the program over the same data folder.
  SaveAndLoad* Restart() {
    tw_.reset();
    // The instance is static and outlives a world. If it were still set, the new component would
    // count as a later copy: it would skip the file and destroy itself.
    SaveAndLoad::ResetRunState();
    tw_ = std::make_unique<testing_support::TestWorld>();
    SaveAndLoad* save = nullptr;
    tw_->world.RegisterScene(0, "Map", [&](World& w) {
      save = w.CreateObject("SaveAndLoad")->AddComponent<SaveAndLoad>();
      return true;
    });
    tw_->world.LoadSceneNow(0);
    return save;
  }
  // Holds the world made by Restart, separate from the one StartRun uses. The next Restart
  // destroys it, so a pointer returned by an earlier Restart must not be used after that.
  std::unique_ptr<testing_support::TestWorld> tw_;
};

// The name is appended to the data folder's path without a separator; the data folder is the game
// folder's "files", so the record lands inside the game's folder.
TEST_F(SaveAndLoadTest, SaveFileLiesInTheGameFolderNamedAfterTheDataFolder) {
  EXPECT_EQ(engine::DataFolder::Path(), dataFolder.Root() + "/files");
  EXPECT_EQ(SaveAndLoad::SavePath(), dataFolder.Root() + "/filessaveAndLoad.Json");
  // Trailing slashes are dropped before the folder name is added: a root of "/d//" gives
  // "/d/files".
  EXPECT_EQ(engine::DataFolder::FilesFolderOf(dataFolder.Root() + "//"), dataFolder.Root() + "/files");
  SaveAndLoad* save = StartRun();
  save->Save();
  EXPECT_TRUE(engine::FileExists(dataFolder.Root() + "/filessaveAndLoad.Json"));
  EXPECT_FALSE(engine::FileExists(dataFolder.Root() + "/files/saveAndLoad.Json"));
}

TEST_F(SaveAndLoadTest, FreshPlayerGetsFirstRunValuesAndNoFileUntilSave) {
  // Stops the clock first, so that the value 1 below can only come from the component's wake.
  engine::Time::SetTimeScale(0);
  SaveAndLoad* save = StartRun();
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
  EXPECT_EQ(SaveAndLoad::instance(), save);
  EXPECT_TRUE(save->gameObject().IsKeptAcrossLoads());
  const GunSaveClass& r = save->gunSaveClass;
  EXPECT_TRUE(r.isInitialized);
  ASSERT_EQ(r.guns.size(), 6u);
  ASSERT_EQ(r.specialWeapons.size(), 3u);
  ASSERT_EQ(r.troops.size(), 3u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(r.guns[i].id, i);
    EXPECT_EQ(r.guns[i].level, 1);
    // Only id 0 starts unlocked, so a new player has one usable gun while the other five are
    // stored but locked.
    EXPECT_EQ(r.guns[i].unlocked, i == 0);
  }
  EXPECT_TRUE(r.specialWeapons[0].unlocked && !r.specialWeapons[2].unlocked);
  EXPECT_TRUE(r.troops[0].unlocked && !r.troops[1].unlocked);
  EXPECT_EQ(r.currentMaxLevel, 15);
  EXPECT_EQ(r.levelUnlocked, 1);
  EXPECT_TRUE(r.music_On && r.sfx_On && r.haptics_On);
  EXPECT_FALSE(engine::FileExists(SaveAndLoad::SavePath()));

  save->Save();
  std::string text = ReadSave();
  EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos) << "compact form";
  auto j = engine::ParseOrderedJson(text);
  ASSERT_TRUE(j && j->is_object());
  // Stops the test if the counts differ, because the loop below uses the position in the parsed
  // object as an index into kKeys.
  ASSERT_EQ(j->size(), std::size(kKeys));
  std::size_t k = 0;
  for (auto it = j->begin(); it != j->end(); ++it, ++k) EXPECT_EQ(it.key(), kKeys[k]);
  const std::string head =
      R"({"sessionCount":0,"removeAds":false,"isInitialized":true,"guns":[{"level":1,"id":0,)"
      R"("cardObtained":0,"unlocked":true},{"level":1,"id":1,"cardObtained":0,"unlocked":false},)";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // Money is a float and is written with a decimal point even when whole: 0.0, where the equipped
  // gun's id is a plain 0.
  EXPECT_NE(text.find(R"("currentMoney":0.0,"currentGunEquipped":0,)"), std::string::npos) << text;
}

TEST_F(SaveAndLoadTest, RecordSurvivesARestartAndQuitWritesIt) {
  SaveAndLoad* save = StartRun();
  // 0.1 has no exact float. Widened to double it would print as 0.10000000149011612, so the check
  // for 0.1 shows that the shortest text that reads back to the same float is written.
  save->gunSaveClass.currentMoney = 0.1f;
  save->gunSaveClass.sessionCount = 4;
  // For a known id the getter returns a reference into the stored list, so this assignment changes
  // the record itself.
  save->gunSaveClass.GetGunUserData(3).cardObtained = 7;
  // No Save is called before this; quitting alone has to write the record.
  world().Quit();
  EXPECT_NE(ReadSave().find(R"("currentMoney":0.1,)"), std::string::npos) << ReadSave();

  SaveAndLoad* again = Restart();
  EXPECT_EQ(again->gunSaveClass.sessionCount, 4);
  EXPECT_EQ(again->gunSaveClass.currentMoney, 0.1f);
  EXPECT_EQ(again->gunSaveClass.GetGunUserData(3).cardObtained, 7);
  EXPECT_EQ(again->gunSaveClass.guns.size(), 6u);
}

TEST_F(SaveAndLoadTest, UnknownIdGivesAnUnstoredLockedEntry) {
  SaveAndLoad* save = StartRun();
  // Id 9 is not in the list, so the reference leads to an entry outside the record. Callers can
  // read it without a check, but the changes made to it below reach neither the list, which stays
  // at 6, nor the file.
  GunUserData& e = save->gunSaveClass.GetGunUserData(9);
  EXPECT_EQ(e.id, 9);
  EXPECT_EQ(e.level, 0);
  EXPECT_FALSE(e.unlocked);
  e.unlocked = true;
  e.level = 5;
  EXPECT_EQ(save->gunSaveClass.GetTroopUserData(4).id, 4);
  EXPECT_FALSE(save->gunSaveClass.GetSpecialWeaponUserData(3).unlocked);
  save->Save();
  EXPECT_EQ(ReadSave().find(R"("id":9)"), std::string::npos);
  EXPECT_EQ(save->gunSaveClass.guns.size(), 6u);
}

TEST_F(SaveAndLoadTest, SecondSaveComponentResetsClocksDestroysItselfAndLeavesTheRecord) {
  SaveAndLoad* save = StartRun();
  save->gunSaveClass.currentMoney = 42;
  // Sets both clocks to values other than the defaults, so that the checks below show the copy's
  // wake resetting them even though the copy then removes itself.
  engine::Time::SetTimeScale(0);
  engine::Time::SetTargetFrameRate(30);
  SaveAndLoad* copy = nullptr;
  RecordReader* reader = nullptr;
  LoadScene(1, [&](World& w) {
    copy = w.CreateObject("SaveCopy")->AddComponent<SaveAndLoad>();
    // Gives the copy a different amount, so that a record taken over from it would show as 7
    // instead of 42.
    copy->gunSaveClass.currentMoney = 7;
    reader = w.CreateObject("Reader")->AddComponent<RecordReader>();
  });
  EXPECT_EQ(reader->seen, save) << "the copy that removed itself is never handed out";
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
  Step();
  EXPECT_EQ(world().FindObject("SaveCopy"), nullptr);
  EXPECT_EQ(SaveAndLoad::instance(), save);
  EXPECT_EQ(save->gunSaveClass.currentMoney, 42);
}

TEST_F(SaveAndLoadTest, ALaterCopyNeverReadsTheFile) {
  SaveAndLoad* save = StartRun();
  // Garbage now: a copy that read it would log, set it aside and start afresh.
  WriteSave("not a record");
  LoadScene(1, [&](World& w) { w.CreateObject("SaveCopy")->AddComponent<SaveAndLoad>(); });
  Step();
  EXPECT_EQ(SaveAndLoad::instance(), save);
  EXPECT_EQ(ReadSave(), "not a record");
  EXPECT_FALSE(engine::FileExists(SaveAndLoad::SavePath() + ".unreadable"));
}

TEST_F(SaveAndLoadTest, SaveBeforeLoadWritesNothing) {
  WriteSave(R"({"sessionCount":3,"isInitialized":true})");
  LoadScene(0, [&](World& w) {
    SceneObject* o = w.CreateObject("Dormant");
    o->AddComponent<SaveAndLoad>();
    // Switched off while the scene is still being built, so the component does not wake and the
    // file is not read. Its record then holds only defaults, and writing it would replace the
    // stored session count of 3.
    o->SetActive(false);
  });
  world().FindObject("Dormant");  // inactive: not found
  auto* dormant = world().ActiveScene().Roots()[0]->GetComponent<SaveAndLoad>();
  dormant->Save();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "before the record was loaded"));
  EXPECT_EQ(ReadSave(), R"({"sessionCount":3,"isInitialized":true})");
}

// A whole first-run record, as the game writes it, changed by `edit`.
std::string Record(const std::function<void(engine::OrderedJson&)>& edit) {
  // Uses 4, 250 and 3 where a first run has 0, 0 and 1, so a row can tell a value kept from the
  // file from a default. It runs while the table below is initialised, before any test starts, and
  // so must not rely on the fixture or a data folder.
  GunSaveClass r;
  r.InitializeGuns();
  r.sessionCount = 4;
  r.currentMoney = 250;
  r.levelUnlocked = 3;
  auto j = engine::ParseOrderedJson(r.ToJsonText());
  edit(*j);
  return j->dump();
}

// The brackets balance, 75000 each way, so the text is well-formed and is refused for its depth
// alone. A reader that calls itself for each level would need 75000 nested calls.
std::string DeepGuns() {
  // 150 KB of nested lists, then another key.
  return R"({"guns":)" + std::string(75000, '[') + std::string(75000, ']') + R"(,"sessionCount":3})";
}

// One damaged file and what loading it must do. The parameterised test below writes the text,
// starts a run and then applies the other members.
struct DamagedSave {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and has
  // to be unique in the table.
  const char* name;
  std::string text;
  // Unreadable files are moved aside and the game starts fresh; readable ones are copied aside
  // and load with the changes named in the log line.
  bool readable;
  const char* logged;  // a fragment of the one error line
  std::function<void(const GunSaveClass&)> loads;
};

// Expects a first-run record. For text made by Record, the 0 for sessions and money also shows
// that the file's 4 and 250 were not taken over.
void Fresh(const GunSaveClass& r) {
  EXPECT_EQ(r.sessionCount, 0);
  EXPECT_EQ(r.currentMoney, 0);
  EXPECT_EQ(r.guns.size(), 6u);
}

const DamagedSave kDamagedSaves[] = {
    {"Unparsable", R"({"sessionCount":5,)", false, "does not parse", Fresh},
    {"Empty", "", false, "does not parse", Fresh},
    {"NotAnObject", "[1,2,3]", false, "not a JSON object", Fresh},
    {"NestedTooDeep", DeepGuns(), false, "nest deeper", Fresh},
    {"MistypedFields",
     R"({"sessionCount":5,"isInitialized":true,"currentMoney":"lots","music_On":1,"levelUnlocked":4,)"
     R"("guns":[{"level":"x","id":0,"cardObtained":1,"unlocked":true},"junk"]})",
     true, "currentMoney is not a number",
     [](const GunSaveClass& r) {
       EXPECT_EQ(r.sessionCount, 5);
       EXPECT_EQ(r.currentMoney, 0);
       EXPECT_TRUE(r.music_On);
       EXPECT_EQ(r.levelUnlocked, 4);
       // The text entry "junk" is dropped and the list is not filled up to six again, because this
       // record is marked as initialised. Compare the row below, where it is not.
       ASSERT_EQ(r.guns.size(), 1u);
       EXPECT_EQ(r.guns[0].level, 1) << "a mistyped level is no level below 1";
       EXPECT_EQ(r.guns[0].cardObtained, 1);
     }},
    {"NeverInitialised",
     R"({"sessionCount":9,"isInitialized":false,"guns":[{"level":7,"id":0,"cardObtained":2,"unlocked":true}],)"
     R"("currentMoney":500,"currentMaxLevel":3})",
     true, "never initialised",
     [](const GunSaveClass& r) {
       // The record's own values go back to first-run ones, but its gun entry is kept.
       // Initialising then adds the ids that are absent, so the stored gun 0 with level 7 stays in
       // front and ids 1 to 5 follow.
       EXPECT_TRUE(r.isInitialized);
       EXPECT_EQ(r.sessionCount, 0);
       EXPECT_EQ(r.currentMoney, 0);
       EXPECT_EQ(r.currentMaxLevel, 15);
       ASSERT_EQ(r.guns.size(), 6u) << "one entry per id";
       EXPECT_EQ(r.guns[0].level, 7) << "the older entry stays in front";
       EXPECT_EQ(r.guns[1].id, 1);
       EXPECT_EQ(r.specialWeapons.size(), 3u);
     }},
    {"InitialisedFlagMissing", Record([](auto& j) { j.erase("isInitialized"); }), true,
     "isInitialized is missing", Fresh},
    {"KeyMissing", Record([](auto& j) { j.erase("currentMoney"); }), true, "currentMoney is missing",
     [](const GunSaveClass& r) {
       EXPECT_EQ(r.currentMoney, 0);
       EXPECT_EQ(r.sessionCount, 4);
       EXPECT_EQ(r.levelUnlocked, 3);
     }},
    {"UnknownKey", Record([](auto& j) { j["coins"] = 99; }), true, "unknown key 'coins'",
     [](const GunSaveClass& r) { EXPECT_EQ(r.currentMoney, 250); }},
    {"OutOfRangeIds", Record([](auto& j) {
       // Each id is checked against its own list. Six guns allow 0 to 5, so 9 becomes 0; three
       // special weapons allow 0 to 2, so 2 is the highest valid id and stays; the troop id -1
       // becomes 0.
       j["currentGunEquipped"] = 9;
       j["currentSpecialWeaponEquipped"] = 2;
       j["currentTroopEquipped"] = -1;
       j["currentLevelIndex"] = 40;
       j["sessionCount"] = -3;
     }),
     true, "currentGunEquipped 9 is outside 0..5",
     [](const GunSaveClass& r) {
       EXPECT_EQ(r.currentGunEquipped, 0);
       EXPECT_EQ(r.currentSpecialWeaponEquipped, 2);
       EXPECT_EQ(r.currentTroopEquipped, 0);
       EXPECT_EQ(r.currentLevelIndex, 0);
       EXPECT_EQ(r.sessionCount, 0);
       EXPECT_EQ(r.currentMoney, 250);
     }},
    {"LevelCountTooLow", Record([](auto& j) { j["currentMaxLevel"] = INT_MIN; }), true,
     "currentMaxLevel -2147483648 is outside 1..",
     [](const GunSaveClass& r) { EXPECT_EQ(r.currentMaxLevel, 15); }},
    {"LevelCountZero", Record([](auto& j) {
       j["currentMaxLevel"] = 0;
       // Depends on the order of the checks. Against the stored count of 0, index 2 would be
       // refused; the count has to be replaced by 15 first, and then 2 is in range.
       j["currentLevelIndex"] = 2;
     }),
     true, "currentMaxLevel 0",
     [](const GunSaveClass& r) {
       EXPECT_EQ(r.currentMaxLevel, 15);
       EXPECT_EQ(r.currentLevelIndex, 2) << "checked against the level count kept";
     }},
    {"BadEntries", Record([](auto& j) {
       j["guns"][1]["level"] = 0;
       j["guns"][2]["cardObtained"] = -3;
       j["guns"][3]["id"] = 6;
       j["guns"][4]["id"] = 0;
       j["troops"][0]["cardObtained"] = 5;
     }),
     true, "guns[3] has id 6",
     [](const GunSaveClass& r) {
       // Entry 3 goes because id 6 is above 5, and entry 4 because id 0 is already taken by entry
       // 0. Ids 0, 1, 2 and 5 remain. Entries 1 and 2 have only a bad field, so they stay with
       // that field at its default.
       ASSERT_EQ(r.guns.size(), 4u) << "out-of-range and repeated ids dropped";
       EXPECT_EQ(r.guns[1].level, 1);
       EXPECT_EQ(r.guns[2].cardObtained, 0);
       EXPECT_EQ(r.troops[0].cardObtained, 5);
     }},
    // Values that would overflow the game's arithmetic later (a price, a level's neighbour).
    {"ItemLevelOverflows", Record([](auto& j) { j["guns"][1]["level"] = INT_MAX; }), true,
     "guns[1].level 2147483647 is outside 1..1000; 1 used",
     [](const GunSaveClass& r) {
       EXPECT_EQ(r.guns[1].level, 1);
       EXPECT_EQ(r.currentMoney, 250);
     }},
    {"LevelUnlockedOverflows", Record([](auto& j) { j["levelUnlocked"] = INT_MIN; }), true,
     "levelUnlocked -2147483648 is outside 1..16",
     [](const GunSaveClass& r) {
       // The upper limit is the level count plus one, 15 + 1 = 16, which leaves room for the state
       // after the last level is won. The next row tries 17, the first value beyond it.
       EXPECT_EQ(r.levelUnlocked, 1);
       EXPECT_EQ(r.sessionCount, 4);
     }},
    {"LevelUnlockedPastTheLastLevel", Record([](auto& j) { j["levelUnlocked"] = 17; }), true,
     "levelUnlocked 17 is outside 1..16", [](const GunSaveClass& r) { EXPECT_EQ(r.levelUnlocked, 1); }},
    {"CountersOutOfRange", Record([](auto& j) {
       j["sessionCount"] = INT_MAX;
       j["GoldenAds_counter"] = -1;
       j["playerLevel"] = 0;
       // Fits an int, which goes up to 2147483647, so it is the range check and not the conversion
       // that refuses it.
       j["troops"][1]["cardObtained"] = 2000000000;
     }),
     true, "sessionCount 2147483647 is outside 0..1000000000",
     [](const GunSaveClass& r) {
       EXPECT_EQ(r.sessionCount, 0);
       EXPECT_EQ(r.GoldenAds_counter, 0);
       EXPECT_EQ(r.playerLevel, 1);
       EXPECT_EQ(r.troops[1].cardObtained, 0);
       EXPECT_EQ(r.levelUnlocked, 3);
     }},
    // A key given twice: the first, complete value is the one kept.
    {"RepeatedKeyAppended",
     [] {
       // A JSON object in memory holds a key once, so the repeat has to be made in the text: the
       // closing brace is cut off and a second, empty list is added. If the last value won, all
       // six guns would be lost.
       std::string t = Record([](auto& j) { j["guns"][2]["cardObtained"] = 8; });
       return t.substr(0, t.size() - 1) + R"(,"guns":[]})";
     }(),
     true, "key 'guns' appears more than once; its first value is kept",
     [](const GunSaveClass& r) {
       ASSERT_EQ(r.guns.size(), 6u);
       EXPECT_EQ(r.guns[2].cardObtained, 8);
     }},
    {"RepeatedKeyInAnEntry",
     [] {
       std::string t = Record([](auto&) {});
       // Puts level 4 before the id and level 9 after it, within the same entry. The first one
       // counts, so the gun loads with level 4.
       const std::string from = R"({"level":1,"id":0,)";
       return t.replace(t.find(from), from.size(), R"({"level":4,"id":0,"level":9,)");
     }(),
     true, "key 'guns[0].level' appears more than once",
     [](const GunSaveClass& r) { EXPECT_EQ(r.guns[0].level, 4); }},
    // Valid numbers too large for a double cost only their own field.
    {"NumberTooLargeInOneField",
     [] {
       // The number is only a marker to find and replace in the text, since a double cannot hold
       // 1e400; its largest value is about 1.8e308. The marker must not occur elsewhere in the
       // record, because only the first match is replaced.
       std::string t = Record([](auto& j) { j["currentMoney"] = 12345; });
       return t.replace(t.find("12345"), 5, "1e400");
     }(),
     true, "currentMoney is a number too large to read; default used",
     [](const GunSaveClass& r) {
       EXPECT_EQ(r.currentMoney, 0);
       EXPECT_EQ(r.sessionCount, 4);
       EXPECT_EQ(r.levelUnlocked, 3);
       EXPECT_EQ(r.guns.size(), 6u);
     }},
    {"LongIntegerInAnEntry",
     [] {
       std::string t = Record([](auto& j) { j["guns"][3]["cardObtained"] = 12345; });
       // A minus sign and 400 digits: too long for any built-in integer and also beyond a double,
       // so neither way of reading it can succeed.
       return t.replace(t.find("12345"), 5, "-" + std::string(400, '7'));
     }(),
     true, "guns[3].cardObtained is a number too large to read",
     [](const GunSaveClass& r) {
       ASSERT_EQ(r.guns.size(), 6u);
       EXPECT_EQ(r.guns[3].cardObtained, 0);
       EXPECT_EQ(r.currentMoney, 250);
     }},
    // Not JSON at all: unreadable, as any other text that does not parse.
    {"NaNIsNotJson",
     [] {
       std::string t = Record([](auto& j) { j["currentMoney"] = 12345; });
       // The grammar of JSON has no such word, so the whole text fails to parse. That differs from
       // 1e400 above, which is valid JSON and costs only its own field.
       return t.replace(t.find("12345"), 5, "NaN");
     }(),
     false, "does not parse", Fresh},
    {"InfinityIsNotJson",
     [] {
       std::string t = Record([](auto& j) { j["currentMoney"] = 12345; });
       return t.replace(t.find("12345"), 5, "-Infinity");
     }(),
     false, "does not parse", Fresh},
};

class DamagedSaveTest : public SaveAndLoadTest, public ::testing::WithParamInterface<DamagedSave> {};

TEST_P(DamagedSaveTest, LoadsWhatItCanAndSetsTheOriginalAsideByteForByte) {
  ExpectErrors();
  const DamagedSave& c = GetParam();
  WriteSave(c.text);
  SaveAndLoad* save = StartRun();
  const std::string aside = SaveAndLoad::SavePath() + (c.readable ? ".original" : ".unreadable");
  // One line for the whole load, even in rows with several damaged fields. It has to name both a
  // problem and the place of the copy.
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  const std::string line = log.Texts(LogLevel::Error)[0];
  EXPECT_NE(line.find(c.logged), std::string::npos) << line;
  EXPECT_NE(line.find(aside), std::string::npos) << "the line says where the copy is: " << line;
  // The optional returned for a file that cannot be read compares unequal to the text, so an
  // absent copy fails here as well. Comparing inside EXPECT_TRUE keeps a failure from printing the
  // whole text, 150 KB in one row.
  EXPECT_TRUE(engine::ReadWholeFile(aside) == c.text) << "the original, byte for byte";
  c.loads(save->gunSaveClass);

  save->Save();
  std::string error;
  std::vector<std::string> problems;
  // Reads the new file with the same parser that judged the damaged one. An empty problem list
  // shows that the repaired record will not be reported or copied aside again at the next start.
  auto written = GunSaveClass::FromJsonText(ReadSave(), error, problems);
  ASSERT_TRUE(written) << error;
  // The message is evaluated only when the check fails, so the first element is not touched while
  // the list is empty.
  EXPECT_TRUE(problems.empty()) << problems[0];
  EXPECT_EQ(written->ToJsonText(), save->gunSaveClass.ToJsonText()) << "the record written is the one loaded";
  EXPECT_TRUE(engine::ReadWholeFile(aside) == c.text) << "saving leaves the copy alone";
}

// The table is defined above in the same source file and is therefore initialised before its rows
// are copied here. Moving it below this point would break that order.
INSTANTIATE_TEST_SUITE_P(Files, DamagedSaveTest, ::testing::ValuesIn(kDamagedSaves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveAndLoadTest, ASoundFileIsNotCopiedAndASecondDamagedLoadKeepsTheFirstCopy) {
  WriteSave(Record([](auto&) {}));
  SaveAndLoad* save = StartRun();
  EXPECT_EQ(save->gunSaveClass.currentMoney, 250);
  EXPECT_FALSE(engine::FileExists(SaveAndLoad::SavePath() + ".original"));

  ExpectErrors();
  // One unknown key is enough to make a record count as changed on loading while it stays
  // readable, which leads to the ".original" series of names.
  const std::string first = Record([](auto& j) { j["coins"] = 1; });
  WriteSave(first);
  Restart();
  const std::string second = Record([](auto& j) { j["coins"] = 2; });
  WriteSave(second);
  Restart();
  EXPECT_EQ(engine::ReadWholeFile(SaveAndLoad::SavePath() + ".original"), first);
  // The first copy keeps the plain name, and later ones take .1, .2 and so on, so a second damaged
  // load cannot replace the older original.
  EXPECT_EQ(engine::ReadWholeFile(SaveAndLoad::SavePath() + ".original.1"), second);
}

// Whatever the game itself writes is a sound record: the next run reads it back whole, with no copy.
TEST_F(SaveAndLoadTest, ARecordAtTheEdgesOfItsTypesReadsBackAsItWas) {
  SaveAndLoad* save = StartRun();
  GunSaveClass& r = save->gunSaveClass;
  r.currentMoney = std::numeric_limits<float>::max();
  r.GoldenAds_counter = GunSaveClass::kMaxCount;
  r.sessionCount = GunSaveClass::kMaxCount;
  r.playerLevel = GunSaveClass::kMaxCount;
  r.currentMaxLevel = GunSaveClass::kMaxLevelCount;
  // One above the level count is still valid. The reader checks this field against the count
  // stored in the same record, so the two have to be raised together.
  r.levelUnlocked = GunSaveClass::kMaxLevelCount + 1;
  r.GetGunUserData(1).level = GunSaveClass::kMaxItemLevel;
  r.GetTroopUserData(2).cardObtained = GunSaveClass::kMaxCount;
  const std::string written = r.ToJsonText();
  save->Save();
  save = Restart();
  // Comparing the whole texts covers each written field at once, including those this test does
  // not set.
  EXPECT_EQ(save->gunSaveClass.ToJsonText(), written);
  EXPECT_FALSE(engine::FileExists(SaveAndLoad::SavePath() + ".original"));
}

TEST_F(SaveAndLoadTest, ACopyThatCannotBeMadeKeepsTheFileUnwritten) {
  ExpectErrors();
  const std::string damaged = Record([](auto& j) { j["coins"] = 1; });
  WriteSave(damaged);
  // Every name a copy could take is taken by a folder.
  std::filesystem::create_directory(SaveAndLoad::SavePath() + ".original");
  // Together with the plain name this takes 1001 names, up to .original.1000, which is as far as
  // the search for a free name goes.
  for (int n = 1; n <= 1000; ++n)
    std::filesystem::create_directory(SaveAndLoad::SavePath() + ".original." + std::to_string(n));
  SaveAndLoad* save = StartRun();
  // The load has changed the record and no copy of the original exists. Writing now would destroy
  // the only one, so the save has to fail and say so.
  save->Save();
  EXPECT_EQ(ReadSave(), damaged);
  EXPECT_TRUE(SaveAndLoad::LastSaveFailed());
}

TEST_F(SaveAndLoadTest, ContainersKeepTheFirstCopyAndTheListsStayLive) {
  auto asset = std::make_shared<GunDataSO>();
  asset->gun_Name = "Carbine";
  // Used for both loads of scene 0, so the second builds a full set of copies beside the objects
  // kept from the first.
  auto build = [&](World& w) {
    SceneObject* s = w.CreateObject("SaveAndLoad");
    auto* save = s->AddComponent<SaveAndLoad>();
    SceneObject* guns = w.CreateObject("Guns");
    guns->AddComponent<GunContainerDDOL>();
    SceneObject* weapons = w.CreateObject("SpecialWeapons");
    weapons->AddComponent<SpecialWeaponDDOL>();
    SceneObject* troops = w.CreateObject("Troops");
    troops->AddComponent<TroopDDOL>();
    auto* gun = w.CreateObject("Gun0", guns)->AddComponent<Gun>();
    gun->gunDataSO = asset;
    save->gunList.push_back(gun);
    save->specialWeaponList.push_back(w.CreateObject("SW0", weapons)->AddComponent<SpecialWeapon>());
    save->troopList.push_back(w.CreateObject("T0", troops)->AddComponent<Troop>());
  };
  LoadScene(0, build);
  SaveAndLoad* save = SaveAndLoad::instance();
  LoadScene(1, [](World&) {});
  // Registers scene 0 again before returning to it, as a player does when coming back to the map
  // from another scene.
  world().RegisterScene(0, "Map", [&](World& w) {
    build(w);
    return true;
  });
  ASSERT_TRUE(world().LoadSceneNow(0));
  Step();
  EXPECT_EQ(world().FindAllActive<GunContainerDDOL>().size(), 1u);
  EXPECT_EQ(world().FindAllActive<SpecialWeaponDDOL>().size(), 1u);
  EXPECT_EQ(world().FindAllActive<TroopDDOL>().size(), 1u);
  // The copy's gun is a child of the copy's container and is destroyed with it, which leaves the
  // one below the kept container.
  EXPECT_EQ(world().FindAllActive<Gun>().size(), 1u) << "the copy's holders went with it";
  EXPECT_EQ(world().FindAllActive<SaveAndLoad>().size(), 1u);
  EXPECT_EQ(SaveAndLoad::instance(), save);
  // The list refers to objects kept across loads, so its entries have to be alive still after the
  // scene change and after the copies are gone.
  ASSERT_TRUE(save->gunList[0]);
  EXPECT_EQ(save->gunList[0]->gunDataSO->gun_Name, "Carbine");
  EXPECT_TRUE(save->troopList[0] && save->specialWeaponList[0]);
}

// With every aside name taken, nothing is overwritten: the file stays where it is, unwritten.
struct NoFreeName {
  const char* name;
  std::string text;
  const char* suffix;  // the series a copy would take
};

class NoFreeAsideNameTest : public SaveAndLoadTest, public ::testing::WithParamInterface<NoFreeName> {};

TEST_P(NoFreeAsideNameTest, LeavesTheFileInPlaceAndFailsTheSave) {
  ExpectErrors();
  const NoFreeName& c = GetParam();
  WriteSave(c.text);
  const std::string base = SaveAndLoad::SavePath() + c.suffix;
  // Gives the names in the order they are tried: the plain suffix for 0, then ".1" up to ".1000".
  auto taken = [&](int n) { return n == 0 ? base : base + "." + std::to_string(n); };
  // Gives each file its own text, so that an overwritten one could be recognised.
  for (int n = 0; n <= 1000; ++n) std::ofstream(taken(n)) << "copy " << n;
  SaveAndLoad* save = StartRun();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is taken"));
  save->Save();
  EXPECT_TRUE(SaveAndLoad::LastSaveFailed());
  EXPECT_EQ(ReadSave(), c.text);
  EXPECT_EQ(engine::ReadWholeFile(taken(1000)), "copy 1000") << "the last copy is not overwritten";
  // The search stops at 1000 and does not go on to a further name, so the number of copies in the
  // folder stays bounded.
  EXPECT_FALSE(engine::FileExists(taken(1001)));
}

INSTANTIATE_TEST_SUITE_P(Files, NoFreeAsideNameTest,
                         ::testing::Values(NoFreeName{"Unreadable", "not a record", ".unreadable"},
                                           NoFreeName{"LoadedWithChanges",
                                                      Record([](auto& j) { j["coins"] = 1; }), ".original"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A component asking for saves in its frame, as a purchase and a mission's end do.
class SavesTwice : public engine::Component {
 public:
  // What the file held right after each Save. Once it is filled it also keeps OnUpdate from asking
  // again in later frames.
  std::vector<std::string> seenInFrame;
  void OnUpdate() override {
    SaveAndLoad* save = SaveAndLoad::instance();
    if (!save || !seenInFrame.empty()) return;
    for (int i = 1; i <= 2; ++i) {
      // A different amount for each save shows which state reaches the file: the write at the
      // frame's end has to hold 2 and not 1.
      save->gunSaveClass.currentMoney = static_cast<float>(i);
      save->Save();
      seenInFrame.push_back(engine::ReadWholeFile(SaveAndLoad::SavePath()).value_or("<missing>"));
    }
  }
};

TEST_F(SaveAndLoadTest, SavesAskedForInOneFrameAreOneWriteAtItsEnd) {
  SaveAndLoad* save = StartRun();
  save->Save();  // outside a frame: written at once
  const std::string before = ReadSave();
  auto* saver = world().CreateObject("Saver")->AddComponent<SavesTwice>();
  Step();
  ASSERT_EQ(saver->seenInFrame.size(), 2u);
  EXPECT_EQ(saver->seenInFrame[0], before) << "nothing is written inside the frame";
  EXPECT_EQ(saver->seenInFrame[1], before);
  // The request is cleared by the write, so the next frame does not write the same record again.
  EXPECT_FALSE(save->SaveWaiting());
  EXPECT_NE(ReadSave().find(R"("currentMoney":2.0,)"), std::string::npos) << "the frame's last state";
}

// A save asked for in a frame that ends the run still reaches the file.
class SavesAndQuits : public engine::Component {
 public:
  void OnUpdate() override {
    SaveAndLoad* save = SaveAndLoad::instance();
    if (!save) return;
    save->gunSaveClass.currentMoney = 77;
    // Only marks the record as waiting, since a frame is running. The quit on the next line must
    // write it before the run ends.
    save->Save();
    world().Quit();
  }
};

TEST_F(SaveAndLoadTest, QuitInsideAFrameWritesTheWaitingSave) {
  StartRun();
  world().CreateObject("Quitter")->AddComponent<SavesAndQuits>();
  Step();
  EXPECT_NE(ReadSave().find(R"("currentMoney":77.0,)"), std::string::npos) << ReadSave();
}

TEST_F(SaveAndLoadTest, AReplacedRecordKeepsItsOwnerAndMode) {
  // Only root may give a file to another user, so the test is skipped for everyone else.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the file to another user";
  SaveAndLoad* save = StartRun();
  save->Save();
  ASSERT_EQ(::chown(SaveAndLoad::SavePath().c_str(), 12345, 23456), 0);
  ASSERT_EQ(::chmod(SaveAndLoad::SavePath().c_str(), 0640), 0);
  // A new file put in the old one's place would belong to the running user, here root, with
  // default permissions. Owner, group and mode therefore have to be carried over, or the player's
  // own account could lose access.
  save->gunSaveClass.currentMoney = 5;
  save->Save();
  struct stat st{};
  ASSERT_EQ(::stat(SaveAndLoad::SavePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 23456u);
  // Masks out the file type, which st_mode holds along with the permission bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_NE(ReadSave().find(R"("currentMoney":5.0,)"), std::string::npos);
}

// Another user's record (a run as another user) is the player's progress: never moved aside,
// never replaced.
TEST_F(SaveAndLoadTest, ARecordThisUserMayNotReadIsLeftAndNothingIsSaved) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to become another user for the load";
  ExpectErrors();
  const std::string text = Record([](auto&) {});
  WriteSave(text);
  ASSERT_EQ(::chmod(SaveAndLoad::SavePath().c_str(), 0600), 0);
  // Root reads files whatever their mode, so the load has to run as an ordinary user for the mode
  // 0600 to count. Only the effective id changes, which is what allows the return to root after
  // StartRun.
  ASSERT_EQ(::seteuid(65534), 0);
  SaveAndLoad* save = StartRun();
  ASSERT_EQ(::seteuid(0), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Permission denied"));
  // By now the process is root again and could write the file. The save still has to fail, because
  // the load did not see what the file holds and its record would replace unknown progress.
  save->Save();
  EXPECT_TRUE(SaveAndLoad::LastSaveFailed());
  EXPECT_EQ(ReadSave(), text);
  EXPECT_FALSE(engine::FileExists(SaveAndLoad::SavePath() + ".unreadable"));
}

TEST_F(SaveAndLoadTest, AnUnparsableRecordReachedThroughALinkIsNotQuoted) {
  ExpectErrors();
  const std::string elsewhere = dataFolder.Root() + "/elsewhere";
  // An unclosed text: the parser's message would quote all of it.
  ASSERT_TRUE(engine::WriteNewFile(elsewhere, "\"secret-words here"));
  // Makes the record's path itself a link, so the load reads a file outside the game's own. The
  // log line may say that a link was followed but must not show text from the target.
  std::filesystem::create_symlink(elsewhere, SaveAndLoad::SavePath());
  StartRun();
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  const std::string line = log.Texts(LogLevel::Error)[0];
  EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  EXPECT_NE(line.find("through a link"), std::string::npos) << line;
  EXPECT_EQ(engine::ReadWholeFile(elsewhere), "\"secret-words here") << "the link's target is left alone";
}

// Saves in its wake, as the map's start-up counts a session on every return.
class SavesInWake : public engine::Component {
 public:
  // The file as it was when the new scene woke, read before this component asks for its own save.
  std::string seen;
  void OnWake() override {
    SaveAndLoad* save = SaveAndLoad::instance();
    seen = engine::ReadWholeFile(SaveAndLoad::SavePath()).value_or("<missing>");
    // Starts from 0 in a fresh record, so the file checked at the end has to begin with a session
    // count of 1.
    save->gunSaveClass.sessionCount += 1;
    save->Save();
  }
};
class SavesAndChangesScene : public engine::Component {
 public:
  void OnUpdate() override {
    SaveAndLoad::instance()->gunSaveClass.currentMoney = 9;
    SaveAndLoad::instance()->Save();
    // Asked for in the same update as the save, so one frame ends with both a waiting write and a
    // scene change.
    world().LoadScene(1);
  }
};

TEST_F(SaveAndLoadTest, AFrameEndingInASceneChangeIsWrittenOnceWithTheNewScenesSaves) {
  SaveAndLoad* save = StartRun();
  save->Save();
  const std::string before = ReadSave();
  SavesInWake* waker = nullptr;
  world().RegisterScene(1, "Next", [&](World& w) {
    waker = w.CreateObject("Waker")->AddComponent<SavesInWake>();
    return true;
  });
  world().CreateObject("Leaver")->AddComponent<SavesAndChangesScene>();
  // This one step runs the update, changes the scene and wakes the new objects. The write comes
  // after all of that.
  Step();
  // The pointer is set only when scene 1 is built, so this also shows that the change happened
  // within that step.
  ASSERT_NE(waker, nullptr);
  EXPECT_EQ(waker->seen, before) << "the frame's save waits for the scene change";
  EXPECT_FALSE(save->SaveWaiting()) << "written once the scene is loaded";
  EXPECT_NE(ReadSave().find(R"({"sessionCount":1,)"), std::string::npos) << ReadSave();
  // The money comes from the scene being left and the count from the new scene's wake. Both are in
  // the file because the single write takes the record as it stands after the change.
  EXPECT_NE(ReadSave().find(R"("currentMoney":9.0,)"), std::string::npos) << ReadSave();
}
