/*
 * Clamps an image's fill amount when it is set, and registers both widget components.
 */
#include "engine/ui/graphic.h"

#include "engine/core/math.h"

namespace engine {

void Image::SetFillAmount(float amount) {
  fillAmount_ = math::Clamp01(amount);
}

OUTPOST_REGISTER_COMPONENT(Image);
OUTPOST_REGISTER_COMPONENT(Text);

}  // namespace engine
