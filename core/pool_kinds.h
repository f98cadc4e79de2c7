/*
 * Each enumeration sits in its own struct, so its names stay out of the global scope and a kind of
 * one pool cannot be passed where another pool's kind is expected. The pools use the values as map
 * keys, and the name tables further down let PoolKindName turn a value back into text for the log.
 * A new kind therefore goes in two places, the enumeration and its name table.
 */
#pragma once
// The kinds the object pools are keyed by. Values are consecutive from 0.
#include "engine/core/reflect.h"

struct EnumforPlayerBullet {
  enum ObjectList : int {
    Player_Bullet_Normal,
    Player_Rocket_Normal,
    Player_Grenade_Normal,
    Rifle_Man_Bullet,
    Explosive_Expert_Rocket,
    Grenadier_Grenade,
    AirStrike_Plane,
    AirStrike_Info_Bomb,
    AirStrike_Rocket,
  };
};

// Inserting a kind renumbers those after it: one placed before GunSmoke moves that from 2 to 3.
struct EnumforPooling {
  enum ObjectList : int {
    MachineGunEffect,
    RocketExplode,
    GunSmoke,
    EnemyBulletFire,
    EnemyBombExplode,
    EnemyTankFire,
    EnemyDestroy,
    HeavyEnemyDestroy,
    BuidlingDestroy,
    SuicideCarExplode,
    EnemyHit,
    HeavyEnemyHit,
    EnvironmentHit,
    BonusHit,
    BonusDestroy,
    MachineGunAmmoCasting,
    RocketFire,
    RocketFollow,
    playerGrenade_Explode,
    explosive_Expert_Explode_Effect,
    explosive_Expert_Fire_Effect,
    rifleMan_Hit_Effect,
    rifleMan_Fire,
    Rocket_Trail_Effect,
    AirStrike_Rocket_Explode_Effect,
    RockHitEffect,
  };
};

struct EnumForEnemyBullet {
  enum ObjectList : int { TroopEnemyBullet, TankEnemyBullet, DroneEnemyBullet };
};

// TroopEnemy is 0 and PlaneEnemy is 9; a kind added at the end leaves the existing numbers alone.
struct EnumForEnemyType {
  enum ObjectList : int {
    TroopEnemy,
    ShieldEnemy,
    BombEnemy,
    DroneEnemy,
    TankEnemy,
    SuicideCarEnemy,
    TankEnemyAirMission,
    ParachuteTroop,
    TankBoss,
    PlaneEnemy,
  };
};

// The names are the enumerators themselves, so renaming one means changing it here too.
OUTPOST_ENUM_NAMES(EnumforPlayerBullet::ObjectList, Player_Bullet_Normal, Player_Rocket_Normal,
                   Player_Grenade_Normal, Rifle_Man_Bullet, Explosive_Expert_Rocket, Grenadier_Grenade,
                   AirStrike_Plane, AirStrike_Info_Bomb, AirStrike_Rocket);
OUTPOST_ENUM_NAMES(EnumforPooling::ObjectList, MachineGunEffect, RocketExplode, GunSmoke, EnemyBulletFire,
                   EnemyBombExplode, EnemyTankFire, EnemyDestroy, HeavyEnemyDestroy, BuidlingDestroy,
                   SuicideCarExplode, EnemyHit, HeavyEnemyHit, EnvironmentHit, BonusHit, BonusDestroy,
                   MachineGunAmmoCasting, RocketFire, RocketFollow, playerGrenade_Explode,
                   explosive_Expert_Explode_Effect, explosive_Expert_Fire_Effect, rifleMan_Hit_Effect,
                   rifleMan_Fire, Rocket_Trail_Effect, AirStrike_Rocket_Explode_Effect, RockHitEffect);
OUTPOST_ENUM_NAMES(EnumForEnemyBullet::ObjectList, TroopEnemyBullet, TankEnemyBullet, DroneEnemyBullet);
OUTPOST_ENUM_NAMES(EnumForEnemyType::ObjectList, TroopEnemy, ShieldEnemy, BombEnemy, DroneEnemy, TankEnemy,
                   SuicideCarEnemy, TankEnemyAirMission, ParachuteTroop, TankBoss, PlaneEnemy);

// The kind's name, for log lines; "kind <n>" for a value outside the enumeration.
template <class E>
std::string PoolKindName(E kind) {
  // A linear scan over the name table, comparing as 64-bit integers. For EnumForEnemyBullet, 1
  // gives "TankEnemyBullet", while 7 matches nothing and falls through to "kind 7".
  for (const auto& [name, value] : engine::EnumInfo<E>::Values())
    if (value == static_cast<std::int64_t>(kind)) return name;
  return "kind " + std::to_string(static_cast<std::int64_t>(kind));
}
