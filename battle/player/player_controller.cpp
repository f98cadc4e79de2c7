#include "battle/player/player_controller.h"

OUTPOST_REGISTER_COMPONENT(PlayerController);
