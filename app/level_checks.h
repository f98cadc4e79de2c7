#pragma once
// What a level needs to be finishable, checked on the content without playing it. Each of these
// would otherwise hang a mission without a word (a wave whose enemies never come, a stage that
// never ends, an enemy that never reaches its point) or crash it (a level index with no level):
//   - the play scene's level table covers every index the save record can name, each entry a
//     level template with a LevelController;
//   - totalEnemyCount >= 1; every stage and wave listed, every stage with waves and every plain
//     wave with kinds, each kind telling its own stage; every kind's enemy has a template in the
//     enemy pool; counts >= 1; pre-placed enemies present;
//   - every walking stage has a stage position to walk to, reachable on the navigation mesh;
//   - every spawn point, approach point and landing area of the ground enemies lies on or near
//     the level's navigation mesh (built from the level's geometry with the play scene's
//     settings), at the height of the point the enemy measures its arrival against, and the
//     approach is reachable from the spawn;
//   - the air mission has its helicopter, the tank mission its one protected tank;
//   - the level's geometry is within the navigation build's budget, and the baked navigation mesh
//     the level names is sound and was baked from the geometry and settings it has now.
#include <string>
#include <vector>

#include "engine/content/content.h"

// Checks the levels of the content folder `root`; every problem is logged and returned. Expects
// content that loads (run engine::CheckContent first).
std::vector<engine::ContentError> CheckLevels(const std::string& root);

// Writes the navigation mesh of every level in the play scene's table that names a baked file
// (BakedNavMesh), built from the level's geometry as the game builds it; files that would not change
// are left alone. `written` receives how many were written. Expects content that passes the checks.
std::vector<engine::ContentError> BakeLevelNavMeshes(const std::string& root, int* written = nullptr);

// All of --check-content: the file formats (engine::CheckContent), the levels' shape
// (CheckMissionContent), then the checks above, each step on content the step before passed.
std::vector<engine::ContentError> CheckGameContent(const std::string& root, int* filesChecked = nullptr);
