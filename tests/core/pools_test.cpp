/*
 * Checks how the pools are filled, how they choose a copy and what they do when every copy is
 * busy. A copy counts as busy while it is active, so the tests take one by switching it on and
 * give it back by switching it off. The bullet and audio pools are full as soon as the scene is
 * loaded, whereas the keyed pools need one Step first. Growth differs by pool: a whole batch, a
 * single copy, or none with a null result.
 */
#include "core/audio_source_pools.h"
#include "core/bullet_pooling.h"
#include "core/keyed_pools.h"
#include "foundation_fixture.h"

using engine::LogLevel;
using engine::SceneObject;
using engine::World;

using PoolsTest = FoundationTest;
using K = EnumforPlayerBullet;

TEST_F(PoolsTest, EnumerationsHaveTheirSizesAndNames) {
  EXPECT_EQ(engine::EnumInfo<EnumforPlayerBullet::ObjectList>::Values().size(), 9u);
  EXPECT_EQ(engine::EnumInfo<EnumforPooling::ObjectList>::Values().size(), 26u);
  EXPECT_EQ(engine::EnumInfo<EnumForEnemyBullet::ObjectList>::Values().size(), 3u);
  EXPECT_EQ(engine::EnumInfo<EnumForEnemyType::ObjectList>::Values().size(), 10u);
  // Pins the numbers as well as the count: 26 values running from 0 end at 25. A kind inserted in
  // the middle would shift the later ones, and tables that store the numbers would then point at
  // other kinds.
  EXPECT_EQ(EnumforPooling::RockHitEffect, 25);
  EXPECT_EQ(EnumForEnemyType::PlaneEnemy, 9);
  EXPECT_EQ(PoolKindName(EnumforPooling::BuidlingDestroy), "BuidlingDestroy");
}

TEST_F(PoolsTest, BulletPoolFillsFixedSizesAndOnlyBulletsAndRocketsGrow) {
  BulletPooling* pool = nullptr;
  LoadScene(1, [&](World& w) {
    pool = w.CreateObject("BulletPooling")->AddComponent<BulletPooling>();
    pool->bulletTemplate = w.CreateTemplate("Bullet");
    pool->rocketTemplate = w.CreateTemplate("Rocket");
    pool->player_Grenade_Template = w.CreateTemplate("Grenade");
    pool->rifle_Man_Bullet_Template = w.CreateTemplate("RifleBullet");
    pool->explosive_Rocket_Template = w.CreateTemplate("ExpertRocket");
    pool->grenadier_Bullet_Template = w.CreateTemplate("GrenadierGrenade");
    pool->airStrike_Plane_Template = w.CreateTemplate("Plane");
    pool->airStrike_Info_Template = w.CreateTemplate("InfoBomb");
    pool->airStrike_Rocket_Template = w.CreateTemplate("StrikeRocket");
  });
  // Indexed by the enumerator's value, so the order is that of the enumeration and not of the
  // template assignments above.
  const std::size_t sizes[] = {10, 1, 3, 2, 1, 1, 2, 2, 5};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(pool->PoolCount(K::ObjectList(k)), sizes[k]) << k;
  EXPECT_EQ(BulletPooling::instance(), pool);

  // Ten busy bullets: the eleventh request makes ten more and returns the first new one.
  std::vector<SceneObject*> taken;
  for (int i = 0; i < 10; ++i) {
    SceneObject* b = pool->GetPooledBullet(K::Player_Bullet_Normal);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(b->Parent(), nullptr);
    // Marks the bullet as taken. Without this, every pass would get the same first inactive bullet
    // and the pool would never run out.
    b->SetActive(true);
    taken.push_back(b);
  }
  SceneObject* eleventh = pool->GetPooledBullet(K::Player_Bullet_Normal);
  ASSERT_NE(eleventh, nullptr);
  EXPECT_FALSE(eleventh->ActiveSelf());
  EXPECT_EQ(std::count(taken.begin(), taken.end(), eleventh), 0);
  EXPECT_EQ(pool->PoolCount(K::Player_Bullet_Normal), 20u);
  taken[3]->SetActive(false);
  EXPECT_EQ(pool->GetPooledBullet(K::Player_Bullet_Normal), taken[3]) << "first free in list order";

  // Takes all three grenades. This kind does not grow, so callers must expect null from the fourth
  // request on, and the count stays at 3.
  for (int i = 0; i < 3; ++i) pool->GetPooledBullet(K::Player_Grenade_Normal)->SetActive(true);
  EXPECT_EQ(pool->GetPooledBullet(K::Player_Grenade_Normal), nullptr);
  EXPECT_EQ(pool->PoolCount(K::Player_Grenade_Normal), 3u);
  // A number outside the enumeration gives null instead of reading beyond the pool's lists.
  EXPECT_EQ(pool->GetPooledBullet(K::ObjectList(42)), nullptr);

  // Rockets start with one copy, so one busy rocket is enough to make the pool grow, here from 1
  // to 2.
  pool->GetPooledBullet(K::Player_Rocket_Normal)->SetActive(true);
  EXPECT_NE(pool->GetPooledBullet(K::Player_Rocket_Normal), nullptr);
  EXPECT_EQ(pool->PoolCount(K::Player_Rocket_Normal), 2u);
}

