/*
 * Reads and writes the object's transform directly, so the rectangle is worked out afresh on each
 * call.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/scene_object.h"

namespace engine {

Vec2 RectTransform::AnchoredPosition() const {
  Vec3 p = transform().LocalPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  Vec3 p = transform().LocalPosition();
  transform().SetLocalPosition({position.x, position.y, p.z});
}

ScreenRect RectTransform::GetScreenRect() const {
  Vec3 centre = transform().Position();
  Vec3 scale = transform().LossyScale();
  // Without abs a mirrored object, say at scale -2, would have min above max and contain no point.
  Vec2 half{std::abs(sizeDelta.x * scale.x) / 2, std::abs(sizeDelta.y * scale.y) / 2};
  return {{centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y + half.y}};
}

OUTPOST_REGISTER_COMPONENT(RectTransform);

}  // namespace engine
