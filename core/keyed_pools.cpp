/*
 * Three pools share two helpers here: each OnStart walks its designer table and has Fill stock one
 * list per kind, and each getter passes its map and table to Take, which looks for a free object
 * and grows the list when none is left. An object is free while its own active flag is off; no
 * other record of loans is kept. OnStart has to run before the first request, because a kind
 * without a list yields null.
 */
#include "core/keyed_pools.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

// Copies made when the pool fills are children of the pool, placed where the template is.
void Fill(engine::Component& pool, KeptPooledList& list,
          const engine::Ref<engine::SceneObject>& objectTemplate, int amount) {
  // A template that does not resolve adds no copies; the list stays empty but present, so Take
  // still gets as far as trying to grow it.
  if (engine::SceneObject* original = objectTemplate.Get())
    AddPooledCopies(pool.world(), *original, &pool.gameObject(), amount, list);
}

// Taking an object does not mark it: until the caller activates it, the next call for that kind
// returns the same one. With a list of 2, both active, a third call adds a copy and the list holds
// 3 from then on.
template <class Kind, class Info, class TemplateOf>
engine::SceneObject* Take(const char* poolName, std::map<Kind, KeptPooledList>& pools,
                          const std::vector<Info>& table, Kind kind, Kind Info::* kindOf,
                          TemplateOf templateOf, engine::World& world) {
  auto it = pools.find(kind);
  if (it == pools.end()) return nullptr;
  // A reference may no longer resolve, so it is tested before the flags are read; an object
  // already due for destruction is passed over as well.
  for (const auto& ref : it->second)
    if (engine::SceneObject* o = ref.Get(); o && !o->ActiveSelf() && !o->IsDestroyRequested()) return o;
  // Growth copies the first table entry of the kind, not parented.
  for (const Info& info : table) {
    if (info.*kindOf != kind) continue;
    engine::SceneObject* original = (info.*templateOf).Get();
    // The first row of the kind decides: without its template the search ends and later rows are
    // not tried.
    if (!original) break;
    engine::SceneObject* copy = world.Instantiate(*original);
    it->second.push_back(copy);
    copy->SetActive(false);
    return copy;
  }
  engine::Log::Warning(std::string(poolName) + ": no template to grow " + PoolKindName(kind) +
                       "; none given.");
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- EffectPool

void EffectPool::OnStart() {
  for (const EffectInfo& info : effectInfos) InitializeEffectPool(info);
}

void EffectPool::InitializeEffectPool(const EffectInfo& info) {
  KeptPooledList& list = effectPools[info.effectType] = KeptPooledList{};
  if (!info.effectTemplate)
    engine::Log::Warning("EffectPool: the entry for " + PoolKindName(info.effectType) + " has no template.");
  Fill(*this, list, info.effectTemplate, info.effectAmount);
}

engine::SceneObject* EffectPool::GetEffectPool(EnumforPooling::ObjectList kind) {
  // The two member pointers tell Take which fields of this row type hold the kind and the
  // template.
  return Take("EffectPool", effectPools, effectInfos, kind, &EffectInfo::effectType,
              &EffectInfo::effectTemplate, world());
}

// ---------------------------------------------------------------- EnemyBulletPool

void EnemyBulletPool::OnStart() {
  for (const EnemyBulletInfo& info : bulletInfos) InitializeEnemyBulletPool(info);
}

void EnemyBulletPool::InitializeEnemyBulletPool(const EnemyBulletInfo& info) {
  KeptPooledList& list = enemyBulletPools[info.enemyBulletType] = KeptPooledList{};
  if (!info.enemyBulletTemplate)
    engine::Log::Warning("EnemyBulletPool: the entry for " + PoolKindName(info.enemyBulletType) +
                         " has no template.");
  Fill(*this, list, info.enemyBulletTemplate, info.bulletAmount);
}

engine::SceneObject* EnemyBulletPool::GetEnemyBulletPool(EnumForEnemyBullet::ObjectList kind) {
  return Take("EnemyBulletPool", enemyBulletPools, bulletInfos, kind, &EnemyBulletInfo::enemyBulletType,
              &EnemyBulletInfo::enemyBulletTemplate, world());
}

// ---------------------------------------------------------------- EnemyPool

void EnemyPool::OnStart() {
  for (const EnemyInfo& info : enemyInfos) InitializeEnemyPool(info);
}

void EnemyPool::InitializeEnemyPool(const EnemyInfo& info) {
  KeptPooledList& list = enemyPools[info.enemyType] = KeptPooledList{};
  // The empty list is already in the map at this point, so the kind stays known although nothing
  // fills it.
  if (!info.enemyTemplate) {
    engine::Log::Warning("EnemyPool: the entry for " + PoolKindName(info.enemyType) + " has no template.");
    return;
  }
  Fill(*this, list, info.enemyTemplate, info.enemyAmount);
}

engine::SceneObject* EnemyPool::GetEnemyPool(EnumForEnemyType::ObjectList kind) {
  return Take("EnemyPool", enemyPools, enemyInfos, kind, &EnemyInfo::enemyType, &EnemyInfo::enemyTemplate,
              world());
}

OUTPOST_REGISTER_COMPONENT(EffectPool);
OUTPOST_REGISTER_COMPONENT(EnemyBulletPool);
OUTPOST_REGISTER_COMPONENT(EnemyPool);
