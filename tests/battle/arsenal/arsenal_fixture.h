#pragma once
// The real play scene with the special weapon and the troop chosen in the save record, started by
// a tap on the hold-to-play panel; helpers to place plain targets and to fill the charge bar.
#include <string>

#include "../player/player_fixture.h"
#include "battle/arsenal/general_stats.h"
#include "battle/arsenal/troop_assist.h"
#include "battle/enemies/enemy_health.h"
#include "engine/physics/collider.h"
#include "engine/ui/slider.h"

class ArsenalSceneTest : public PlayerSceneTest {
 protected:
  void StartArmed(int special, int troop = 0, int level = 0, bool keepTroop = false) {
    GunSaveClass record = Record(level, level + 1);
    record.currentGunEquipped = 3;
    record.currentSpecialWeaponEquipped = special;
    record.currentTroopEquipped = troop;
    // The save component lives on across scene loads: it keeps its record, not the file's.
    if (SaveAndLoad* save = SaveAndLoad::instance()) save->gunSaveClass = record;
    LoadPlayScene(&record);
    player = PlayerController::instance();
    ASSERT_NE(player, nullptr);
    finger = std::make_unique<testing_support::Touchscreen>(tw);
    stats = GeneralStats::instance();
    ASSERT_NE(stats, nullptr);
    // The troop shoots whatever carries enemy health; most tests keep it out of the way.
    if (!keepTroop)
      if (TroopAssistBase* t = TroopAssistBase::instance()) t->gameObject().SetActive(false);
    TapHoldToPlay();
  }
  // A plain damageable object: a box on the enemy layer with EnemyHealth and its bar.
  EnemyHealth* Target(const engine::Vec3& at, const std::string& tag = "TroopEnemy", float hp = 1000) {
    engine::SceneObject* o = world().CreateObject(tag);
    o->SetTag(tag);
    o->SetLayer(6);
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->size = engine::Vec3(1, 2, 1);
    auto* health = o->AddComponent<EnemyHealth>();
    engine::SceneObject* bar = world().CreateObject("HealthBar", o);
    health->slider = bar->AddComponent<engine::Slider>();
    health->maxHp = health->currentHp = hp;
    return health;
  }
  void Charge(float counter = 24) {
    stats->specialWeaponCounter = counter;
    Step();
  }
  // A lift of the finger where nothing is in the way: a tap at the screen centre.
  void Lift() {
    finger->Tap(Centre());
    Step();
  }
  template <class T>
  int ActiveCount() {
    return static_cast<int>(world().FindAllActive<T>().size());
  }

  GeneralStats* stats = nullptr;
};
