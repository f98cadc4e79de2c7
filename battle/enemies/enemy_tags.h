#pragma once
// The object tags the battle dispatches on. Content sets them on templates and scene objects; code
// compares against these names only, so a typo is a compile error instead of a silent miss.
#include <string_view>

namespace Tags {
// Enemies (death rules and the player's hit tests).
inline constexpr std::string_view TroopEnemy = "TroopEnemy";  // also the body of parachute troopers
inline constexpr std::string_view ShieldEnemy = "ShieldEnemy";
inline constexpr std::string_view BombEnemy = "BombEnemy";
inline constexpr std::string_view TankEnemy = "TankEnemy";  // tanks, air-mission tanks, the boss
inline constexpr std::string_view DroneEnemy = "DroneEnemy";
inline constexpr std::string_view SuicideCarEnemy = "SuicideCarEnemy";
// Enemy projectiles: drone bullets can be shot down; the other two only touch.
inline constexpr std::string_view DroneEnemyBullet = "DroneEnemyBullet";
inline constexpr std::string_view TroopEnemyBullet = "TroopEnemyBullet";
inline constexpr std::string_view TankEnemyBullet = "TankEnemyBullet";
// Hit boxes.
inline constexpr std::string_view EnemyHead = "EnemyHead";
inline constexpr std::string_view Parachute = "Parachute";
// Fire-rate bonus targets.
inline constexpr std::string_view Bonus_15 = "Bonus_15";
inline constexpr std::string_view Bonus_20 = "Bonus_20";
// The player's side.
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view PlayerHelicopter = "PlayerHelicopter";
inline constexpr std::string_view PlayerBarrier = "PlayerBarrier";
inline constexpr std::string_view PlayerTank = "PlayerTank";
inline constexpr std::string_view PlayerBullet = "PlayerBullet";
inline constexpr std::string_view PlayerRocket = "PlayerRocket";
inline constexpr std::string_view PlayerGrenade = "PlayerGrenade";
// Terrain.
inline constexpr std::string_view Ground = "Ground";
}  // namespace Tags
