#pragma once
// The rules an enemy template must keep so that its waves can end, checked by
// `outpost --check-content` with the mission's rules (CheckMissionContent walks the templates): a
// template that breaks one would stand unkillable, never leave its wave, or stop at its first
// frame on a missing part.
#include <string>
#include <vector>

#include "engine/content/content.h"

// Appends the errors of `tpl` (loaded from `file`) when its root carries an enemy kind, an explosive
// prop or the enemy plane; other templates pass untouched.
void CheckEnemyTemplate(const std::string& file, const engine::SceneObject& tpl,
                        std::vector<engine::ContentError>& errors);
