#pragma once
// The HUD clock: a dial whose face fills as the level's time runs out, with an hour and a
// minute hand running from 9:00 to 21:00. The HUD adds it as "_CLOCK_WIDGET" inside "timer".

#include <string>

#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/widget/widget.h"

namespace wvh {

class WVHLevel;

class WVHGameUIClockWidget : public ui::UIWidget {
public:
    WVHGameUIClockWidget(ui::UIWidget* parent, const std::string& name);
    ~WVHGameUIClockWidget() override;

    // The dial, the face filled clockwise from 12 o'clock as the level's time runs out, then
    // the hour and the minute hand. Draws nothing and answers false without a level or its
    // controller.
    bool Render(bool force) override;

    void SetLevel(WVHLevel* level) { m_Level = level; }
    WVHLevel* GetLevel() const { return m_Level; }

    // The hand angles in degrees, clockwise from 12 o'clock, for a clock time.
    static float GetMinuteAngle(int32_t hour, int32_t minute);
    static float GetHourAngle(int32_t hour, int32_t minute);

private:
    // The "timer_full" sector over the elapsed part (0 to 1) of the level's day.
    void DrawFace(const math::Vec2& position, const math::Vec2& size, float progress);

    WVHLevel* m_Level = nullptr;
    ui::UISprite m_Empty;  // "timer_empty"
    ui::UISprite m_Full;   // "timer_full"
    ui::UISprite m_Hand;   // "timer_hand"
};

}  // namespace wvh
