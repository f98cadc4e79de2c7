// The content check refuses enemy templates that would keep a wave from ending or stop an enemy at
// its first frame; the game's own enemies pass it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "battle/mission/mission_content_check.h"
#include "engine/core/log.h"
#include "scratch_data_folder.h"

namespace {

// A rifle trooper as the game's template has it, reduced to what the rules look at.
const char* const kGoodTrooper = R"({"template": {"name": "Trooper", "tag": "TroopEnemy", "active": false,
  "components": [{"type": "BoxCollider"}, {"type": "EnemyHealth", "fields": {"slider": "Bar", "maxHp": 100}},
                 {"type": "NavAgent"}, {"type": "TroopEnemy", "fields": {"firePoint": "Muzzle"}}],
  "children": [{"name": "Bar", "components": [{"type": "Slider"}]}, {"name": "Muzzle"}]}})";

struct BrokenEnemy {
  const char* what;
  // Split at the first "=>": the left side must occur in the good trooper, and its first
  // occurrence is replaced by the right side. An empty right side deletes the text, which is how a
  // whole component is dropped.
  const char* edit;   // "from=>to" applied to the good trooper
  const char* field;  // the field the error names
};

class EnemyContentCheckTest : public testing::TestWithParam<BrokenEnemy> {
 protected:
  std::vector<engine::ContentError> Check(const std::string& text) {
    const std::filesystem::path dir =
        std::filesystem::path(scratch.Root()) / "content" / "templates" / "enemies";
    // An ofstream does not create folders: without this the write would fail silently and the
    // check would find no trooper to judge.
    std::filesystem::create_directories(dir);
    // The unnamed stream is closed at the end of this statement, so the text is written out before
    // the check reads the folder.
    std::ofstream(dir / "Trooper.json") << text;
    return CheckMissionContent((std::filesystem::path(scratch.Root()) / "content").string());
  }
  testing_support::ScratchDataFolder scratch;
  engine::LogCapture log;
};

// Run through TEST_F, this case has no parameter, so GetParam must not be called here.
TEST_F(EnemyContentCheckTest, AWellFormedEnemyAndTheGamesOwnEnemiesPass) {
  EXPECT_TRUE(Check(kGoodTrooper).empty());
  EXPECT_TRUE(CheckMissionContent(engine::DefaultContentRoot()).empty());
}

TEST_P(EnemyContentCheckTest, RefusesAnEnemyThatCouldKeepItsWaveFromEnding) {
  std::string text = kGoodTrooper;
  const std::string edit = GetParam().edit;
  const auto sep = edit.find("=>");
  const std::string from = edit.substr(0, sep), to = edit.substr(sep + 2);
  // A failed find would make replace throw; stopping here also tells which edit no longer matches
  // when kGoodTrooper is changed.
  ASSERT_NE(text.find(from), std::string::npos) << from;
  text.replace(text.find(from), from.size(), to);
  const auto errors = Check(text);
  // Each edit must raise one error alone. The assert also keeps errors[0] below from reading an
  // empty list.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].field, GetParam().field);
  EXPECT_EQ(errors[0].file, "templates/enemies/Trooper.json");
}
// Cases are named by index because gtest names cannot hold the spaces and commas of the
// descriptions.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyContentCheckTest,
    testing::Values(
        BrokenEnemy{"a tag whose death is not reported", R"e("tag": "TroopEnemy"=>"tag": "Soldier")e",
                    "tag"},
        BrokenEnemy{"no hit points", R"e("maxHp": 100=>"maxHp": 0)e", "EnemyHealth.maxHp"},
        BrokenEnemy{"no health", R"e({"type": "EnemyHealth", "fields": {"slider": "Bar", "maxHp": 100}},=>)e",
                    "EnemyHealth"},
        BrokenEnemy{"no box collider", R"e({"type": "BoxCollider"}, =>)e", "BoxCollider"},
        BrokenEnemy{"no agent to walk on", R"e({"type": "NavAgent"}, =>)e", "NavAgent"},
        BrokenEnemy{"no muzzle", R"e({"firePoint": "Muzzle"}=>{})e", "TroopEnemy.firePoint"},
        BrokenEnemy{"stored active, so the pool fill runs it", R"e("active": false,=>)e", "active"}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
