#pragma once
// wvh::WVHProgressBar: a bar over a prop that follows a countdown: the picture B + "_empty"
// over the whole bar, and B + "_full" over the part done, filling from the left (or emptying
// towards the left with the reverse flag). Built in code; its size is the empty picture's.

#include <string>

#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/widget/widget.h"

namespace math {
class Counter;
}

namespace wvh {

class WVHProgressBar : public ui::UIWidget {
public:
    // The counter must outlive the bar.
    WVHProgressBar(ui::UIWidget* parent, const std::string& name, const math::Counter* counter,
                   const math::Vec2& position, bool reverse, const std::string& imageBase);

    // The counter's progress, or its remainder with the reverse flag: 0 to 1.
    float GetFilledFraction() const;

    // UIWidget.
    bool Render(bool force) override;

private:
    const math::Counter* m_Counter;
    bool m_Reverse;
    ui::UISprite m_Empty;
    ui::UISprite m_Full;
};

}  // namespace wvh
