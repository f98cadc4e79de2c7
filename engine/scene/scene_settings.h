#pragma once
// A scene's physics and navigation settings, set in content: one SceneSettings component on any
// object of the scene (the first one found wins; it wakes before every other component).
//
// At its wake the collision matrix is reset to "every layer collides with every layer" and then
// each pair in `ignoreCollisions` is switched off (both ways): player bullets pass through enemies,
// bombs through their own plane. The navigation settings take effect for the mesh built when the
// scene has loaded. A scene without the component keeps what the previous one set.
//
//   {"type": "SceneSettings", "fields": {
//      "ignoreCollisions": [{"a": 8, "b": 6}, {"a": 9, "b": 10}],
//      "navMeshLayers": [0], "walkableLayers": [0], "agentRadius": 0.5}}
#include <vector>

#include "engine/core/component.h"

namespace engine {

struct LayerPair {
  int a = 0;
  int b = 0;
  template <class B>
  static void Describe(B& b) {
    b.Field("a", &LayerPair::a).Field("b", &LayerPair::b);
  }
};

class SceneSettings final : public Component {
 public:
  static constexpr int kExecutionOrder = -10000;

  std::vector<LayerPair> ignoreCollisions;
  // Layers whose static colliders go into the navigation mesh, and those of them that are
  // walkable (the others are obstacles); empty means every layer.
  std::vector<int> navMeshLayers;
  std::vector<int> walkableLayers;
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float maxClimb = 0.4f;
  float maxSlope = 45.0f;  // degrees
  float cellSize = 0.3f;
  float cellHeight = 0.2f;

  // Applies the settings to the world's physics and navigation (at wake; again on request).
  void Apply();
  void OnWake() override { Apply(); }

  template <class B>
  static void Describe(B& b) {
    b.Field("ignoreCollisions", &SceneSettings::ignoreCollisions)
        .Field("navMeshLayers", &SceneSettings::navMeshLayers)
        .Field("walkableLayers", &SceneSettings::walkableLayers)
        .Field("agentRadius", &SceneSettings::agentRadius)
        .Field("agentHeight", &SceneSettings::agentHeight)
        .Field("maxClimb", &SceneSettings::maxClimb)
        .Field("maxSlope", &SceneSettings::maxSlope)
        .Field("cellSize", &SceneSettings::cellSize)
        .Field("cellHeight", &SceneSettings::cellHeight);
  }
};

}  // namespace engine
