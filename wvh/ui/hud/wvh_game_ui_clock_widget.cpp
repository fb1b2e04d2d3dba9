#include "wvh/ui/hud/wvh_game_ui_clock_widget.h"

namespace wvh {

WVHGameUIClockWidget::WVHGameUIClockWidget(ui::UIWidget* parent, const std::string& name) : ui::UIWidget(parent, name) {}
WVHGameUIClockWidget::~WVHGameUIClockWidget() = default;
bool WVHGameUIClockWidget::Render(bool) { return false; }
float WVHGameUIClockWidget::GetMinuteAngle(int32_t, int32_t) { return 0.0f; }
float WVHGameUIClockWidget::GetHourAngle(int32_t, int32_t) { return 0.0f; }

}  // namespace wvh
