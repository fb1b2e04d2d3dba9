/*
 * Covers the screen cell by cell: the base Render walks the whole grid and asks the virtual
 * IsCellShown about each cell, so a kind differs only in that test. Each test turns the main
 * counter's progress into a threshold and leaves the direction to Covers, which flips the
 * comparison for the in half. A cell whose value equals the threshold is covered in both halves.
 */
#include "engine/gameflow/transition/grid_transition.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/math/screen_metrics.h"
#include "engine/gameflow/transition/cover_batch.h"

namespace gameflow {

namespace {

// Shown below the threshold for the out half, above it for the in half.
bool Covers(bool reversed, float value, float threshold) { return reversed ? value >= threshold : value <= threshold; }

}  // namespace

void GameTransitionGrid::Render() {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const math::Vec2 cell{1.0f / kColumns, 1.0f / kRows};
    const uint32_t colour = Argb();
    CoverBatch batch(GetManager());
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t column = 0; column < kColumns; ++column) {
            if (!IsCellShown(column, row)) continue;
            const math::Vec2 min{static_cast<float>(column) * cell.x, static_cast<float>(row) * cell.y};
            batch.AddRect(min, {min.x + cell.x + screen.invWidth, min.y + cell.y + screen.invHeight}, colour);
        }
    }
}

bool GameTransitionGrid::IsCellShown(int32_t column, int32_t row) const {
    // Uses the raw main progress, not GetProgress, because Covers already handles the reversal;
    // flipping twice would undo it.
    const int32_t c = static_cast<int32_t>(GetMainProgress() * 100.0f);
    return Covers(IsReversed(), static_cast<float>(column + row), static_cast<float>(c));
}

bool GameTransitionCircle::IsCellShown(int32_t column, int32_t row) const {
    const float dx = static_cast<float>(std::abs(kColumns / 2 - column));
    const float dy = static_cast<float>(std::abs(kRows / 2 - row));
    const float distance = std::sqrt(dx * dx + dy * dy);
    // At p = 1 the radius equals the distance of corner cell (0, 0), the root of 30 x 30 + 20 x 20
    // = 1300, so the out half ends with every cell covered.
    const float radius = std::sqrt(1300.0f * GetMainProgress());
    return Covers(IsReversed(), distance, radius);
}

bool GameTransitionXWipe::IsCellShown(int32_t column, int32_t row) const {
    const float b = GetMainProgress() * static_cast<float>(kColumns);
    // Integer division makes the bands: rows 0 to 3 give 0, row 4 gives 40 / 40 = 1, row 39 gives
    // 9.
    const int32_t band = (10 * row) / kRows;
    const int32_t c = band % 2 == 0 ? kColumns - column : column;
    return Covers(IsReversed(), static_cast<float>(c), b);
}

}  // namespace gameflow
