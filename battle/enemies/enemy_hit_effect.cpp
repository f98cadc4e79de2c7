/*
 * Makes an enemy flash when a hit leaves it alive. OnEnable lists the materials of the object and
 * its children and subscribes to OnGetHit. Each hit runs ChangeColor, which sets the brightness to
 * 0 and starts tweens on it, and OnUpdate later puts it back to 0.
 */
#include "battle/enemies/enemy_hit_effect.h"

#include "battle/enemies/enemy_health.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

int EnemyHitEffect::brightnessId() {
  static const int id = engine::Material::PropertyToId("_Brightness");
  return id;
}

// Looked up again on each use, and null when the renderer is gone or has fewer materials than
// before. Callers should not keep the pointer.
engine::Material* EnemyHitEffect::MaterialSlot::Get() const {
  engine::Renderer* r = renderer.Get();
  if (!r || index >= r->Materials().size()) return nullptr;
  return &r->Materials()[index];
}

void EnemyHitEffect::OnEnable() {
  enemyHealth = gameObject().GetComponent<EnemyHealth>();
  if (EnemyHealth* health = enemyHealth.Get()) health->OnGetHit.Add(this, &EnemyHitEffect::ChangeColor);
  materials.clear();
  // Scratch space for this call alone; the slots hold their own references to the renderers.
  thread_local std::vector<engine::Renderer*> renderers;  // kept: enemies re-enable every wave
  renderers.clear();
  gameObject().GetComponentsInChildren(renderers, true);
  for (engine::Renderer* r : renderers)
    for (std::size_t i = 0; i < r->Materials().size(); ++i) materials.push_back({r, i});
}

// Pairs with the Add in OnEnable; without it, each reuse from the pool would subscribe once more.
void EnemyHitEffect::OnDisable() {
  if (EnemyHealth* health = enemyHealth.Get()) health->OnGetHit.Remove(this, &EnemyHitEffect::ChangeColor);
}

void EnemyHitEffect::ChangeColor() {
  if (tween.IsActive()) tween.Kill(false);
  tween = engine::Tween();
  for (const MaterialSlot& slot : materials) {
    engine::Material* m = slot.Get();
    if (!m) continue;
    m->SetFloat(brightnessId(), 0);
    // The tween outlives this call, so its callbacks capture the reference and the index by value
    // and find the material again at every step.
    engine::Ref<engine::Renderer> owner = slot.renderer;
    const std::size_t index = slot.index;
    auto get = [owner, index] {
      MaterialSlot s{owner, index};
      engine::Material* mat = s.Get();
      return mat ? mat->GetFloat(brightnessId()) : 0.0f;
    };
    auto set = [owner, index](float v) {
      MaterialSlot s{owner, index};
      if (engine::Material* mat = s.Get()) mat->SetFloat(brightnessId(), v);
    };
    tween = engine::Tween::Float(slot.renderer.Get(), get, set, 0.55f, 0.2f).SetEase(curve);
  }
  isResetColor = true;
}

// Hits at 0 and 0.2 seconds are both reset at about 0.3, not 0.5. The timer goes back to 0 with
// the flag, so the next burst gets its full time.
void EnemyHitEffect::OnUpdate() {
  if (!isResetColor) return;
  timer += engine::Time::DeltaTime();
  // Counted from the first hit of a burst: a later hit does not push the reset back.
  if (timer >= 0.3f) {
    SetAll(0);
    isResetColor = false;
    timer = 0;
  }
}

void EnemyHitEffect::SetAll(float brightness) {
  for (const MaterialSlot& slot : materials)
    if (engine::Material* m = slot.Get()) m->SetFloat(brightnessId(), brightness);
}

OUTPOST_REGISTER_COMPONENT(EnemyHitEffect);
