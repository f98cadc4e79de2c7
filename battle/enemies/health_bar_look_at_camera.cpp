#include "battle/enemies/health_bar_look_at_camera.h"

#include "battle/player/player_controller.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

void HealthBarLookAtCamera::OnUpdate() {
  // Without a player there is nothing to face: the bar keeps its last rotation.
  PlayerController* player = PlayerController::instance();
  if (!player) return;
  engine::Transform& self = transform();
  self.SetRotation(engine::math::LookRotation(player->transform().Position() - self.Position()));
}

OUTPOST_REGISTER_COMPONENT(HealthBarLookAtCamera);
