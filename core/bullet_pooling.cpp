/*
 * Fills a list of copies for each projectile kind on wake, then lends out those inactive in the
 * scene. SlotOf ties a kind to its list, batch size and template, so filling, searching and
 * counting need no code per kind. Nothing records a loan: until the caller activates the object,
 * another request for that kind returns it again.
 */
#include "core/bullet_pooling.h"

#include "core/pooled_copies.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

// The list and template are pointers to the members themselves, so copies added through a Slot
// land in the pool; the size is a plain copy.
BulletPooling::Slot BulletPooling::SlotOf(int kind) {
  switch (kind) {
    case EnumforPlayerBullet::Player_Bullet_Normal:
      return {&bulletPool, bulletPoolAmount, &bulletTemplate};
    case EnumforPlayerBullet::Player_Rocket_Normal:
      return {&rocketPool, rocketPoolAmount, &rocketTemplate};
    case EnumforPlayerBullet::Player_Grenade_Normal:
      return {&grenade_Pool, grenade_Pool_Amount, &player_Grenade_Template};
    case EnumforPlayerBullet::Rifle_Man_Bullet:
      return {&rifle_Man_BulletPool, rifle_Man_BulletPoolAmount, &rifle_Man_Bullet_Template};
    case EnumforPlayerBullet::Explosive_Expert_Rocket:
      return {&explosive_rocketPool, explosive_rocketPoolAmount, &explosive_Rocket_Template};
    case EnumforPlayerBullet::Grenadier_Grenade:
      return {&grenadier_BulletPool, grenadier_BulletPoolAmount, &grenadier_Bullet_Template};
    case EnumforPlayerBullet::AirStrike_Plane:
      return {&airStrike_Plane_Pool, airStrike_Plane_Pool_Amount, &airStrike_Plane_Template};
    case EnumforPlayerBullet::AirStrike_Info_Bomb:
      return {&airStrike_Info_BoomPool, airStrike_Info_BoomPool_Amount, &airStrike_Info_Template};
    case EnumforPlayerBullet::AirStrike_Rocket:
      return {&airStrike_Rocket_Pool, airStrike_Rocket_Pool_Amount, &airStrike_Rocket_Template};
    // A null list marks an unknown kind; callers test it before they touch the template pointer,
    // which is null as well.
    default:
      return {nullptr, 0, nullptr};
  }
}

void BulletPooling::OnWake() {
  // Covers the values from 0 to AirStrike_Rocket, so a kind numbered after that one would not be
  // filled here.
  for (int kind = 0; kind <= EnumforPlayerBullet::AirStrike_Rocket; ++kind) GetPoolInitiate(kind);
}

void BulletPooling::GetPoolInitiate(int kind) {
  Slot slot = SlotOf(kind);
  if (!slot.list) return;
  engine::SceneObject* original = slot.objectTemplate->Get();
  if (!original) {
    engine::Log::Warning("BulletPooling: no template for " +
                         PoolKindName(static_cast<EnumforPlayerBullet::ObjectList>(kind)) +
                         "; no copies made.");
    return;
  }
  AddPooledCopies(world(), *original, nullptr, slot.size, *slot.list);
}

engine::SceneObject* BulletPooling::GetPooledBullet(EnumforPlayerBullet::ObjectList kind) {
  Slot slot = SlotOf(kind);
  if (!slot.list) return nullptr;
  // Unlike the audio pools this tests the whole hierarchy: an object under an inactive parent
  // counts as free even if its own flag is on.
  for (const auto& ref : *slot.list)
    if (engine::SceneObject* o = ref.Get(); o && !o->ActiveInHierarchy() && !o->IsDestroyRequested())
      return o;
  if (kind != EnumforPlayerBullet::Player_Bullet_Normal && kind != EnumforPlayerBullet::Player_Rocket_Normal)
    return nullptr;
  const std::size_t before = slot.list->size();
  GetPoolInitiate(kind);
  if (slot.list->size() == before) return nullptr;  // no template to grow from
  // First copy of the new batch: 10 busy bullets become 20, and 20 - 10 is index 10.
  return (*slot.list)[slot.list->size() - static_cast<std::size_t>(slot.size)].Get();
}

std::size_t BulletPooling::PoolCount(EnumforPlayerBullet::ObjectList kind) const {
  // SlotOf hands out mutable pointers and so is not const; only the list's size is read here.
  Slot slot = const_cast<BulletPooling*>(this)->SlotOf(kind);
  return slot.list ? slot.list->size() : 0;
}

OUTPOST_REGISTER_COMPONENT(BulletPooling);
