#pragma once
// "ui/widgets.ui", the Widgets page behind the Lists screen's Widgets button: a table of 20
// thimbles in four columns under a header with its own scroll bar, a grid of icons that
// takes several selections, a graph that rises and drops on its buttons, a poly-line route,
// a calendar of the last weeks with today highlighted, a dial that follows a slider, a
// roller that rolls to a random entry on its button, and a column of buttons that closes its
// gaps when the check boxes beside it hide some of them. Choices are logged ("Widgets: table
// row 3", "Widgets: grid holds 2 selected", "Widgets: roller to 4"). Back (and the back key)
// returns to the Lists screen.

#include <cstdint>

#include "engine/gameflow/flow/ui_state.h"

namespace ui {
class UIWidget;
}

namespace wv1 {

inline constexpr const char* kWidgetsState = "widgets";

class WidgetsPageState : public gameflow::UIState {
public:
    static constexpr int32_t kTableRows = 20;
    static constexpr int32_t kGridIcons = 12;  // ui_img/lists/icon_<n mod 6>.png

    explicit WidgetsPageState(camera::AbstractCamera* camera);
    ~WidgetsPageState() override;
    std::string GetTypeName() const override { return "widgets_page"; }

    // The table and the grid are filled afresh at every visit.
    bool OnEnterUI() override;

private:
    void FillTable();
    void FillGrid();
    void BindButtons();

    static bool OnRise(void* page, int32_t, ui::UIWidget*);
    static bool OnDrop(void* page, int32_t, ui::UIWidget*);
    static bool OnRoll(void* page, int32_t, ui::UIWidget*);
    static bool OnDialSlider(void* page, int32_t, ui::UIWidget* slider);
    static bool OnShowBox(void* page, int32_t, ui::UIWidget* box);
};

}  // namespace wv1
