#include "wvh/level/customers/wvh_bubble.h"

#include "engine/anim/bones/vanim_instance.h"

namespace wvh {

WVHBubble::WVHBubble(WVHLevelBase* level) : m_Level(level) {}
WVHBubble::~WVHBubble() = default;

void WVHBubble::SetItems(const std::vector<std::string>&, bool, const std::string&) {}
void WVHBubble::SetEmote(const std::string&, int32_t, bool, bool) {}
void WVHBubble::SetPayment(bool, bool) {}
void WVHBubble::SetHearts(int32_t, float) {}
void WVHBubble::SetNodeVisible(const std::string&, bool) {}
void WVHBubble::SetState(int32_t) {}
void WVHBubble::Tick(float) {}
void WVHBubble::Render(const math::Vec2&, float) {}
void WVHBubble::ApplyPendingState() {}
void WVHBubble::PlayHeartBreak(int32_t) {}
void WVHBubble::PlayAddHeart(int32_t) {}
bool WVHBubble::HitTest(const math::Vec2&) { return false; }
std::string WVHBubble::GetAnimationSuffix() const { return {}; }

}  // namespace wvh
