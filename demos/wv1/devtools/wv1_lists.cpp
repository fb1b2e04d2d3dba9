/*
 * Runs the Lists screen: a scrolling list, a strip of tiles, a material drop-down, a map view and
 * the buttons that lead to the other showcase pages. The constructor wires the panel's widgets to
 * callbacks and adds the items as bare keys; the lists call back to fill a widget for a key or to
 * tell of a choice. Callbacks are static functions, so those that need the screen get its pointer
 * as user data. Mouse events go to the map first and then to the base class, and each tick ends by
 * checking whether the list has come to rest.
 */
#include "demos/wv1/devtools/wv1_lists.h"
#include "demos/wv1/devtools/wv1_effects_page.h"
#include "demos/wv1/devtools/wv1_media_page.h"
#include "demos/wv1/devtools/wv1_text_page.h"
#include "demos/wv1/devtools/wv1_widgets_page.h"

#include <string>

#include "demos/wv1/devtools/wv1_map_view.h"
#include "demos/wv1/wv1_states.h"
#include "engine/core/log/logger.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/text/localization/localize.h"
#include "engine/ui/controls/ui_drop_down.h"
#include "engine/ui/input/mouse_state.h"
#include "engine/ui/scroll/ui_scroll_list.h"
#include "engine/ui/scroll/ui_touch_scroll.h"
#include "engine/ui/widget/widget_names.h"

