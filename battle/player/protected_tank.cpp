#include "battle/player/protected_tank.h"

OUTPOST_REGISTER_COMPONENT(ProtectedTank);
