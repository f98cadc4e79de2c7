// The developer aids on a bare scene driven by the keyboard and the mouse: shells while a mouse
// button is held (none while the clock stands), the number keys' gun states, space's 300 damage to
// every enabled enemy, and the level picker.
#include "battle/developer_aids.h"

#include <gtest/gtest.h>

#include "../battle_fixture.h"
#include "battle/mission/game_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace {

class DeveloperAidsTest : public BattleTest {
 protected:
  engine::ScriptedInput& Keys() {
    // The scripted source is installed on the first call and its pointer kept, so later calls
    // queue frames on the same source instead of replacing it.
    if (!input) input = &world().GetSystem<engine::InputSystem>().UseSource<engine::ScriptedInput>();
    return *input;
  }
  engine::ScriptedInput* input = nullptr;
};

TEST_F(DeveloperAidsTest, HeldMouseButtonsEjectOneShellPerIntervalOfGameTime) {
  engine::SceneObject* shell = world().CreateObject("Shell");
  shell->SetActive(false);
  engine::SceneObject* other = world().CreateObject("Shell01");
  other->SetActive(false);
  engine::SceneObject* gun = world().CreateObject("Gun");
  auto* aid = gun->AddComponent<FP_Shooting>();
  aid->ShootingSlowness = 0.5f;
  aid->SpawnPositionCar = gun;
  aid->Cardridge = shell;
  aid->Cardridge01 = other;
  // Counts root objects by name and leaves out the two originals by pointer, since "Shell" and
  // "Shell01" are also names a copy could carry. The checks add both spellings, so they hold
  // whether or not a copy's name ends in "(Clone)".
  auto count = [&](const char* name) {
    int n = 0;
    for (engine::SceneObject* o : world().ActiveScene().Roots())
      if (o->Name() == name && o != shell && o != other) ++n;
    return n;
  };
  engine::Time::SetTimeScale(1);
  // Sixty frames at 60 a second cover one second, so with an interval of 0.5 s the third shell,
  // due at 1.0 s, falls outside the count.
  for (int i = 0; i < 60; ++i) Keys().AddFrame().mouseHeld = {true, true, false};  // both, 1 s
  StepSeconds(1.0);
  EXPECT_EQ(count("Shell(Clone)") + count("Shell"), 2);  // at 0 and 0.5 s, the primary's only
  EXPECT_EQ(count("Shell01(Clone)") + count("Shell01"), 0);
  engine::Time::SetTimeScale(0);
  for (int i = 0; i < 60; ++i) Keys().AddFrame().mouseHeld = {true, false, false};
  StepSeconds(1.0);
  EXPECT_EQ(count("Shell(Clone)") + count("Shell"), 2);  // the clock stands: the wait never ends
}

TEST_F(DeveloperAidsTest, SpaceDamagesEveryEnabledEnemyAndNumberKeysPlayTheGunStates) {
  engine::SceneObject* aids = world().CreateObject("Aids");
  aids->AddComponent<EnemyController>();
  auto* animator = aids->AddComponent<engine::Animator>();
  aids->AddComponent<TestShot>();
  EnemyHealth* weak = MakeTarget(world(), nullptr, "TroopEnemy")->GetComponent<EnemyHealth>();
  EnemyHealth* strong = MakeTarget(world(), nullptr, "TankEnemy")->GetComponent<EnemyHealth>();
  // The two healths sit on either side of the outcome: 300 - 300 leaves 0, which meets the limit
  // of the first check, while 1000 - 300 leaves 700.
  weak->maxHp = weak->currentHp = 300;
  strong->maxHp = strong->currentHp = 1000;
  Step();
  Keys().PressKey(engine::KeyCode::Space);
  Step();
  EXPECT_LE(weak->currentHp, 0);
  EXPECT_FLOAT_EQ(strong->currentHp, 700);

  // The keys are listed as 3, then 1, so the expected order of rifle before launcher can't come
  // from the order of this list.
  Keys().AddFrame().keysHeld = {engine::KeyCode::Alpha3, engine::KeyCode::Alpha1};
  Step();
  // Guards the index below: with fewer than two calls, the unsigned size() - 2 would wrap around.
  ASSERT_GE(animator->Calls().size(), 2u);
  const auto& calls = animator->Calls();
  EXPECT_EQ(calls[calls.size() - 2], "Play Gun_Firing_Rifle 0 0");  // in key order
  EXPECT_EQ(calls.back(), "Play Gun_Firing_GranageLaunsher 0 0");
}

TEST_F(DeveloperAidsTest, ThePickerEnablesOnlyTheChosenLevelAndAllowsPlay) {
  engine::SceneObject* panel = world().CreateObject("Picker");
  auto* picker = panel->AddComponent<LevelSelector>();
  for (int i = 0; i < 3; ++i) picker->levels.emplace_back(world().CreateObject("Level " + std::to_string(i)));
  picker->levelSelectorPannel = panel;
  // The index counts from zero, so 1 selects "Level 1", the middle of the three, with a level on
  // each side that must end up off.
  picker->currentLevel = 1;
  // canPlay is static and may carry a value from an earlier test; clearing it makes the later
  // check depend on the picker.
  GameManager::canPlay = false;
  picker->SetCurrentLevelActive();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(picker->levels[i]->ActiveSelf(), i == 1);
  EXPECT_TRUE(GameManager::canPlay);
  EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
