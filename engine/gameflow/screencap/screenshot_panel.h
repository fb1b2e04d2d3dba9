#pragma once
// gameflow::ScreenshotPanel: the screenshot tool's code panel: narrower cells (180 x 15
// pixels) in the small font, placed on a grid whose first cell sits at the panel's corner.
// Destroying it removes its panel widget, captions included.

#include <string>

#include "engine/ui/code/ui_code_panel.h"

namespace gameflow {

class ScreenshotPanel : public ui::UICodePanel {
public:
    ScreenshotPanel();
    ~ScreenshotPanel() override;

    // (column x cell width + (column - 1) x margin width, likewise for the row).
    math::Vec2 GetGridPosition(int column, int row) const override;
    math::Vec2 GetDefaultSize() const override;
    std::string GetFontName() const override;
};

}  // namespace gameflow
