/*
 * Reads the mouse and number keys each frame to eject shells, play gun animations and damage
 * enemies, and switches level objects on request. Shell ejection is throttled by one busy flag
 * that a routine holds for the length of its wait. The level picker works by calls instead of
 * polling: it turns all levels off, turns one on and then lets play begin.
 */
#include "battle/developer_aids.h"

#include <string>

#include "battle/enemies/enemy_health.h"
#include "battle/mission/game_manager.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

OUTPOST_REGISTER_COMPONENT(FP_Shooting);
OUTPOST_REGISTER_COMPONENT(Sound);
OUTPOST_REGISTER_COMPONENT(TestShot);
OUTPOST_REGISTER_COMPONENT(EnemyController);
OUTPOST_REGISTER_COMPONENT(LevelSelector);
OUTPOST_REGISTER_COMPONENT(ShieldBehavior);

// ---------------------------------------------------------------- shells

void FP_Shooting::OnUpdate() {
  // The routine marks itself busy as it starts, so with both buttons held only the first shell comes.
  if (engine::Input::GetMouseButton(0) && !beingHandled) StartRoutine(Shooting(this, Cardridge));
  if (engine::Input::GetMouseButton(1) && !beingHandled) StartRoutine(Shooting(this, Cardridge01));
}

// The shell reference is taken by value, so the routine's frame keeps its own copy across the
// wait.
engine::Routine FP_Shooting::Shooting(FP_Shooting* self, engine::Ref<engine::SceneObject> shell) {
  self->beingHandled = true;
  // An unset point or shell skips the spawn, but the wait below still runs. The shell appears one
  // unit to the right of the point.
  const engine::SceneObject* point = self->SpawnPositionCar.Get();
  if (const engine::SceneObject* original = shell.Get(); original && point)
    self->world().Instantiate(*original, point->transform().Position() + point->transform().Right(),
                              point->transform().Rotation());
  co_await engine::WaitGameSeconds(self->ShootingSlowness);
  // Both buttons share this flag. At the default 0.2 s, holding a button gives at most about five
  // shells a second.
  self->beingHandled = false;
}

void Sound::OnStart() {
  shell = gameObject().GetComponent<engine::AudioSource>();
  if (shell) shell->Play();
}

// ---------------------------------------------------------------- keyboard aids

void TestShot::OnStart() {
  m_Animation = gameObject().GetComponent<engine::Animator>();
}

void TestShot::OnUpdate() {
  engine::Animator* animator = m_Animation.Get();
  if (!animator) return;
  struct Key {
    engine::KeyCode key;
    const char* state;
  };
  static constexpr Key kKeys[] = {{engine::KeyCode::Alpha1, "Gun_Firing_Rifle"},
                                  {engine::KeyCode::Alpha2, "Gun_Firing_Shotgun"},
                                  {engine::KeyCode::Alpha3, "Gun_Firing_GranageLaunsher"},
                                  {engine::KeyCode::Alpha4, "Gun_Combined_SFX"}};
  // The keys are tested independently, so two pressed in the same frame both call Play, in table
  // order. A new row in the table is enough to add a key.
  for (const Key& k : kKeys)
    if (engine::Input::GetKeyDown(k.key)) animator->Play(k.state, 0, 0);
}

void EnemyController::OnUpdate() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) DestroyAll();
}

void EnemyController::DestroyAll() {
  // The damage goes through each enemy's own health instead of destroying the object, so that code
  // decides what follows.
  for (EnemyHealth* health : world().FindAllActive<EnemyHealth>()) health->TakeDamage(300);
}

// ---------------------------------------------------------------- level picker

void LevelSelector::SetCurrentLevelActive() {
  // Clearing first means that at most one entry of the list is switched on, whichever was on
  // before.
  SetAllLevelInactive();
  // The size is cast to int so that a negative level is compared as signed. With 4 levels, 0 to 3
  // pass; 4, -1 or an unset entry logs the warning.
  if (currentLevel >= 0 && currentLevel < static_cast<int>(levels.size()) && levels[currentLevel])
    levels[currentLevel]->SetActive(true);
  else
    engine::Log::Warning(Where() + ": level " + std::to_string(currentLevel) + " is not among the " +
                         std::to_string(levels.size()) + " levels; none is enabled");
  // Play is allowed and the panel closed even when no level could be enabled.
  GameManager::canPlay = true;
  if (levelSelectorPannel) levelSelectorPannel->SetActive(false);
}

void LevelSelector::SetAllLevelInactive() {
  for (const auto& level : levels)
    if (level) level->SetActive(false);
}