namespace wv1 {

namespace {

constexpr const char* kListsPanel = "ui/lists.ui";
constexpr const char* kMapPicture = "ui_img/lists/picture.png";
const math::Vec2 kMapPixels(2048.0f, 1024.0f);
const math::Vec2 kDesignPixels(1366.0f, 768.0f);

bool BackToMenu(void*, int32_t, ui::UIWidget*) {
    gameflow::GameFlowManager::Instance().StartTransition(kScreenTransition, kMainMenuState, "");
    return true;
}

// Unlike the other buttons, this one uses the transition that belongs to the Effects page.
bool ToEffectsPage(void*, int32_t, ui::UIWidget*) {
    gameflow::GameFlowManager::Instance().StartTransition(kEffectsTransition, kEffectsState, "");
    return true;
}

bool ToWidgetsPage(void*, int32_t, ui::UIWidget*) {
    gameflow::GameFlowManager::Instance().StartTransition(kScreenTransition, kWidgetsState, "");
    return true;
}

bool ToMediaPage(void*, int32_t, ui::UIWidget*) {
    gameflow::GameFlowManager::Instance().StartTransition(kScreenTransition, kMediaState, "");
    return true;
}

bool ToTextPage(void*, int32_t, ui::UIWidget*) {
    gameflow::GameFlowManager::Instance().StartTransition(kScreenTransition, kTextPageState, "");
    return true;
}

// Stem "ui_img/lists/icon_" and number 3 give "ui_img/lists/icon_3.png".
std::string Numbered(const char* stem, uintptr_t number) { return stem + std::to_string(number) + ".png"; }

}  // namespace

// One handler object serves for all the widgets in turn. The button callbacks ignore their first
// parameter, so userData is set only before the last call, for ChooseMaterial, which casts it back
// to ListsState. Setting the callback without the pointer there would leave it no screen to work
// on.
ListsState::ListsState(camera::AbstractCamera* camera)
    : UIState(camera, kListsPanel), m_map(std::make_unique<MapView>(kMapPicture, kMapPixels, kDesignPixels)) {
    SetBackState(kMainMenuState);
    ui::UIWidget::EventHandler handler;
    handler.callback = &BackToMenu;
    SetWidgetHandler("BackButton", ui::kEventLmbRelease, handler);
    handler.callback = &ToTextPage;
    SetWidgetHandler("TextButton", ui::kEventLmbRelease, handler);
    handler.callback = &ToEffectsPage;
    SetWidgetHandler("EffectsButton", ui::kEventLmbRelease, handler);
    handler.callback = &ToWidgetsPage;
    SetWidgetHandler("WidgetsButton", ui::kEventLmbRelease, handler);
    handler.callback = &ToMediaPage;
    SetWidgetHandler("MediaButton", ui::kEventLmbRelease, handler);
    handler.callback = &ListsState::ChooseMaterial;
    handler.userData = this;
    SetWidgetHandler("MaterialDropDown", ui::kEventSelected, handler);
    FillLists();
}

ListsState::~ListsState() = default;

// Called from the constructor and not from OnEnterUI, so coming back to the screen does not add
// the items a second time. A list that the panel lacks is skipped.
void ListsState::FillLists() {
    if (auto* items = dynamic_cast<ui::UIScrollList*>(GetWidget("ItemList"))) {
        items->SetItemCallback(ui::UIScrollList::kItemFill, &ListsState::FillItem, 0);
        // The callback's user value is an integer, so the pointer travels as uintptr_t and
        // ChooseItem casts it back. The fill callbacks need no screen and get 0.
        items->SetItemCallback(ui::UIScrollList::kItemSelected, &ListsState::ChooseItem,
                               reinterpret_cast<uintptr_t>(this));
        for (uintptr_t key = 1; key <= kItemCount; ++key) items->AddItem(key, -1, nullptr);
    }
    if (auto* tiles = dynamic_cast<ui::UIScrollList*>(GetWidget("TileStrip"))) {
        tiles->SetItemCallback(ui::UIScrollList::kItemFill, &ListsState::FillTile, 0);
        for (uintptr_t key = 1; key <= kTileCount; ++key) tiles->AddItem(key, -1, nullptr);
    }
}

// Keys start at 1 and picture numbers at 0, hence key - 1; the remainder makes the pictures
// repeat. With four icons, key 4 would show icon_3.png and key 5 icon_0.png again. Key 0 must not
// be used, as the unsigned subtraction would wrap round.
bool ListsState::FillItem(ui::UIScrollList*, ui::UIWidget* widget, uintptr_t key, uintptr_t) {
    if (ui::UIWidget* icon = widget->FindChild("ItemIcon")) {
        icon->SetStateImage(0, Numbered("ui_img/lists/icon_", (key - 1) % kIconCount));
    }
    if (ui::UIWidget* text = widget->FindChild("ItemText")) {
        text->SetText(LocalizeWithParam("LISTS_ITEM", std::to_string(key)));
    }
    return true;
}

// Same numbering as FillItem, but the picture goes on the tile widget itself rather than on a
// child.
bool ListsState::FillTile(ui::UIScrollList*, ui::UIWidget* widget, uintptr_t key, uintptr_t) {
    widget->SetStateImage(0, Numbered("ui_img/lists/tile_", (key - 1) % kTileColours));
    return true;
}

bool ListsState::ChooseItem(ui::UIScrollList*, ui::UIWidget*, uintptr_t key, uintptr_t user) {
    auto* state = reinterpret_cast<ListsState*>(user);
    LOG_COMMENT << "Lists: chose item " << key;
    if (ui::UIWidget* label = state->GetWidget("ChosenLabel")) {
        label->SetText(LocalizeWithParam("LISTS_CHOSEN", std::to_string(key)));
    }
    return true;
}

// The log counts materials from 1, in step with the numbers in the text keys that ShowMaterial
// builds.
bool ListsState::ChooseMaterial(void* state, int32_t, ui::UIWidget* widget) {
    if (const auto* dropDown = dynamic_cast<const ui::UIDropDown*>(widget)) {
        LOG_COMMENT << "Lists: chose material " << dropDown->GetChosen() + 1;
    }
    static_cast<ListsState*>(state)->ShowMaterial();
    return true;
}

void ListsState::ShowMaterial() {
    const auto* dropDown = dynamic_cast<const ui::UIDropDown*>(GetWidget("MaterialDropDown"));
    ui::UIWidget* label = GetWidget("MaterialLabel");
    if (!dropDown || !label) return;
    const int32_t chosen = dropDown->GetChosen();
    // With no valid choice the label keeps the text it has, and no key is built for an option that
    // does not exist.
    if (chosen < 0 || chosen >= static_cast<int32_t>(dropDown->GetOptionCount())) return;
    // Option index 0 gives LISTS_CHOICE_1. The key itself, not its translated text, is handed over
    // as the parameter.
    const std::string key = "LISTS_CHOICE_" + std::to_string(chosen + 1);
    label->SetText(LocalizeWithParams("LISTS_MATERIAL", {key}));
}

// The map's area is read again at each visit from the panel's MapArea widget. ShowMaterial is
// called here because no selection event has to occur before the label is first seen. The counter
// goes up by one per visit if the application has achievements.
bool ListsState::OnEnterUI() {
    if (const ui::UIWidget* area = GetWidget("MapArea")) m_map->SetArea(area->GetPos(), area->GetSize());
    ShowMaterial();
    gameflow::GameApp* app = gameflow::GameApp::Instance();
    if (app && app->GetAchievements()) app->GetAchievements()->IncCounter(kListsCounter);
    return UIState::OnEnterUI();
}

// The list is examined after the base class's tick, so the report sees it as this frame left it.
bool ListsState::Tick(float dt) {
    m_map->Update(dt);
    const bool ticked = UIState::Tick(dt);
    ReportListRest();
    return ticked;
}

void ListsState::ReportListRest() {
    const auto* list = dynamic_cast<const ui::UIScrollList*>(GetWidget("ItemList"));
    // A list still scrolling or with requests waiting is not at rest.
    if (!list || list->IsMoving() || list->GetPendingRequestCount() > 0) return;
    const auto* touch = dynamic_cast<const ui::UITouchScroll*>(list->GetControl(ui::UIScrollList::kTouchScroll));
    // A list held still by a touch does not count either: the touch control, if there is one, must
    // be idle too.
    if (touch && touch->GetState() != ui::UITouchScroll::State::kIdle) return;
    int32_t column = 0, row = 0;
    list->GetFirstVisibleCell(column, row);
    // One line per change of resting row: stops at rows 0, 5 and 5 again log the 5 once.
    // m_restingRow is not reset on entry here, so it carries over between visits.
    if (row == m_restingRow) return;
    m_restingRow = row;
    LOG_COMMENT << "Lists: list rests at row " << row;
}

// The map is drawn first, so anything the base class draws in this step lies over it.
bool ListsState::RenderAboveUI() {
    m_map->Render();
    return UIState::RenderAboveUI();
}

// The map hears only the left button, while the base class gets every press, whatever the map did
// with it. OnMouseUp uses the same test, so presses and releases reach the map in pairs.
void ListsState::OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position, int32_t id) {
    if (button.button == input::kMouseLeft) m_map->Press(position);
    UIState::OnMouseDown(button, position, id);
}

void ListsState::OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) {
    if (button.button == input::kMouseLeft) m_map->Release(pointer.position);
    UIState::OnMouseUp(button, pointer, id);
}

// No test of the map's area is made here or in OnMouseMove; the map gets the pointer position with
// each call.
void ListsState::OnMouseWheel(int32_t sign, const input::MousePointer& pointer, int32_t id) {
    m_map->Wheel(sign, pointer.position);
    UIState::OnMouseWheel(sign, pointer, id);
}

void ListsState::OnMouseMove(const math::Vec2& previous, const math::Vec2& position, int32_t id) {
    m_map->Move(previous, position);
    UIState::OnMouseMove(previous, position, id);
}

}  // namespace wv1
