/*
 * Registers AudioClip as an asset type through the reflection macro.
 */
#include "engine/core/asset.h"

#include "engine/core/reflect.h"

namespace engine {
OUTPOST_REGISTER_ASSET(AudioClip);
}  // namespace engine
