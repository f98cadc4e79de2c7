/*
 * Registers RenderLook as a component; its fields are described in the header.
 */
#include "engine/effects/render_look.h"

namespace engine {

OUTPOST_REGISTER_COMPONENT(RenderLook);

}  // namespace engine
