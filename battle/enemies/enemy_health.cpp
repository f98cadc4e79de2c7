/*
 * Carries an enemy through one life, from its enable to its death. OnEnable fills the hit points,
 * and TakeDamage lowers them and raises OnGetHit while some are left. The hit that brings them to
 * zero or below runs ApplyDeathRule and then CountKill, in that order. Handlers of OnEnemyDead run
 * inside the death rule, so the object may already be in a new life when CountKill starts.
 */
#include "battle/enemies/enemy_health.h"

#include "battle/enemies/enemy_tags.h"
#include "battle/mission/game_manager.h"
#include "battle/player/screen_shaker.h"
#include "core/audio_source_pools.h"
#include "core/pooled_spawn.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"

// Pooled enemies come back through here, so this undoes what the last death left behind: the
// hidden bar and the disabled agent and collider.
void EnemyHealth::OnEnable() {
  ++life_;
  gameManager = GameManager::instance();
  audioSourcePooling = AudioSourcePooling::instance();
  if (slider) slider->gameObject().SetActive(true);
  anim = gameObject().GetComponent<engine::Animator>();
  currentHp = maxHp;
  agent = gameObject().GetComponent<engine::NavAgent>();
  if (agent) agent->SetEnabled(true);
  boxCollider = gameObject().GetComponent<engine::BoxCollider>();
  if (boxCollider)
    boxCollider->SetEnabled(true);
  else
    WarnOnce("no box collider on the enemy: it cannot be hit");
}

// With 100 hit points, a hit of 60 leaves 40 and raises OnGetHit. A hit of 50 then gives -10 and
// runs the death once, and a further 10 just lowers the value to -20.
void EnemyHealth::TakeDamage(float damageAmount) {
  // Dead in this life already: later hits only lower the hit points.
  if (currentHp <= 0) {
    currentHp -= damageAmount;
    return;
  }
  currentHp -= damageAmount;
  UpdateHealthBar(maxHp, currentHp);
  if (currentHp > 0) {
    OnGetHit.Raise();
    return;
  }
  // Must be read before the death rule. If life 3 dies and a handler enables the object again,
  // life_ is 4 by the time CountKill compares them.
  const int lifeAtDeath = life_;
  ApplyDeathRule();
  CountKill(lifeAtDeath);
}

// 40 of 100 hit points give 0.4. The killing hit can pass a negative fraction, such as -0.1 for
// -10 of 100.
void EnemyHealth::UpdateHealthBar(float maxHP, float currentHP) {
  if (!slider) return;
  if (maxHP <= 0) {
    WarnOnce("maximum hit points " + std::to_string(maxHP) + " give no bar fraction; the bar shows 0");
    slider->SetValue(0);
    return;
  }
  slider->SetValue(currentHP / maxHP);
}

void EnemyHealth::ApplyDeathRule() {
  engine::SceneObject& self = gameObject();
  const engine::Vec3 at = transform().Position();
  engine::Random& random = world().random();
  if (self.CompareTag(Tags::BombEnemy)) {
    if (anim) anim->SetTrigger("isDead");
    // Turned off before the event, so that a handler which takes this object from the pool again
    // leaves it active.
    self.SetActive(false);
    OnEnemyDead.Raise(this);
  } else if (self.CompareTag(Tags::TroopEnemy) || self.CompareTag(Tags::ShieldEnemy)) {
    if (anim) anim->SetTrigger("isDead");
    const engine::AssetRef<engine::AudioClip>* cries[] = {&enemyDead1_SFX, &enemyDead2_SFX, &enemyDead3_SFX,
                                                          &enemyDead4_SFX, &enemyDead5_SFX};
    // The range 0 to 4 must match the five entries of the array above; a change to one needs the
    // other.
    PlayPooledSound(*cries[random.RangeInclusive(0, 4)], at, 0.2f);
    SpawnPooledEffect(EnumforPooling::EnemyDestroy, at, std::nullopt, 0.6f);
    // Started before the event is raised; the body stays visible for the length of this wait
    // instead of vanishing at once.
    StartRoutine(WaitForDead(this));
    OnEnemyDead.Raise(this);
  } else if (self.CompareTag(Tags::TankEnemy) || self.CompareTag(Tags::DroneEnemy) ||
             self.CompareTag(Tags::SuicideCarEnemy)) {
    if (ScreenShaker* shaker = ScreenShaker::instance()) shaker->canShake = true;
    PlayPooledSound(heavyEnemyDead_SFX, at, 0.4f);
    SpawnPooledEffect(EnumforPooling::HeavyEnemyDestroy, at, std::nullopt, 2.0f);
    OnEnemyDead.Raise(this);
    self.SetActive(false);
  } else if (self.CompareTag(Tags::DroneEnemyBullet)) {
    PlayPooledSound(heavyEnemyDead_SFX, at, 0.3f);
    SpawnPooledEffect(EnumforPooling::EnemyDestroy, at);
    self.SetActive(false);
  }
  // Any other tag has no death rule: the object stays where it is, and still counts.
}

// Only the bar depends on the life number; the kill is counted in either case.
void EnemyHealth::CountKill(int lifeAtDeath) {
  // A death handler that took this same object from its pool again has started a new life whose
  // bar must stay up.
  if (life_ == lifeAtDeath && slider) slider->gameObject().SetActive(false);
  GameManager* gm = gameManager.Get();
  if (!gm) {
    WarnOnce("no mission controller: the kill is not counted");
    return;
  }
  gm->killCounter += 1;
  gm->UpdateKillCounter();
  gm->UpdateProgressBar();
}

// For 1.5 seconds of game time the body stays in place with its agent and collider off, so it
// neither walks nor takes hits.
engine::Routine EnemyHealth::WaitForDead(EnemyHealth* self) {
  // Looked up now: the parachute trooper takes its agent only when it lands, after this life began.
  if (auto* a = self->gameObject().GetComponent<engine::NavAgent>()) a->SetEnabled(false);
  if (self->boxCollider) self->boxCollider->SetEnabled(false);
  co_await engine::WaitGameSeconds(1.5f);
  self->gameObject().SetActive(false);
}

// Each distinct text is logged once per component. The set is not cleared between lives, so a
// reused enemy does not repeat its warnings.
void EnemyHealth::WarnOnce(const std::string& what) {
  if (warned_.insert(what).second) engine::Log::Warning(Where() + ": " + what);
}

OUTPOST_REGISTER_COMPONENT(EnemyHealth);
