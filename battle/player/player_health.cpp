#include "battle/player/player_health.h"

OUTPOST_REGISTER_COMPONENT(PlayerHealth);
