// The finishability checks of --check-content on a small content folder: one good level, then one
// fault per row, each of which would hang (or crash) a mission in play.
#include "app/level_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scratch_data_folder.h"

namespace {

// The knobs of the one-stage fixture level; the defaults make a sound level.
struct Level {
  int total = 2;
  const char* kind = "TroopWave";
  const char* spawn = "[0, 0, 50]";
  int count = 2;
  bool otherStage = false;  // the kind tells a stage it does not belong to
  bool walks = true;
  bool secondWalk = false;  // a second walking stage (the fixture player has two positions)
  bool noWaves = false;
  bool kindAsWave = false;
  bool wall = false;  // a wall across the field between the spawn and the player
  const char* groundAt = "[0, -0.5, 40]";
  const char* groundSize = "[60, 1, 120]";
  const char* baked = nullptr;    // the baked navigation mesh the level names
  const char* cellSize = "0.4";  // the play scene's navigation cell size
};

std::string Stage(int n, const Level& l, bool walks) {
  const std::string s = "Stage " + std::to_string(n);
  const std::string wave = s + "/Wave 1";
  const std::string kind = wave + "/Enemies";
  const std::string kindObject =
      R"({"name": "Enemies", "active": false, "components": [{"type": ")" + std::string(l.kind) +
      R"(", "fields": {"spawnPosUnique": )" + l.spawn + R"(, "enemyCount": )" + std::to_string(l.count) +
      R"(, "stageController": ")" + (l.otherStage && n == 1 ? "Stage 2" : s) + "\"" + "}}]}";
  const std::string waves = l.noWaves ? "[]" : "[\"" + (l.kindAsWave ? kind : wave) + "\"]";
  return R"({"name": ")" + s + R"(", "active": false, "components": [{"type": "StageController", "fields": {
      "waveInStage": )" +
         waves + R"(, "canPlayerMove": )" + (walks ? "true" : "false") + R"(, "levelController": "."}}],
    "children": [{"name": "Wave 1", "active": false, "components": [{"type": "WaveController", "fields": {
      "waveEnemyType": [")" +
         kind + R"("], "stageController": ")" + s + R"("}}], "children": [)" + kindObject + "]}]}";
}

