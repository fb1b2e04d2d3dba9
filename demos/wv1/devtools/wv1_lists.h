#pragma once
// "ui/lists.ui", the showcase screen the developer cheat panel's "Demo" page opens
// (wv1_developer.h): a column of 60 items
// (scroll bar, up and down buttons, wheel, touch-scroll dragging), a cyclic tile strip that
// steps by itself, a drop-down of materials and a map panned and zoomed through MapView.
// Choosing an item or a material shows it in a label and logs it ("Lists: chose item 12",
// "Lists: chose material 3"), and the item list's first row is logged whenever the list
// comes to rest on another one ("Lists: list rests at row 4"). Text opens the Text page
// (wv1_text_page.h), Media the Media page (wv1_media_page.h); Back (and the back key) returns to the menu.

#include <cstdint>
#include <memory>

#include "engine/gameflow/flow/ui_state.h"

namespace ui {
class UIScrollList;
}

namespace wv1 {

class MapView;

inline constexpr const char* kListsState = "lists";

class ListsState : public gameflow::UIState {
public:
    static constexpr int32_t kItemCount = 60;
    static constexpr int32_t kTileCount = 16;
    static constexpr int32_t kIconCount = 6;  // ui_img/lists/icon_<n mod 6>.png
    static constexpr int32_t kTileColours = 8;

    explicit ListsState(camera::AbstractCamera* camera);
    ~ListsState() override;
    std::string GetTypeName() const override { return "lists"; }

    bool OnEnterUI() override;
    bool Tick(float dt) override;
    bool RenderAboveUI() override;

    // The map's share of the pointer; the UI gets it as before.
    void OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position, int32_t id) override;
    void OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) override;
    void OnMouseWheel(int32_t sign, const input::MousePointer& pointer, int32_t id) override;
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position, int32_t id) override;

private:
    void FillLists();
    // Item callbacks of the two lists (keys are item numbers from 1).
    static bool FillItem(ui::UIScrollList* list, ui::UIWidget* widget, uintptr_t key, uintptr_t user);
    static bool FillTile(ui::UIScrollList* list, ui::UIWidget* widget, uintptr_t key, uintptr_t user);
    static bool ChooseItem(ui::UIScrollList* list, ui::UIWidget* widget, uintptr_t key, uintptr_t user);
    // The drop-down's "selected" event.
    static bool ChooseMaterial(void* state, int32_t eventId, ui::UIWidget* widget);
    void ShowMaterial();
    // Logs the item list's first visible row when the list rests on another one than before.
    void ReportListRest();

    std::unique_ptr<MapView> m_map;
    int32_t m_restingRow = 0;
};

}  // namespace wv1
