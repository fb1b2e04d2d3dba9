/*
 * Tests a point against the owner's scaled box; with centre 0.5, size 0.2 and scale 2, the half
 * extent is 0.2 and x from 0.3 to 0.7 is inside.
 */
#include "engine/cutscene/video/video_vis_owner_box.h"

#include "engine/cutscene/video/vid_obj.h"

namespace cutscene {

bool OwnerBoxHolds(const VidObjBase* owner, const math::Vec2& point) {
    if (!owner) return false;
    const math::Vec2 centre = owner->GetScreenPos();
    const math::Vec2 scale = owner->GetScreenScale();
    const math::Vec2 half(scale.x * owner->GetSize().x * 0.5f, scale.y * owner->GetSize().y * 0.5f);
    return point.x >= centre.x - half.x && point.x <= centre.x + half.x && point.y >= centre.y - half.y &&
           point.y <= centre.y + half.y;
}

}  // namespace cutscene
