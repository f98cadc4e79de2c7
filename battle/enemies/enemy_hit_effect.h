#pragma once
// The short brightness flash of an enemy's materials on every hit that leaves it alive.
#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "engine/effects/effects.h"
#include "engine/tween/tween.h"

class EnemyHealth;

class EnemyHitEffect : public engine::Component {
 public:
  engine::AnimationCurve curve;

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void ChangeColor();

  template <class B>
  static void Describe(B& b) {
    b.Field("curve", &EnemyHitEffect::curve);
  }

 private:
  // One material instance of one renderer of the enemy.
  struct MaterialSlot {
    engine::Ref<engine::Renderer> renderer;
    std::size_t index = 0;
    engine::Material* Get() const;
  };
  void SetAll(float brightness);

  std::vector<MaterialSlot> materials;
  engine::Tween tween;
  float timer = 0;
  bool isResetColor = false;
  engine::Ref<EnemyHealth> enemyHealth;
  // The material-property id of "_Brightness", looked up once.
  static int brightnessId();
};
