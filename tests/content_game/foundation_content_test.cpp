// The game's own content folder, loaded the way the program loads it: scene 0 brings up the save
// record and the item data, scene 1 adds the pools, and the objects kept across loads stay single.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/foundation_fixture.h"
#include "battle/arsenal/troop_assist.h"
#include "battle/enemies/enemy_health.h"
#include "battle/mission/level_controller.h"
#include "core/audio_source_pools.h"
#include "core/bullet_pooling.h"
#include "core/ddol_containers.h"
#include "core/keyed_pools.h"
#include "core/save_and_load.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/core/storage.h"
#include "engine/core/time.h"
#include "engine/navigation/navigation.h"

namespace {

struct GunRow {
  const char* name;
  int maxLevel;
  float damage, unlockLevel, upgradePrice, cardPrice, fireRate;
};
struct ItemRow {
  const char* name;
  int maxLevel;
  float damage, unlockLevel, upgradePrice, cardPrice;
};

// The design table of content/README.md.
const GunRow kGuns[] = {
    {"Carbine", 10, 20, 1, 100, 50, 0.15f},
    {"Battle Rifle", 10, 32, 3, 200, 80, 0.20f},
    {"Light Machine Gun", 12, 75, 6, 350, 120, 0.10f},
    {"Gatling Gun", 12, 65, 10, 600, 180, 0.07f},
    {"Heavy Gatling", 15, 40, 12, 900, 250, 0.06f},
    {"Golden Gatling", 15, 55, 15, 1200, 300, 0.05f},
};
const ItemRow kSpecialWeapons[] = {
    {"Rocket", 10, 150, 1, 300, 100},
    {"Grenade Launcher", 10, 120, 4, 400, 120},
    {"Air Strike", 10, 80, 8, 600, 150},
};
const ItemRow kTroops[] = {
    {"Rifleman", 10, 15, 1, 250, 80},
    {"Explosive Expert", 10, 90, 5, 500, 130},
    {"Grenadier", 10, 70, 9, 700, 160},
};

template <class E>
std::vector<E> KindsOf() {
  std::vector<E> kinds;
  for (const auto& [name, value] : engine::EnumInfo<E>::Values()) kinds.push_back(static_cast<E>(value));
  return kinds;
}

class FoundationContentTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    ASSERT_GE(engine::RegisterContentScenes(world(), engine::DefaultContentRoot()), 2);
  }
  void TearDown() override {
    // A missing template in a pool or a foundation object the scenes lack shows as a warning (the
    // services' own warnings about a test data folder are theirs).
    for (const auto& line : log.Lines()) {
      if (line.level != engine::LogLevel::Warning) continue;
      for (const char* sign : {"template", "Create new instance", "before the record was loaded"})
        if (line.text.find(sign) != std::string::npos) ADD_FAILURE() << "warning logged: " << line.text;
    }
    WorldTest::TearDown();
  }
  void Load(int buildIndex) {
    ASSERT_TRUE(world().LoadSceneNow(buildIndex)) << "scene " << buildIndex << " did not build";
    Step(2);  // the keyed pools fill before their first frame
  }
  template <class T>
  std::size_t Live() {
    std::size_t n = 0;
    for (T* t : world().FindAllActive<T>())
      if (!t->gameObject().IsDestroyRequested()) ++n;
    return n;
  }

  // Every holder list of the save component holds its items in id order with the designed data.
  static void ExpectItemData(const SaveAndLoad& save) {
    ASSERT_EQ(save.gunList.size(), std::size(kGuns));
    for (std::size_t i = 0; i < std::size(kGuns); ++i) {
      SCOPED_TRACE(kGuns[i].name);
      const Gun* holder = save.gunList[i].Get();
      ASSERT_NE(holder, nullptr);
      EXPECT_NE(holder->gameObject().GetComponentInParent<GunContainerDDOL>(), nullptr);
      const GunDataSO* d = holder->gunDataSO.get();
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->gun_Index, static_cast<int>(i));
      EXPECT_EQ(d->gun_Name, kGuns[i].name);
      EXPECT_EQ(d->gun_unlockByDefault, i == 0);
      EXPECT_EQ(d->gun_MaxLevel, kGuns[i].maxLevel);
      EXPECT_FLOAT_EQ(d->gun_BaseDamage, kGuns[i].damage);
      EXPECT_FLOAT_EQ(d->gun_LevelUnlock, kGuns[i].unlockLevel);
      EXPECT_FLOAT_EQ(d->gun_BaseUpgradePrice, kGuns[i].upgradePrice);
      EXPECT_FLOAT_EQ(d->gun_CardPrice, kGuns[i].cardPrice);
      EXPECT_FLOAT_EQ(d->gun_fireRate, kGuns[i].fireRate);
    }
    ASSERT_EQ(save.specialWeaponList.size(), std::size(kSpecialWeapons));
    for (std::size_t i = 0; i < std::size(kSpecialWeapons); ++i) {
      SCOPED_TRACE(kSpecialWeapons[i].name);
      const SpecialWeapon* holder = save.specialWeaponList[i].Get();
      ASSERT_NE(holder, nullptr);
      EXPECT_NE(holder->gameObject().GetComponentInParent<SpecialWeaponDDOL>(), nullptr);
      const SpecialWeaponSO* d = holder->specialWeaponSO.get();
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->specialWP_Index, static_cast<int>(i));
      EXPECT_EQ(d->specialWP_Name, kSpecialWeapons[i].name);
      EXPECT_EQ(d->gun_unlockByDefault, i == 0);
      EXPECT_EQ(d->specialWP_MaxLevel, kSpecialWeapons[i].maxLevel);
      EXPECT_FLOAT_EQ(d->specialWP_BaseDamage, kSpecialWeapons[i].damage);
      EXPECT_FLOAT_EQ(d->specialWP_LevelUnlock, kSpecialWeapons[i].unlockLevel);
      EXPECT_FLOAT_EQ(d->specialWP_BaseUpgradePrice, kSpecialWeapons[i].upgradePrice);
      EXPECT_FLOAT_EQ(d->specialWP_CardPrice, kSpecialWeapons[i].cardPrice);
    }
    ASSERT_EQ(save.troopList.size(), std::size(kTroops));
    for (std::size_t i = 0; i < std::size(kTroops); ++i) {
      SCOPED_TRACE(kTroops[i].name);
      const Troop* holder = save.troopList[i].Get();
      ASSERT_NE(holder, nullptr);
      EXPECT_NE(holder->gameObject().GetComponentInParent<TroopDDOL>(), nullptr);
      const TroopSO* d = holder->troopSO.get();
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->troop_Index, static_cast<int>(i));
      EXPECT_EQ(d->troop_Name, kTroops[i].name);
      EXPECT_EQ(d->troop_unlockByDefault, i == 0);
      EXPECT_EQ(d->troop_MaxLevel, kTroops[i].maxLevel);
      EXPECT_FLOAT_EQ(d->troop_BaseDamage, kTroops[i].damage);
      EXPECT_FLOAT_EQ(d->troop_LevelUnlock, kTroops[i].unlockLevel);
      EXPECT_FLOAT_EQ(d->troop_BaseUpgradePrice, kTroops[i].upgradePrice);
      EXPECT_FLOAT_EQ(d->troop_CardPrice, kTroops[i].cardPrice);
    }
  }

  // A copy handed out for `kind` must come from that kind's template (named after the kind), be
  // free, and switch itself off again once used, since the pools never take objects back.
  void ExpectPooled(engine::SceneObject* copy, const std::string& kind,
                    std::vector<engine::SceneObject*>& used) {
    SCOPED_TRACE(kind);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name().rfind(kind, 0), 0u) << copy->Name();
    EXPECT_FALSE(copy->ActiveSelf());
    copy->SetActive(true);
    used.push_back(copy);
  }
};

