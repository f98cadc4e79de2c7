#pragma once
// The air mission's helicopter: flies straight along its right axis, carries the player and the
// assisting troop at the offsets they had when it started, and ends its stage 400 units out.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class StageController;

class PlayerHelicopterBehavior : public engine::Component {
 public:
  engine::Ref<StageController> stageController;

  void OnStart() override;
  void OnUpdate() override;

  bool HasEndedStage() const { return endedStage_; }

  template <class B>
  static void Describe(B& b) {
    b.Field("stageController", &PlayerHelicopterBehavior::stageController);
  }

 private:
  float moveSpeed = 6;
  engine::Vec3 originalPos{0};
  engine::Ref<engine::SceneObject> target_Player, target_TroopAssist;
  engine::Vec3 relativePosition_Player{0}, relativePosition_TroopAssist{0};
  bool endedStage_ = false;
};
