#pragma once
// The panel table of a text picker for the tests: the rows "Entry1" to "Entry19" down the
// left (row i at RowY(i)), then the given widgets, and the vertical slider "Slider" at
// (0.8, 0.1) to (0.85, 0.9).

#include <string>

#include "engine/editor/text_select.h"

namespace pickertest {

inline float RowY(int row) { return 0.045f * static_cast<float>(row); }

inline std::string TextPickerPanel(const std::string& name, const std::string& widgets) {
    std::string rows;
    for (int i = 1; i <= editor::TextSelect::kRows; ++i) {
        rows += "{ Name = 'Entry" + std::to_string(i) + "', Pos = { 0.05, " + std::to_string(RowY(i - 1)) +
                " }, Size = { 0.3, 0.04 } }, ";
    }
    return "{ Type = 'panel', Name = '" + name + "', Size = { 1, 1 }, Children = { " + rows + widgets +
           "{ Type = 'verslider', Name = 'Slider', Pos = { 0.8, 0.1 }, Size = { 0.05, 0.8 } } } }";
}

}  // namespace pickertest