TEST_F(FoundationContentTest, MapSceneLoadsAFreshRecordAndTheDesignedItems) {
  Load(0);
  SaveAndLoad* save = SaveAndLoad::instance();
  ASSERT_NE(save, nullptr);
  const GunSaveClass& record = save->gunSaveClass;
  EXPECT_TRUE(record.isInitialized);
  ASSERT_EQ(record.guns.size(), 6u);
  ASSERT_EQ(record.specialWeapons.size(), 3u);
  ASSERT_EQ(record.troops.size(), 3u);
  EXPECT_TRUE(record.guns[0].unlocked);
  EXPECT_FALSE(record.guns[1].unlocked);
  EXPECT_EQ(record.currentMaxLevel, 15);
  ExpectItemData(*save);

  // Unlock levels rise through the run's fifteen levels, so each item has its moment.
  for (std::size_t i = 1; i < std::size(kGuns); ++i)
    EXPECT_LT(kGuns[i - 1].unlockLevel, kGuns[i].unlockLevel);
  for (const GunRow& g : kGuns) EXPECT_LE(g.unlockLevel, record.currentMaxLevel);

  AudioSourcePoolingMenuScene* menuSounds = AudioSourcePoolingMenuScene::instance();
  ASSERT_NE(menuSounds, nullptr);
  EXPECT_GE(menuSounds->Count(), 1u);
  engine::SceneObject* player = menuSounds->GetPooledAudioSource();
  ASSERT_NE(player, nullptr);
  auto* source = player->GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->playOnAwake) << "a pooled sound plays only when its caller says so";

  world().Quit();
  EXPECT_TRUE(engine::FileExists(SaveAndLoad::SavePath())) << "the record is saved at quit";
}

