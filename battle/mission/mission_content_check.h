#pragma once
// The designers' rules a level must keep so that a mission can end: checked by
// `outpost --check-content` beside the file formats, on every level template under templates/.
#include <string>
#include <vector>

#include "engine/content/content.h"

// Errors of every template under `<root>/templates` whose root carries a LevelController, and of
// every GameManager's level table. Run it on content whose files load (the format check first).
std::vector<engine::ContentError> CheckMissionContent(const std::string& root);

// The same rules on one level template, for the play scene to refuse a level that could not end
// before it is brought in. Each error is logged as it is found; `file` names it in the messages.
std::vector<engine::ContentError> CheckLevelTemplate(const std::string& file,
                                                     const engine::SceneObject& level);
