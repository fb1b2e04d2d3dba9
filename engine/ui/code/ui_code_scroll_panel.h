#pragma once
// ui::UICodeScrollPanel: a code panel that shows a scrolling column of option buttons, a
// fixed number of rows at a time, with "Up" and "DOWN" buttons and, on request, a vertical
// slider beside them. The derived class fills the items and hears which row was clicked;
// row i shows item first item + i. Clicking a row hides the panel.
//
// Units as for ui::UICodePanel; the row cell is 80 % of the screen wide and 5 % high.

#include <string>
#include <vector>

#include "engine/ui/code/ui_code_panel.h"

namespace ui {

class UICodeScrollPanel : public UICodePanel {
public:
    struct Row {
        std::string text;
        UIWidget* button = nullptr;  // a child of the panel widget, not owned
    };

    UICodeScrollPanel() = default;
    ~UICodeScrollPanel() override = default;

    // ---- UICodePanel ----
    math::Vec2 GetDefaultSize() const override;
    std::string GetFontName() const override;
    std::string GetPanelName() const override;

    // ---- Virtual defaults, in this order ----

    // Items moved by one click of "Up" or "DOWN": 1.
    virtual int GetScrollStep() const;
    // Whether BuildList adds the slider: no.
    virtual bool HasSlider() const;
    // Whether BuildList centres the panel on the screen: yes.
    virtual bool CenterOnBuild() const;
    // A row button was clicked; row counts from 0 at the top.
    virtual void OnRowSelected(int row) = 0;

    // ---- List ----

    // Builds the panel named GetPanelName with that many rows, replacing a manager panel of
    // that name, then leaves it hidden and shows the items. Does nothing once rows exist.
    void BuildList(int rows);
    // Keeps the first item within the items, puts the shown items on the row buttons
    // (empty past the last item) and the slider at the scroll position.
    void Refresh();

    int GetFirstItem() const { return m_firstItem; }
    int GetSelectedRow() const { return m_selectedRow; }
    const std::vector<Row>& GetRows() const { return m_rows; }
    // Null unless BuildList made it.
    UIVerSlider* GetSlider() const { return m_slider; }

protected:
    // What the rows show; the derived class fills it, then calls Refresh.
    std::vector<std::string>& Items() { return m_items; }

private:
    // The furthest first item that still fills every row; negative when the items do not
    // fill the rows.
    int LastFirstItem() const;
    // Rows and slider die with the panel widget: forget them once it is gone.
    void ForgetLostRows();
    void ScrollBy(int items);

    static bool OnRowClicked(void* self, int32_t eventId, UIWidget* widget);
    static bool OnUp(void* self, int32_t eventId, UIWidget* widget);
    static bool OnDown(void* self, int32_t eventId, UIWidget* widget);
    static bool OnSliderChanged(void* self, int32_t eventId, UIWidget* widget);

    UIVerSlider* m_slider = nullptr;
    std::vector<Row> m_rows;
    int m_firstItem = 0;
    int m_selectedRow = 0;
    std::vector<std::string> m_items;
};

}  // namespace ui
