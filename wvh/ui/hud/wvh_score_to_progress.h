#pragma once
// The fill of a score bar with three star markers: the fill reaches the centre of marker i
// exactly at goal i. Single precision throughout; the result lies in [0, 1].
//
// A progress bar of type "horz" or "fade_horz" is measured along x from its left edge; any
// other bar along y from its bottom edge upwards (a vertical bar fills upwards). Between
// two goals the fill runs linearly; a segment whose goals do not rise (or a first goal of 0)
// counts as covered. A missing widget gives 0, a bar without length 1.

#include <cstdint>

namespace ui {
class UIWidget;
}

namespace wvh {

float ScoreToProgress(int32_t score, int32_t goal1, ui::UIWidget* marker1, int32_t goal2, ui::UIWidget* marker2,
                      int32_t goal3, ui::UIWidget* marker3, ui::UIWidget* bar);

}  // namespace wvh
