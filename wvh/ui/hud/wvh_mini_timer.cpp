#include "wvh/ui/hud/wvh_mini_timer.h"

namespace wvh {

WVHMiniTimer::WVHMiniTimer(ui::UIWidget* parent, const std::string& name, math::Counter* timer,
                           const math::Vec2& position, bool secondStyle, float extra)
    : ui::UIWidget(parent, name), m_Timer(timer), m_Position(position), m_SecondStyle(secondStyle), m_Extra(extra) {}
WVHMiniTimer::~WVHMiniTimer() = default;
bool WVHMiniTimer::RenderTimer(const math::Vec2&, float) { return true; }
math::Vec2 WVHMiniTimer::GetTimerSize(bool) { return {}; }

}  // namespace wvh