TEST_F(FoundationContentTest, PlaySceneKeepsTheFoundationSingleAndEveryPoolServesEveryKind) {
  Load(0);
  SaveAndLoad* save = SaveAndLoad::instance();
  ASSERT_NE(save, nullptr);
  GunContainerDDOL* guns = world().FindFirstActive<GunContainerDDOL>();
  ASSERT_NE(guns, nullptr);

  Load(1);
  // The play scene's own copies (there so it can run alone) remove themselves.
  EXPECT_EQ(Live<SaveAndLoad>(), 1u);
  EXPECT_EQ(Live<GunContainerDDOL>(), 1u);
  EXPECT_EQ(Live<SpecialWeaponDDOL>(), 1u);
  EXPECT_EQ(Live<TroopDDOL>(), 1u);
  EXPECT_EQ(Live<Gun>(), 6u);
  EXPECT_EQ(Live<SpecialWeapon>(), 3u);
  EXPECT_EQ(Live<Troop>(), 3u);
  EXPECT_EQ(SaveAndLoad::instance(), save);
  EXPECT_EQ(world().FindFirstActive<GunContainerDDOL>(), guns);
  ExpectItemData(*save);

  std::vector<engine::SceneObject*> used;
  BulletPooling* bullets = BulletPooling::instance();
  ASSERT_NE(bullets, nullptr);
  for (auto kind : KindsOf<EnumforPlayerBullet::ObjectList>())
    ExpectPooled(bullets->GetPooledBullet(kind), PoolKindName(kind), used);
  EffectPool* effects = EffectPool::instance();
  ASSERT_NE(effects, nullptr);
  for (auto kind : KindsOf<EnumforPooling::ObjectList>())
    ExpectPooled(effects->GetEffectPool(kind), PoolKindName(kind), used);
  EnemyBulletPool* enemyBullets = EnemyBulletPool::instance();
  ASSERT_NE(enemyBullets, nullptr);
  for (auto kind : KindsOf<EnumForEnemyBullet::ObjectList>())
    ExpectPooled(enemyBullets->GetEnemyBulletPool(kind), PoolKindName(kind), used);
  EnemyPool* enemies = EnemyPool::instance();
  ASSERT_NE(enemies, nullptr);
  for (auto kind : KindsOf<EnumForEnemyType::ObjectList>())
    ExpectPooled(enemies->GetEnemyPool(kind), PoolKindName(kind), used);
  AudioSourcePooling* sounds = AudioSourcePooling::instance();
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(sounds->Count(), 50u);
  ExpectPooled(sounds->GetPooledAudioSource(), "PooledAudioSource", used);
  EXPECT_EQ(used.size(), 9u + 26u + 3u + 10u + 1u);

  // The mission holds the clock until the player's hold; enemies leave play only by dying. The
  // level goes first: its own enemies would keep taking the same pooled shots and sounds.
  if (auto* level = world().FindFirstActive<LevelController>()) level->gameObject().SetActive(false);
  // So does the troop beside the player, which shoots whatever carries enemy health.
  if (auto* troop = TroopAssistBase::instance()) troop->gameObject().SetActive(false);
  engine::Time::SetTimeScale(1);
  for (engine::SceneObject* o : used)
    if (auto* health = o->GetComponent<EnemyHealth>()) health->TakeDamage(health->maxHp);
  // Longer than any pooled object's life: the grenadier's grenade lives 10 s (its lob flies about
  // 7 s), the air-strike plane's last drop comes at 3.9 s, and the sound of that drop plays 3 s.
  StepSeconds(11);
  // The air strike's marker is the one exception: it is busy until it lands on the ground.
  for (engine::SceneObject* o : used)
    if (o->Name() != "AirStrike_Info_Bomb")
      EXPECT_FALSE(o->ActiveSelf()) << o->Name() << " stays busy for good";

  // Back to the map: still one of each, with the same record.
  Load(0);
  EXPECT_EQ(Live<SaveAndLoad>(), 1u);
  EXPECT_EQ(Live<GunContainerDDOL>(), 1u);
  EXPECT_EQ(Live<Gun>(), 6u);
  EXPECT_EQ(SaveAndLoad::instance(), save);
}

TEST_F(FoundationContentTest, PlaySceneRunsAloneWithItsOwnFoundationCopies) {
  Load(1);
  SaveAndLoad* save = SaveAndLoad::instance();
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->gunSaveClass.isInitialized);
  ExpectItemData(*save);
  EXPECT_NE(BulletPooling::instance(), nullptr);
}

// The game finds every level's baked navigation mesh sound and made from the geometry it loads, so
// no play-scene load builds one (a mismatch logs an error, failing the test).
TEST_F(FoundationContentTest, EveryLevelReadsItsBakedNavigationMeshAndBuildsNone) {
  engine::NavMesh::ForgetBuiltMeshes();
  const std::uint64_t builds = engine::NavMesh::BuildsSoFar();
  Load(0);
  for (int level = 0; level < GunSaveClass{}.currentMaxLevel; ++level) {
    SCOPED_TRACE(level);
    SaveAndLoad::instance()->gunSaveClass.currentLevelIndex = level;
    ASSERT_TRUE(world().LoadSceneNow(1));
    const engine::NavMesh& mesh = world().GetSystem<engine::Navigation>().Mesh();
    EXPECT_EQ(mesh.Empty(), level == LevelController::kAirMissionIndex);
    EXPECT_EQ(engine::NavMesh::BuildsSoFar(), builds);
  }
}

}  // namespace
