/*
 * Switches off the box collider of the object in head when the EnemyHealth found among the parents
 * reports death, while HeadShotBehavior switches its own object's collider on at each enable.
 */
#include "battle/enemies/head_shot.h"

#include "battle/enemies/enemy_health.h"
#include "engine/physics/collider.h"

void HeadShot::OnEnable() {
  enemyHealth = gameObject().GetComponentInParent<EnemyHealth>();
  if (EnemyHealth* health = enemyHealth.Get()) health->OnEnemyDead.Add(this, &HeadShot::DisableBoxCollider);
}

void HeadShot::DisableBoxCollider(EnemyHealth* health) {
  if (engine::SceneObject* box = head.Get())
    if (auto* collider = box->GetComponent<engine::BoxCollider>()) collider->SetEnabled(false);
  // Dropped here because OnEnable subscribes again for the next life.
  if (health) health->OnEnemyDead.Remove(this, &HeadShot::DisableBoxCollider);
}

void HeadShotBehavior::OnEnable() {
  if (auto* collider = gameObject().GetComponent<engine::BoxCollider>()) collider->SetEnabled(true);
}

OUTPOST_REGISTER_COMPONENT(HeadShot);
OUTPOST_REGISTER_COMPONENT(HeadShotBehavior);
