/*
 * Checks one loaded enemy template against the parts that its components need at run time.
 * CheckEnemyTemplate picks the templates by the components on their root and runs an EnemyCheck,
 * which tests the health rules first and then the rules of each kind it finds. Errors do not stop
 * the run, so one pass can report several for the same template. Each error goes both to the
 * caller's list and to the log.
 */
#include "battle/enemies/enemy_content_check.h"

#include <string>

#include "battle/enemies/bomb_enemy.h"
#include "battle/enemies/drone_enemy.h"
#include "battle/enemies/enemy_health.h"
#include "battle/enemies/enemy_plane_behavior.h"
#include "battle/enemies/enemy_tags.h"
#include "battle/enemies/parachute_enemy.h"
#include "battle/enemies/shield_enemy.h"
#include "battle/enemies/suicide_car_enemy.h"
#include "battle/enemies/tank_enemies.h"
#include "battle/enemies/troop_enemy.h"
#include "engine/core/log.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace {

// Keeps references to the root and to the caller's error list, so it must not outlive either;
// CheckEnemyTemplate builds and runs it in a single expression.
class EnemyCheck {
 public:
  EnemyCheck(std::string file, const engine::SceneObject& root, std::vector<engine::ContentError>& errors)
      : file_(std::move(file)), root_(root), errors_(errors) {}

  // The kind tests are separate ifs, not an else chain, so a root with several of these components
  // must meet the rules of each.
  void Run() {
    Health();
    // The prefix is compared with the path exactly as it was passed in. A template stored
    // elsewhere may be active without an error.
    const bool pooled = file_.starts_with("templates/enemies/");
    if (pooled && root_.ActiveSelf())
      Error("active", "a pooled enemy is stored inactive, so that filling its pool runs none of its steps.");
    if (auto* k = root_.GetComponent<TroopEnemy>()) {
      Agent(true, "TroopEnemy");
      Need(k->firePoint, "TroopEnemy.firePoint");
    }
    if (root_.GetComponent<ShieldEnemy>()) Agent(true, "ShieldEnemy");
    if (root_.GetComponent<BombEnemy>()) Agent(true, "BombEnemy");
    if (root_.GetComponent<SuicideCarEnemy>()) Agent(true, "SuicideCarEnemy");
    if (auto* k = root_.GetComponent<ParachuteEnemy>()) {
      // An agent on a falling body snaps it onto the mesh; the trooper gets one when it lands.
      Agent(false, "ParachuteEnemy");
      if (!root_.GetComponent<engine::Rigidbody>())
        Error("ParachuteEnemy", "the trooper falls on a rigid body.");
      Need(k->firePoint, "ParachuteEnemy.firePoint");
      Need(k->parachute, "ParachuteEnemy.parachute");
    }
    if (auto* k = root_.GetComponent<TankFamily>()) {
      // Only these two kinds must have an agent. Another TankFamily component is accepted with or
      // without one, but still needs the head, the fire point and the shell.
      if (root_.GetComponent<TankEnemy>() || root_.GetComponent<TankBossEnemy>()) Agent(true, "the tank");
      Need(k->tankHead, "tankHead");
      Need(k->firePoint, "firePoint");
      // An unset template and one without a rigid body give the same error; the null test has to
      // come first because the second test reads through the pointer.
      const engine::SceneObject* shell = k->tankBulletTemplate.Get();
      if (!shell || !shell->GetComponent<engine::Rigidbody>())
        Error("tankBulletTemplate", "the shell is a template with a rigid body.");
    }
    if (auto* k = root_.GetComponent<TankBossEnemy>()) Need(k->healthSlider, "TankBossEnemy.healthSlider");
    if (auto* k = root_.GetComponent<DroneEnemy>()) {
      Need(k->destroyed_Body, "DroneEnemy.destroyed_Body");
      Need(k->drone_Gun, "DroneEnemy.drone_Gun");
      Need(k->firePoint, "DroneEnemy.firePoint");
    }
  }

 private:
  // A missing EnemyHealth ends only this method, since the tests below read its fields; Run still
  // goes on to the kind checks.
  void Health() {
    const auto* health = root_.GetComponent<EnemyHealth>();
    if (!health) {
      Error("EnemyHealth", "an enemy carries an EnemyHealth on its root: without it, it can never die.");
      return;
    }
    // Written as a negated comparison so that NaN is reported too: every comparison with NaN is
    // false, so a test for 0 or below would let it pass.
    if (!(health->maxHp > 0)) Error("EnemyHealth.maxHp", "must be above 0: at 0 or below it can never die.");
    if (!health->slider) Error("EnemyHealth.slider", "the enemy's health bar is required.");
    if (!root_.GetComponent<engine::BoxCollider>())
      Error("BoxCollider", "an enemy has a box collider on its root, for the hits and its death.");
    // Only these deaths are reported: with another tag the enemy never leaves its wave.
    for (std::string_view tag : {Tags::TroopEnemy, Tags::ShieldEnemy, Tags::BombEnemy, Tags::TankEnemy,
                                 Tags::DroneEnemy, Tags::SuicideCarEnemy})
      if (root_.CompareTag(tag)) return;
    // DroneEnemyBullet also ends here: EnemyHealth has a death rule for it, but that rule does not
    // raise OnEnemyDead.
    Error("tag", "'" + root_.Tag() +
                     "' has no death rule that reports the death; use TroopEnemy, ShieldEnemy, BombEnemy, "
                     "TankEnemy, DroneEnemy or SuicideCarEnemy.");
  }
  // Reports a mismatch in either direction, so a forbidden agent is as much an error as a missing
  // one.
  void Agent(bool wanted, const std::string& who) {
    const bool has = root_.GetComponent<engine::NavAgent>() != nullptr;
    if (wanted && !has) Error("NavAgent", who + " walks or drives on a navigation agent on its root.");
    if (!wanted && has) Error("NavAgent", who + " has no navigation agent in its template.");
  }
  template <class R>
  void Need(const R& ref, const std::string& field) {
    if (!ref) Error(field, "is required.");
  }
  // Logs the entry just stored, so the log line and the list cannot differ in their text.
  void Error(const std::string& field, const std::string& message) {
    errors_.push_back({file_, "/", field, message});
    engine::Log::Error("Content: " + errors_.back().ToString());
  }

  std::string file_;
  const engine::SceneObject& root_;
  std::vector<engine::ContentError>& errors_;
};

}  // namespace

// The plane derives straight from Component, so the EnemyBase test alone would miss it. It has no
// block of its own in Run and gets just the health and pooling rules.
void CheckEnemyTemplate(const std::string& file, const engine::SceneObject& tpl,
                        std::vector<engine::ContentError>& errors) {
  if (tpl.GetComponent<EnemyBase>() || tpl.GetComponent<EnemyPlaneBehavior>())
    EnemyCheck(file, tpl, errors).Run();
}
