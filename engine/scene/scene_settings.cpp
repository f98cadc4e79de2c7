/*
 * Turns one scene component's values into the state of the world's Physics and Navigation systems.
 * Apply rebuilds the whole layer collision matrix first, then fills a fresh NavMeshSettings, with
 * layer lists folded into bit masks and sizes checked against ranges, and assigns it in one piece
 * at the end. A bad layer or size in the navigation part is logged and dropped on its own, so the
 * remaining values still take effect.
 */
#include "engine/scene/scene_settings.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"

namespace engine {

namespace {

// A mask of the listed layers, every layer for an empty list; layers outside 0-31 are logged.
std::uint32_t MaskOf(const std::vector<int>& layers, const SceneSettings& s, const char* field) {
  if (layers.empty()) return 0xFFFFFFFFu;
  // A list with only out-of-range entries ends as 0, no layer at all, unlike an empty list: {0, 3,
  // 40} gives 1 + 8 = 9, {40} gives 0.
  std::uint32_t mask = 0;
  for (int l : layers) {
    if (l < 0 || l > 31) {
      Log::Error(s.Where() + ": layer " + std::to_string(l) + " in " + field + " is outside 0-31; ignored.");
      continue;
    }
    mask |= 1u << l;
  }
  return mask;
}

}  // namespace

void SceneSettings::Apply() {
  Physics& physics = world().GetSystem<Physics>();
  // Starting b at a visits each unordered pair once, a layer with itself included: 32 * 33 / 2 =
  // 528 calls. The reset has to precede the ignored pairs, or it would switch them back on.
  for (int a = 0; a < 32; ++a)
    for (int b = a; b < 32; ++b) physics.SetLayerCollision(a, b, true);
  for (const LayerPair& p : ignoreCollisions) physics.SetLayerCollision(p.a, p.b, false);

  NavMeshSettings nav;
  nav.meshLayers = MaskOf(navMeshLayers, *this, "navMeshLayers");
  nav.walkableLayers = MaskOf(walkableLayers, *this, "walkableLayers");
  // Sizes that would hang the mesh builder (a grid of millions of cells) or break it keep their
  // defaults.
  struct Size {
    float* into;
    float value, min, max;
    const char* name;
  };
  const Size sizes[] = {{&nav.agentRadius, agentRadius, 0.05f, 20, "agentRadius"},
                        {&nav.agentHeight, agentHeight, 0.1f, 50, "agentHeight"},
                        {&nav.cellSize, cellSize, 0.05f, 5, "cellSize"},
                        {&nav.cellHeight, cellHeight, 0.02f, 5, "cellHeight"},
                        {&nav.maxClimb, maxClimb, 0, 20, "maxClimb"},
                        {&nav.maxSlope, maxSlope, 0, 89, "maxSlope"}};
  for (const Size& z : sizes) {
    // Both bounds are inclusive, and NaN fails the comparisons, so it is rejected too. The default
    // kept is the one in NavMeshSettings, not the component's.
    if (z.value >= z.min && z.value <= z.max)
      *z.into = z.value;
    else
      Log::Error(Where() + ": " + z.name + " " + std::to_string(z.value) + " is outside " +
                 std::to_string(z.min) + "-" + std::to_string(z.max) + "; the default is kept.");
  }
  world().GetSystem<Navigation>().settings = nav;
}

OUTPOST_REGISTER_COMPONENT(SceneSettings);

}  // namespace engine
