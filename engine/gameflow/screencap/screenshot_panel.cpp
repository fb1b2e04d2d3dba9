/*
 * Overrides the base code panel's cell size, font and grid step, and asks for removal of its
 * widget on destruction.
 */
#include "engine/gameflow/screencap/screenshot_panel.h"

namespace gameflow {

ScreenshotPanel::ScreenshotPanel() { SetRemoveOnDestruction(true); }

ScreenshotPanel::~ScreenshotPanel() = default;

math::Vec2 ScreenshotPanel::GetGridPosition(int column, int row) const {
    const math::Vec2 size = GetDefaultSize();
    const math::Vec2 margin = GetMargin();
    const float c = static_cast<float>(column);
    const float r = static_cast<float>(row);
    // Margins count one fewer than cells: column 2 gives two widths plus one margin.
    return {c * size.x + (c - 1.0f) * margin.x, r * size.y + (r - 1.0f) * margin.y};
}

math::Vec2 ScreenshotPanel::GetDefaultSize() const { return Pixels(180.0f, 15.0f); }

std::string ScreenshotPanel::GetFontName() const { return "smallfont"; }

}  // namespace gameflow
