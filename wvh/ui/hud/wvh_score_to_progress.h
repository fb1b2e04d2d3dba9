#pragma once
// The fill of a score bar with three star markers: the fill reaches the centre of marker i
// exactly at goal i. Single precision throughout; the result lies in [0, 1].

#include <cstdint>

namespace ui {
class UIWidget;
}

namespace wvh {

float ScoreToProgress(int32_t score, int32_t goal1, ui::UIWidget* marker1, int32_t goal2, ui::UIWidget* marker2,
                      int32_t goal3, ui::UIWidget* marker3, ui::UIWidget* bar);

}  // namespace wvh
