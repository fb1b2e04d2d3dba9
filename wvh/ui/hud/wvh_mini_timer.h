#pragma once
// wvh::WVHMiniTimer: the small clock dial over a prop or actor while a timed action runs. The
// first look ("minitimer_*") fills its face; the second ("timer2_*") highlights the current
// third. A hand makes one clockwise turn over the timer's duration. The action that asked for
// it owns, draws and deletes it.

#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/widget/widget.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"

namespace math {
class Counter;
}

namespace wvh {

class WVHMiniTimer : public ui::UIWidget, public WVHMiniTimerBase {
public:
    // The parent gives the coordinate space only: the timer is not one of its children.
    WVHMiniTimer(ui::UIWidget* parent, const std::string& name, math::Counter* timer, const math::Vec2& position,
                 bool secondStyle, float extra);
    ~WVHMiniTimer() override;

    // Always true.
    bool RenderTimer(const math::Vec2& offset, float scale) override;

    // The dial's size at scale 1 in screen units, for either look.
    static math::Vec2 GetTimerSize(bool secondStyle);

    const math::Vec2& GetPosition() const { return m_Position; }
    bool IsSecondStyle() const { return m_SecondStyle; }
    float GetExtra() const { return m_Extra; }
    // The second look's highlighted third for a progress: floor(progress / 0.33) in single
    // precision, so 3 (the first third again, a turn on) from 0.99 on.
    static int32_t GetThird(float progress);

private:
    // The face filled up to the progress, or the current third.
    void DrawSector(float progress);

    math::Counter* m_Timer = nullptr;
    math::Vec2 m_Position;
    bool m_SecondStyle = false;
    float m_Extra = 0.0f;
    ui::UISprite m_Dial;
    ui::UISprite m_Face;
    ui::UISprite m_Hand;
};

}  // namespace wvh
