#include "battle/enemies/bonus.h"

OUTPOST_REGISTER_COMPONENT(Bonus);
