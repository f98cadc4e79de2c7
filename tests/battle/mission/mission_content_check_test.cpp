// The content check refuses levels that would keep a mission from ending; the game's own levels
// pass it.
#include "battle/mission/mission_content_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "scratch_data_folder.h"

namespace {

// Checks level files by breaking one known-good level in one place at a time. Each case carries a
// "from=>to" edit of kGoodStage; the parameterised test applies it, wraps the result in a level,
// writes that to a scratch content folder and expects a single error naming the edited rule's
// field. A separate test first shows that the unedited level passes, so a refusal can be put down
// to the edit.
struct BrokenLevel {
  const char* what;
  const char* stage;  // the stage object's JSON (its wave "W" and kind "K" inside)
  const char* field;  // the field the error names
};

// One stage "S" with one wave "W" holding one kind "K"; each case breaks one rule.
std::string LevelText(const std::string& stage) {
  return R"({"template": {"components": [{"type": "LevelController",
      "fields": {"totalEnemyCount": 2, "stageInLevel": ["S"]}}], "children": [)" +
         stage + "]}}";
}
// Object paths start at the template's root: the wave names its kind "S/W/K", not "K", and "." is
// the root, which holds the LevelController.
const char* const kGoodStage = R"({"name": "S", "active": false,
    "components": [{"type": "StageController", "fields": {"waveInStage": ["S/W"], "levelController": "."}}],
    "children": [{"name": "W", "active": false,
      "components": [{"type": "WaveController", "fields": {"waveEnemyType": ["S/W/K"]}}],
      "children": [{"name": "K", "active": false,
        "components": [{"type": "TroopWave", "fields": {"enemyCount": 2, "stageController": "S"}}]}]}]})";

class MissionContentCheckTest : public testing::TestWithParam<BrokenLevel> {
 protected:
  std::vector<engine::ContentError> Check(const std::string& stage) {
    const std::filesystem::path dir = std::filesystem::path(scratch.Root()) / "content" / "templates";
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // check reads it.
    std::ofstream(dir / "Level.json") << LevelText(stage);
    return CheckMissionContent((std::filesystem::path(scratch.Root()) / "content").string());
  }
  testing_support::ScratchDataFolder scratch;
  engine::LogCapture log;
};

TEST_F(MissionContentCheckTest, AWellFormedLevelAndTheGamesOwnContentPass) {
  EXPECT_TRUE(Check(kGoodStage).empty());
  EXPECT_TRUE(CheckMissionContent(engine::DefaultContentRoot()).empty());
}

TEST_P(MissionContentCheckTest, RefusesALevelThatCouldNotEnd) {
  std::string stage = kGoodStage;
  const std::string broken = GetParam().stage;
  // Each case names the piece of the good stage it replaces: "from=>to".
  const auto sep = broken.find("=>");
  // For "enemyCount": 2=>"enemyCount": 0 the separator is at 15, so the new text starts at 17.
  const std::string from = broken.substr(0, sep), to = broken.substr(sep + 2);
  ASSERT_NE(stage.find(from), std::string::npos) << from;
  // Only the first match is replaced, which is why the active-wave case includes the wave's name:
  // "active": false alone would hit the stage.
  stage.replace(stage.find(from), from.size(), to);
  auto errors = Check(stage);
  // Stops here on an empty list, since errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u) << GetParam().what;
  EXPECT_EQ(errors[0].file, "templates/Level.json");
  EXPECT_NE(errors[0].field.find(GetParam().field), std::string::npos) << errors[0].ToString();
}

// Names use the index because test names can't hold the spaces in what.
INSTANTIATE_TEST_SUITE_P(
    Rules, MissionContentCheckTest,
    testing::Values(
        BrokenLevel{"a stage without waves", R"("waveInStage": ["S/W"]=>"waveInStage": [])", "waveInStage"},
        BrokenLevel{"a kind as the stage's wave", R"("waveInStage": ["S/W"]=>"waveInStage": ["S/W/K"])",
                    "waveInStage[0]"},
        BrokenLevel{"a kind of no enemies", R"("enemyCount": 2=>"enemyCount": 0)", "enemyCount"},
        BrokenLevel{
            "a plain wave as a wave's kind",
            R"({"type": "TroopWave", "fields": {"enemyCount": 2, "stageController": "S"}}=>{"type": "WaveController"})",
            "waveEnemyType[0]"},
        BrokenLevel{"a wave active in the template", R"({"name": "W", "active": false=>{"name": "W")",
                    "active"}),
    [](const testing::TestParamInfo<BrokenLevel>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
