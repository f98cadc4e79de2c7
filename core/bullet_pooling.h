#pragma once
// The play scene's player projectiles, made in fixed numbers when the pool wakes. Only plain
// bullets and rockets grow when all are busy; the other kinds are limited to their sizes.
#include <vector>

#include "core/pool_kinds.h"
#include "core/singleton.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

class BulletPooling : public Singleton<BulletPooling> {
 public:
  // A free (inactive in the scene) object of the kind, still inactive; none when the kind is
  // busy and does not grow, or is not a kind.
  engine::SceneObject* GetPooledBullet(EnumforPlayerBullet::ObjectList kind);
  // Appends the kind's size of new copies, not parented.
  void GetPoolInitiate(int kind);

  // Registered by look-up only (own wake handler).
  void OnWake() override;

  std::size_t PoolCount(EnumforPlayerBullet::ObjectList kind) const;

 private:
  std::vector<engine::Ref<engine::SceneObject>> bulletPool;
  int bulletPoolAmount = 10;

 public:
  engine::Ref<engine::SceneObject> bulletTemplate;

 private:
  std::vector<engine::Ref<engine::SceneObject>> rocketPool;
  int rocketPoolAmount = 1;

 public:
  engine::Ref<engine::SceneObject> rocketTemplate;

 private:
  std::vector<engine::Ref<engine::SceneObject>> grenade_Pool;
  int grenade_Pool_Amount = 3;

 public:
  engine::Ref<engine::SceneObject> player_Grenade_Template;

 private:
  std::vector<engine::Ref<engine::SceneObject>> explosive_rocketPool;
  int explosive_rocketPoolAmount = 1;

 public:
  engine::Ref<engine::SceneObject> explosive_Rocket_Template;

 private:
  std::vector<engine::Ref<engine::SceneObject>> rifle_Man_BulletPool;
  int rifle_Man_BulletPoolAmount = 2;

 public:
  engine::Ref<engine::SceneObject> rifle_Man_Bullet_Template;

 private:
  std::vector<engine::Ref<engine::SceneObject>> grenadier_BulletPool;
  int grenadier_BulletPoolAmount = 1;

 public:
  engine::Ref<engine::SceneObject> grenadier_Bullet_Template;

 private:
  std::vector<engine::Ref<engine::SceneObject>> airStrike_Plane_Pool;
  int airStrike_Plane_Pool_Amount = 2;

 public:
  engine::Ref<engine::SceneObject> airStrike_Plane_Template;

 private:
  std::vector<engine::Ref<engine::SceneObject>> airStrike_Info_BoomPool;
  int airStrike_Info_BoomPool_Amount = 2;

 public:
  engine::Ref<engine::SceneObject> airStrike_Info_Template;

 private:
  std::vector<engine::Ref<engine::SceneObject>> airStrike_Rocket_Pool;
  int airStrike_Rocket_Pool_Amount = 5;

 public:
  engine::Ref<engine::SceneObject> airStrike_Rocket_Template;

  template <class B>
  static void Describe(B& b) {
    b.Field("bulletTemplate", &BulletPooling::bulletTemplate)
        .Field("rocketTemplate", &BulletPooling::rocketTemplate);
    b.Field("player_Grenade_Template", &BulletPooling::player_Grenade_Template);
    b.Field("explosive_Rocket_Template", &BulletPooling::explosive_Rocket_Template);
    b.Field("rifle_Man_Bullet_Template", &BulletPooling::rifle_Man_Bullet_Template);
    b.Field("grenadier_Bullet_Template", &BulletPooling::grenadier_Bullet_Template);
    b.Field("airStrike_Plane_Template", &BulletPooling::airStrike_Plane_Template);
    b.Field("airStrike_Info_Template", &BulletPooling::airStrike_Info_Template);
    b.Field("airStrike_Rocket_Template", &BulletPooling::airStrike_Rocket_Template);
  }

 private:
  struct Slot {
    std::vector<engine::Ref<engine::SceneObject>>* list;
    int size;
    engine::Ref<engine::SceneObject>* objectTemplate;
  };
  Slot SlotOf(int kind);
};
