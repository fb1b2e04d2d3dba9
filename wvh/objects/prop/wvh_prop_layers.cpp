// The prop's effects of one custom layer, drawn on request: a table hidden under its seated
// party has them drawn over the party by the customer group.
#include <array>

#include "engine/anim/vfx/system/sfx_type.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

void WVHProp::RenderLayerEffects(const math::Vec2& offset, float scale, int32_t layer) {
    static const std::array<names::HashedName, 3> kLayers{names::HashedName("CUSTOM"), names::HashedName("CUSTOM_ABOVE"),
                                                   names::HashedName("CUSTOM_BELOW")};
    if (layer < 0 || layer >= static_cast<int32_t>(kLayers.size()) || m_Effects.empty()) return;
    const names::HashedName& wanted = kLayers[static_cast<size_t>(layer)];
    const vfx::VFXSystem& system = vfx::VFXSystem::Instance();
    for (vfx::SFXType* effect : m_Effects) {
        if (system.IsDone(effect) || effect->IsDone() || !effect->GetInfo()) continue;
        if (effect->GetInfo()->layer == wanted) effect->Render(offset, scale);
    }
}

}  // namespace wvh
