/*
 * Loads small one-object scenes whose settings component is spliced in as JSON, then reads the
 * physics and navigation systems to see what it changed. Both scenes load into the same world, so
 * the second load also shows that nothing of the first scene's values carries over.
 */
#include "engine/scene/scene_settings.h"

#include <gtest/gtest.h>

#include "engine/content/content.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class SceneSettingsTest : public WorldTest {
 protected:
  void Load(int index, const std::string& settings) {
    const std::string text = R"({"scene": "S", "buildIndex": )" + std::to_string(index) +
                             R"(, "objects": [{"name": "Settings", "components": [)" + settings + "]}]}";
    world().RegisterScene(
        index, "S", [text](World& w) { return w.GetSystem<ContentLibrary>().BuildSceneText(text, "S"); });
    ASSERT_TRUE(world().LoadSceneNow(index));
  }
};

TEST_F(SceneSettingsTest, ContentSetsTheCollisionMatrixAndNavigationPerScene) {
  Load(1, R"({"type": "SceneSettings", "fields": {"ignoreCollisions": [{"a": 8, "b": 6}, {"a": 9, "b": 9}],
              "navMeshLayers": [0, 4], "walkableLayers": [0], "agentRadius": 0.3, "cellSize": 0.2}})");
  Physics& physics = world().GetSystem<Physics>();
  EXPECT_FALSE(physics.LayersCollide(8, 6));
  EXPECT_FALSE(physics.LayersCollide(6, 8));
  EXPECT_FALSE(physics.LayersCollide(9, 9));
  EXPECT_TRUE(physics.LayersCollide(8, 8));
  const NavMeshSettings& nav = world().GetSystem<Navigation>().settings;
  // Layers 0 and 4 become a bit mask: 1 + 16 = 17.
  EXPECT_EQ(nav.meshLayers, (1u << 0) | (1u << 4));
  EXPECT_EQ(nav.walkableLayers, 1u << 0);
  EXPECT_FLOAT_EQ(nav.agentRadius, 0.3f);
  EXPECT_FLOAT_EQ(nav.cellSize, 0.2f);

  // The next scene's settings start from a full matrix; sizes that would hang the builder and
  // layers outside 0-31 are refused with an error.
  ExpectErrors();
  // Three values are refused here, one error for each: layer 40, layer 33 and the cell size
  // 0.0001. The refusals don't stop the scene from loading, since Load still asserts success.
  Load(2, R"({"type": "SceneSettings", "fields": {"ignoreCollisions": [{"a": 3, "b": 40}],
              "navMeshLayers": [33], "cellSize": 0.0001}})");
  EXPECT_TRUE(physics.LayersCollide(8, 6));
  EXPECT_EQ(world().GetSystem<Navigation>().settings.meshLayers, 0u);
  // A refused size falls back to the default, not to the 0.2 of the scene before.
  EXPECT_FLOAT_EQ(world().GetSystem<Navigation>().settings.cellSize, NavMeshSettings{}.cellSize);
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

}  // namespace