TEST_F(PoolsTest, KeyedPoolFillsBeforeFirstFrameAndGrowsByOneFromTheFirstEntry) {
  EffectPool* pool = nullptr;
  LoadScene(1, [&](World& w) {
    pool = w.CreateObject("EffectPool")->AddComponent<EffectPool>();
    SceneObject* early = w.CreateTemplate("EarlySmoke");
    SceneObject* late = w.CreateTemplate("LateSmoke");
    late->transform().SetPosition({1, 2, 3});
    // Two entries share one kind. Both are instantiated, 2 + 3 = 5 children, but the later list
    // replaces the earlier one, so only the 3 late copies are handed out. Growth searches the
    // table from the front instead and so copies the early template.
    pool->effectInfos = {{EnumforPooling::GunSmoke, early, 2}, {EnumforPooling::GunSmoke, late, 3}};
  });
  EXPECT_EQ(EffectPool::instance(), pool) << "registered at wake";
  EXPECT_EQ(pool->GetEffectPool(EnumforPooling::GunSmoke), nullptr) << "not filled before the first frame";
  Step();
  ASSERT_EQ(pool->effectPools[EnumforPooling::GunSmoke].size(), 3u);
  for (auto& ref : pool->effectPools[EnumforPooling::GunSmoke]) {
    EXPECT_EQ(ref->Name(), "LateSmoke");
    EXPECT_EQ(ref->Parent(), &pool->gameObject());
    EXPECT_EQ(ref->transform().Position().y, 2) << "world position kept";
  }
  EXPECT_EQ(pool->gameObject().ChildCount(), 5u) << "the earlier entry's copies stay, unused";

  for (int i = 0; i < 3; ++i) pool->GetEffectPool(EnumforPooling::GunSmoke)->SetActive(true);
  SceneObject* grown = pool->GetEffectPool(EnumforPooling::GunSmoke);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown->Name(), "EarlySmoke");
  // A copy made by growth has no parent, unlike those made by the first fill, so code that walks
  // the pool's children does not meet it.
  EXPECT_EQ(grown->Parent(), nullptr);
  EXPECT_FALSE(grown->ActiveSelf());
  EXPECT_EQ(pool->effectPools[EnumforPooling::GunSmoke].size(), 4u);

  EXPECT_EQ(pool->GetEffectPool(EnumforPooling::RockHitEffect), nullptr) << "kind not in the table";
}

TEST_F(PoolsTest, EnemyEntryWithoutTemplateWarnsAndGivesNone) {
  EnemyPool* pool = nullptr;
  EnemyBulletPool* bullets = nullptr;
  LoadScene(1, [&](World& w) {
    pool = w.CreateObject("EnemyPool")->AddComponent<EnemyPool>();
    pool->enemyInfos = {{EnumForEnemyType::TankBoss, nullptr, 2},
                        {EnumForEnemyType::TroopEnemy, w.CreateTemplate("Troop"), 1}};
    bullets = w.CreateObject("EnemyBulletPool")->AddComponent<EnemyBulletPool>();
    bullets->bulletInfos = {{EnumForEnemyBullet::DroneEnemyBullet, w.CreateTemplate("DroneShot"), 0}};
  });
  Step();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "TankBoss"));
  EXPECT_TRUE(pool->enemyPools[EnumForEnemyType::TankBoss].empty());
  EXPECT_EQ(pool->GetEnemyPool(EnumForEnemyType::TankBoss), nullptr);
  ASSERT_NE(pool->GetEnemyPool(EnumForEnemyType::TroopEnemy), nullptr);
  // Asking does not reserve: the copy stays free until it is switched on, so two requests in a row
  // give the same object.
  EXPECT_EQ(pool->GetEnemyPool(EnumForEnemyType::TroopEnemy),
            pool->GetEnemyPool(EnumForEnemyType::TroopEnemy));
  // An amount of 0 still grows one copy at a time.
  EXPECT_NE(bullets->GetEnemyBulletPool(EnumForEnemyBullet::DroneEnemyBullet), nullptr);
}

TEST_F(PoolsTest, AudioPoolsFillAtWakeAndGrow) {
  AudioSourcePooling* play = nullptr;
  AudioSourcePoolingMenuScene* menu = nullptr;
  LoadScene(1, [&](World& w) {
    play = w.CreateObject("AudioSourcePooling")->AddComponent<AudioSourcePooling>();
    play->audioTemplate = w.CreateTemplate("OneShot");
    menu = w.CreateObject("MenuAudio")->AddComponent<AudioSourcePoolingMenuScene>();
    menu->audioTemplate = w.CreateTemplate("MenuShot");
    menu->audioSourcePoolAmount = 0;
  });
  EXPECT_EQ(play->Count(), 50u);
  EXPECT_EQ(play->gameObject().ChildCount(), 50u);
  std::vector<SceneObject*> busy;
  // Uses up the 50 copies made at wake, so that the next request has to add a second batch of 50.
  for (int i = 0; i < 50; ++i) {
    SceneObject* o = play->GetPooledAudioSource();
    EXPECT_FALSE(o->ActiveSelf());
    o->SetActive(true);
    busy.push_back(o);
  }
  SceneObject* next = play->GetPooledAudioSource();
  EXPECT_EQ(play->Count(), 100u);
  // Children count from 0, so child 50 is the first of the new batch, after 0 to 49 from the first
  // fill.
  EXPECT_EQ(next, play->gameObject().Child(50));

  // A menu pool set to 0 grows by one instead of reading past its list.
  EXPECT_EQ(menu->Count(), 0u);
  SceneObject* m = menu->GetPooledAudioSource();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(menu->Count(), 1u);
  EXPECT_EQ(AudioSourcePoolingMenuScene::instance(), menu);
}
