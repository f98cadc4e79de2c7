#include "battle/player/player_helicopter_behavior.h"

#include "battle/arsenal/troop_assist.h"
#include "battle/mission/stage_controller.h"
#include "battle/player/player_controller.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"

OUTPOST_REGISTER_COMPONENT(PlayerHelicopterBehavior);

void PlayerHelicopterBehavior::OnStart() {
  if (PlayerController* player = PlayerController::instance()) target_Player = &player->gameObject();
  // The troop beside the player rides along; without it the troop would hang in the air at the start.
  if (TroopAssistBase* troop = TroopAssistBase::instance()) target_TroopAssist = &troop->gameObject();
  originalPos = transform().Position();
  if (target_Player)
    relativePosition_Player = transform().InverseTransformPoint(target_Player->transform().Position());
  if (target_TroopAssist)
    relativePosition_TroopAssist =
        transform().InverseTransformPoint(target_TroopAssist->transform().Position());
}

void PlayerHelicopterBehavior::OnUpdate() {
  if (!endedStage_ && engine::math::Distance(originalPos, transform().Position()) >= 400) {
    endedStage_ = true;
    if (stageController) stageController->EndSatage();
  }
  // The carried objects sit at the scene root, so their local position is a world point.
  if (target_Player)
    target_Player->transform().SetLocalPosition(transform().TransformPoint(relativePosition_Player));
  // The troop stands under its holder, which was left where the player started: its point is set
  // in world space, or it would fly off at twice the helicopter's offset.
  if (target_TroopAssist)
    target_TroopAssist->transform().SetPosition(transform().TransformPoint(relativePosition_TroopAssist));
  transform().SetPosition(transform().Position() +
                          transform().Right() * moveSpeed * engine::Time::DeltaTime());
}
