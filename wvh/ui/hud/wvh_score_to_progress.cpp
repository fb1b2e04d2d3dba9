#include "wvh/ui/hud/wvh_score_to_progress.h"

namespace wvh {

float ScoreToProgress(int32_t, int32_t, ui::UIWidget*, int32_t, ui::UIWidget*, int32_t, ui::UIWidget*, ui::UIWidget*) {
    return 0.0f;
}

}  // namespace wvh
