#include "wvh/ui/hud/wvh_autoform_bubble.h"

#include "engine/anim/bones/vanim_instance.h"

namespace wvh {

WVHAutoFormBubble::WVHAutoFormBubble() = default;
WVHAutoFormBubble::~WVHAutoFormBubble() = default;
void WVHAutoFormBubble::Open(const std::vector<std::string>& items) { SetState(kOpening, items); }
void WVHAutoFormBubble::SetState(int32_t state, const std::vector<std::string>&) { m_State = state; }
void WVHAutoFormBubble::Tick(float) {}
void WVHAutoFormBubble::Render(const math::Vec2&, float) {}

}  // namespace wvh