std::string LevelText(const Level& l) {
  std::string stages = "\"Stage 1\"", children = Stage(1, l, l.walks);
  if (l.secondWalk || l.otherStage) {
    stages += ", \"Stage 2\"";
    children += ", " + Stage(2, l, l.secondWalk);
  }
  const std::string wall =
      l.wall ? R"({"name": "Wall", "layer": 9, "position": [0, 2, 35], "components": [{"type": "BoxCollider",
        "fields": {"size": [80, 4, 2]}}]}, )"
             : "";
  const std::string baked =
      l.baked ? R"(, {"type": "BakedNavMesh", "fields": {"file": ")" + std::string(l.baked) + "\"}}" : "";
  return R"({"template": {"components": [{"type": "LevelController", "fields": {"totalEnemyCount": )" +
         std::to_string(l.total) + R"(, "stageInLevel": [)" + stages + R"(]}})" + baked + R"(],
    "children": [)" +
         wall + R"({"name": "Ground", "tag": "Ground", "layer": 3, "position": )" + l.groundAt + R"(,
      "components": [{"type": "BoxCollider", "fields": {"size": )" +
         l.groundSize + R"(}}]}, )" + children + "]}}";
}

class LevelChecksTest : public testing::Test {
 protected:
  // The play scene: scene settings, a player with two stage positions, an enemy pool that knows
  // only troopers, and a level table of `entries` levels, the first of them `first`.
  void Write(const Level& first, int entries = 15) {
    const std::string cellSize = first.cellSize;
    const std::string root = scratch.Root() + "/content";
    std::filesystem::create_directories(root + "/scenes");
    std::filesystem::create_directories(root + "/templates");
    std::string table;
    for (int i = 0; i < entries; ++i)
      table += std::string(i ? ", " : "") + (i == 0 ? R"({"template": "templates/case.json"})"
                                                    : R"({"template": "templates/other.json"})");
    Put(root + "/scenes/play.json", R"({"scene": "Play", "buildIndex": 1, "objects": [
      {"name": "SceneSettings", "components": [{"type": "SceneSettings", "fields": {"navMeshLayers": [3, 9],
        "walkableLayers": [3], "cellSize": )" +
                                        cellSize + R"(}}]},
      {"name": "Player", "components": [{"type": "PlayerController", "fields": {"stage_Pos": [[0, 0, 0], [0, 0, 8]]}}]},
      {"name": "EnemyPool", "components": [{"type": "EnemyPool", "fields": {"enemyInfos": [
        {"enemyType": "TroopEnemy", "enemyTemplate": {"template": "templates/trooper.json"}, "enemyAmount": 2}]}}]},
      {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"levelTemplate": [)" +
                                        table + "]}}]}]}");
    Put(root + "/scenes/map.json", R"({"scene": "Map", "buildIndex": 0, "objects": []})");
    Put(root + "/templates/trooper.json", R"({"template": {"name": "Trooper"}})");
    Put(root + "/templates/case.json", LevelText(first));
    Put(root + "/templates/other.json", LevelText(Level{}));
    content = root;
  }
  static void Put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

  // The errors found in the level under test (the other levels stand in for the table).
  std::string CaseErrors() {
    std::string out;
    for (const auto& e : CheckGameContent(content))
      if (e.file == "templates/case.json" || e.file == "scenes/play.json" || e.file == content)
        out += e.ToString() + "\n";
    return out;
  }

  testing_support::ScratchDataFolder scratch;
  std::string content;
};

TEST_F(LevelChecksTest, ASoundLevelPasses) {
  Write(Level{});
  EXPECT_EQ(CaseErrors(), "");
}

struct Fault {
  const char* name;
  Level level;
  const char* expected;  // a piece of the error message
};

class LevelFaultTest : public LevelChecksTest, public testing::WithParamInterface<Fault> {};

TEST_P(LevelFaultTest, IsReported) {
  Write(GetParam().level);
  const std::string errors = CaseErrors();
  EXPECT_NE(errors.find(GetParam().expected), std::string::npos) << errors;
}

Level With(void (*change)(Level&)) {
  Level l;
  change(l);
  return l;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LevelFaultTest,
    testing::Values(
        Fault{"NoKillTarget", With([](Level& l) { l.total = 0; }), "the kill target must be at least 1"},
        Fault{"StageWithoutWaves", With([](Level& l) { l.noWaves = true; }), "the stage has no waves"},
        Fault{"KindAsAStageWave", With([](Level& l) { l.kindAsWave = true; }), "not a plain wave"},
        Fault{"NoEnemies", With([](Level& l) { l.count = 0; }), "a kind must bring at least one enemy"},
        Fault{"KindWithoutPoolTemplate", With([](Level& l) { l.kind = "ShieldWave"; }),
              "EnemyPool has no template for ShieldEnemy"},
        Fault{"KindTellsAnotherStage", With([](Level& l) { l.otherStage = true; }), "must name the stage"},
        Fault{"SpawnOffTheGround", With([](Level& l) { l.spawn = "[0, 0, 200]"; }),
              "the spawn point (-5, 0, 195) is not on the level's navigation mesh"},
        Fault{"SpawnHighAboveTheGround", With([](Level& l) { l.spawn = "[0, 6, 50]"; }), "the spawn point"},
        Fault{"ApproachWalledOff", With([](Level& l) { l.wall = true; }), "is blocked"},
        Fault{"WalkWithoutStagePosition", With([](Level& l) { l.secondWalk = true; }),
              "walking stage 2 has no stage position"},
        Fault{"WaveTooLargeToFight", With([](Level& l) { l.count = 2147483647; }),
              "out of range: it must lie between 0 and 100"},
        // The navigation build logs its refusal of the settings: still an error of the content.
        Fault{"NavigationSettingsOutOfRange", With([](Level& l) { l.cellSize = "-5"; }),
              "more error(s) were logged while checking"},
        // The navigation build's budget: each of these crashed the builder or took gigabytes.
        Fault{"GroundTooLarge", With([](Level& l) { l.groundSize = "[2000, 1, 2000]"; }),
              "cells (2000 by 2000 m at 0.4 m a cell), past the budget of 4000000: no navigation mesh is "
              "built."},
        // Past the world's bounds the loader refuses the numbers before any build is tried.
        Fault{"GroundOfHugeSize", With([](Level& l) { l.groundSize = "[1e38, 1, 1e38]"; }),
              "the value 1e+38 is out of range: it must lie between 0 and 10000"},
        Fault{"GroundFarAway", With([](Level& l) { l.groundAt = "[1e38, -0.5, 40]"; }),
              "it must lie between -10000 and 10000"},
        Fault{"GroundFarEnoughToBreakTheBuilder", With([](Level& l) { l.groundAt = "[100000, -0.5, 40]"; }),
              "it must lie between -10000 and 10000"},
        // Within the world's bounds, a ground whose far corner still lies past the mesh's reach.
        Fault{"GroundReachingPastTheMesh", With([](Level& l) {
                l.groundAt = "[9000, -0.5, 40]";
                l.groundSize = "[4000, 1, 20]";
              }),
              "past the navigation mesh's 10000 m"},
        Fault{"BakedMeshMissing", With([](Level& l) { l.baked = "navmesh/case.navmesh"; }),
              "field BakedNavMesh.file: navmesh/case.navmesh is missing: bake it again with `make levels`."}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// The bake writes what the checker then accepts; a change to the level's geometry makes the baked
// mesh stale until it is baked again, and a file damaged on disk is refused.
TEST_F(LevelChecksTest, ABakedMeshPassesUntilTheLevelsGeometryChanges) {
  Level level;
  level.baked = "navmesh/case.navmesh";
  Write(level);
  int written = 0;
  EXPECT_TRUE(BakeLevelNavMeshes(content, &written).empty());
  EXPECT_EQ(written, 1);
  EXPECT_EQ(CaseErrors(), "");
  EXPECT_TRUE(BakeLevelNavMeshes(content, &written).empty());
  EXPECT_EQ(written, 0) << "an unchanged mesh is left alone";

  level.groundSize = "[60, 1, 121]";
  Write(level);
  EXPECT_NE(CaseErrors().find("navmesh/case.navmesh was baked for other geometry or settings"),
            std::string::npos);
  EXPECT_TRUE(BakeLevelNavMeshes(content, &written).empty());
  EXPECT_EQ(written, 1);
  EXPECT_EQ(CaseErrors(), "");

  std::fstream(content + "/navmesh/case.navmesh", std::ios::in | std::ios::out | std::ios::binary)
      .seekp(200)
      .put('\x7f');
  EXPECT_NE(CaseErrors().find("navmesh/case.navmesh is damaged"), std::string::npos);
}

TEST_F(LevelChecksTest, TheLevelTableMustCoverEveryIndexTheRecordNames) {
  Write(Level{}, 14);
  EXPECT_NE(CaseErrors().find("the level table has 14 entries; the save record names levels 0 to 14"),
            std::string::npos);
}

}  // namespace
