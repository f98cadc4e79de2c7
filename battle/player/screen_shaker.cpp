#include "battle/player/screen_shaker.h"

OUTPOST_REGISTER_COMPONENT(ScreenShaker);
