/*
 * Puts developer aids behind the cheat panel and runs them from the frame callback. Install
 * attaches the panel, adds a row for each entry method and sets Tick as the callback; without a
 * panel it stops before the rows. The row methods change one process-wide state or start an
 * action, and Tick and RenderViews carry that state to the screen as the mouse overlay and the
 * atlas pages. Shutdown takes the callback away before it clears the state and the panel's
 * registry.
 */
#include "demos/wv1/devtools/wv1_developer.h"

#include <memory>
#include <vector>

#include "demos/wv1/devtools/wv1_input_report.h"
#include "demos/wv1/devtools/wv1_lists.h"
#include "demos/wv1/devtools/wv1_play_report.h"
#include "demos/wv1/devtools/wv1_widget_report.h"
#include "demos/wv1/game/wv1_game_state.h"
#include "demos/wv1/wv1_level.h"
#include "demos/wv1/wv1_states.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/ui_state.h"
#include "engine/graphics/atlas/atlas_cache.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/localization/game_script.h"
#include "engine/ui/manager/ui_manager.h"
#include "wvh/editor/wvh_level_editor.h"
#include "wvh/editor/wvh_map_editor.h"
#include "wvh/objects/developer/wvh_debug_flags.h"

namespace wv1 {

namespace {

// The main menu's buttons the atlas view packs.
const char* const kPackedWidgets[] = {"button_play", "button_settings"};

struct DeveloperState {
    bool mouseOverlay = false;
    bool atlasView = false;
    bool panelShown = false;
    std::vector<std::string> packed;  // names of the atlas entries made
    std::unique_ptr<InputReport> input;
};

// The object is made on first use and not deleted, so the order of destructors at exit does not
// matter to it; Shutdown empties it by assigning a fresh state.
DeveloperState& DeveloperStateOf() {
    static DeveloperState& state = *new DeveloperState();
    return state;
}

std::string OnOff(const std::string& what, bool on) { return what + (on ? ": on" : ": off"); }

// A widget of the shown panels the cheat panel lives among.
ui::UIWidget* FindWidget(const std::string& name) {
    const auto& cheatPanel = gameflow::GameCheatUI::Instance().panel;
    ui::UIManager& manager = cheatPanel ? cheatPanel->GetManager() : ui::UIManager::GetInstance();
    for (ui::UIWidget* panel : manager.GetPanels())
        if (ui::UIWidget* found = panel && panel->IsVisible() ? panel->FindChild(name) : nullptr) return found;
    return nullptr;
}

// Renders the widget into its place in the page: the page's pixels are the screen's.
void DrawWidgetIntoPage(graphics::AtlasCache::AtlasEntry& entry, void* userData) {
    auto* widget = static_cast<ui::UIWidget*>(userData);
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // Turns the entry's pixel position into screen units: with a screen 1024 pixels wide, an entry
    // at x 256 gives 0.25.
    const math::Vec2 place(static_cast<float>(entry.GetX()) * screen.invWidth,
                           static_cast<float>(entry.GetY()) * screen.invHeight);
    // The UI's next frame places the widget again with its panel's offset.
    widget->RenderAt(widget->GetPos() - place, 1.0f, true);
}

void PackWidgets() {
    graphics::AtlasCache& atlas = graphics::AtlasCache::Instance();
    for (const char* name : kPackedWidgets) {
        ui::UIWidget* widget = FindWidget(name);
        if (!widget) {
            LOG_WARNING << "Atlas view: no widget " << name << " on the screen";
            continue;
        }
        const math::Vec2 pos = widget->GetPos();
        const math::Vec2 end = pos + widget->GetSize();
        const std::string entryName = std::string("developer_") + name;
        // The entry is given the bare widget pointer for its draw callback, so it must be released
        // once the widget is gone; Tick watches for that.
        atlas.AddImage(
            std::make_unique<graphics::AtlasCache::AtlasEntry>(entryName, &DrawWidgetIntoPage, widget, widget, false,
                                                     graphics::AtlasCache::AtlasEntry::Rectangle{pos.x, pos.y, end.x, end.y}));
        DeveloperStateOf().packed.push_back(entryName);
    }
}

void UnpackWidgets() {
    // The list is cleared afterwards, so a later call, such as the one in Shutdown after the view
    // has ended, releases nothing twice.
    for (const std::string& name : DeveloperStateOf().packed) graphics::AtlasCache::Instance().ReleaseImage(name, true);
    DeveloperStateOf().packed.clear();
}

}  // namespace

void DeveloperTools::Install() {
    // F1 on the world map edits its path.
    wvh::WVHMapEditor::Install();
    // F1 in a level edits it.
    wvh::WVHLevelEditor::Install();
    gameflow::GameCheatUI::Attach(std::make_unique<WV1CheatUI>());
    if (!gameflow::GameCheatUI::Instance().panel) return;
    gameflow::GameCheatUI::AddEntry(kPage, &MouseOverlayEntry, 0);
    gameflow::GameCheatUI::AddEntry(kPage, &AtlasViewEntry, 0);
    gameflow::GameCheatUI::AddEntry(kPage, &SaveLevelEntry, 0);
    gameflow::GameCheatUI::AddEntry(kPage, &ReloadFontsEntry, 0);
    gameflow::GameCheatUI::AddEntry(kPage, &ListsScreenEntry, 0);
    DeveloperStateOf().input = std::make_unique<InputReport>();
    gameflow::GameFlowManager::Instance().SetFrameCallback(&DeveloperTools::Tick);
    LOG_COMMENT << "Developer tools ready: Ctrl+C opens the cheat panel";
}

void DeveloperTools::Tick(float dt) {
    gameflow::GameState* current = gameflow::GameFlowManager::Instance().GetCurrent();
    // The screenshot tool owns the screen while it is open: the cheat panel keeps away. A
    // running level ticks the panel itself; a second tick would see Ctrl+C twice.
    const auto* game = dynamic_cast<WV1GameState*>(current);
    // A level with its editor open does not count as ticking, so the panel is ticked from here
    // then. With no current state at all it is ticked here too.
    const bool levelTicks = game && game->GetLevel() && !game->GetLevel()->GetEditor();
    if (!levelTicks && (!current || !current->HasScreenshotTool())) wvh::GetDebugFlags().Tick(dt);
    DeveloperState& state = DeveloperStateOf();
    const bool shown = gameflow::GameCheatUI::Instance().visible;
    // Compared with the value of the last Tick, so a change is logged once, whoever made it.
    if (shown != state.panelShown) {
        state.panelShown = shown;
        LOG_COMMENT << (shown ? "Cheat panel shown" : "Cheat panel hidden");
    }
    WidgetReport::Tick();
    if (state.input) {
        const gameflow::GameApp* app = gameflow::GameApp::Instance();
        state.input->Tick(WindowMapping::Of(app ? app->GetWindowHandler() : nullptr));
    }
    // Set on every frame, so a screen entered later follows the switch as well, and switching off
    // reaches the screen too.
    if (auto* screen = dynamic_cast<gameflow::UIState*>(current)) screen->SetShowMouse(state.mouseOverlay);
    if (!state.atlasView) return;
    // The packed buttons belong to the menu: once they are gone the view ends.
    for (const char* name : kPackedWidgets) {
        // One missing button is enough to end the view. The entries are released and the method
        // returns before Update, which could otherwise draw through the pointer of a widget that
        // no longer exists.
        if (!FindWidget(name)) {
            state.atlasView = false;
            UnpackWidgets();
            return;
        }
    }
    // Pages are drawn into outside the frame's scene.
    graphics::AtlasCache::Instance().Update();
}

void DeveloperTools::RenderViews() {
    if (DeveloperStateOf().atlasView) graphics::AtlasCache::Instance().DebugDraw();
}

void DeveloperTools::Shutdown() {
    // The callback goes first so that no Tick meets the emptied state, and the panel is tested
    // before it is reset below. UnpackWidgets needs the packed names, so it runs before the state
    // is replaced.
    if (gameflow::GameCheatUI::Instance().panel) gameflow::GameFlowManager::Instance().SetFrameCallback(nullptr);
    UnpackWidgets();
    DeveloperStateOf() = DeveloperState();
    wvh::GetDebugFlags().Release();
    gameflow::GameCheatUI::Registry& registry = gameflow::GameCheatUI::Instance();
    registry.rows.clear();
    registry.pages.clear();
    registry.panel.reset();
    registry.visible = false;
}

std::string DeveloperTools::MouseOverlayEntry(bool activate, uint32_t) {
    DeveloperState& state = DeveloperStateOf();
    // With activate false the method only returns the row's text; with true it switches first, so
    // the text already shows the new value. The other entries keep the same split between text and
    // action.
    if (activate) {
        state.mouseOverlay = !state.mouseOverlay;
        LOG_COMMENT << (state.mouseOverlay ? "Mouse overlay on" : "Mouse overlay off");
    }
    return OnOff("Mouse overlay", state.mouseOverlay);
}

std::string DeveloperTools::AtlasViewEntry(bool activate, uint32_t) {
    DeveloperState& state = DeveloperStateOf();
    if (activate) {
        state.atlasView = !state.atlasView;
        if (state.atlasView) {
            // A button that is not on the screen only gets a warning here; if it is still missing
            // at the next Tick, the view is turned off again.
            PackWidgets();
        } else {
            UnpackWidgets();
        }
        // The view shows under the panel's rows only when the panel gets out of the way.
        if (state.atlasView) gameflow::GameCheatUI::Instance().visible = false;
    }
    return OnOff("Atlas pages of two menu buttons", state.atlasView);
}

std::string DeveloperTools::SaveLevelEntry(bool activate, uint32_t) {
    if (activate) {
        const std::string path = lang::GameScript::Instance().SaveLevelDialog("", "", "");
        if (path.empty()) {
            LOG_COMMENT << "Save-level dialog cancelled";
        } else {
            LOG_COMMENT << "Save-level dialog chose " << path;
        }
    }
    return "Save level dialog...";
}

std::string DeveloperTools::ReloadFontsEntry(bool activate, uint32_t) {
    if (activate) {
        fonts::FontManager::Instance().ReloadFonts();
        LOG_COMMENT << "Fonts reloaded";
    }
    return "Reload fonts";
}

std::string DeveloperTools::ListsScreenEntry(bool activate, uint32_t) {
    if (activate) {
        // The flag belongs to the panel's registry and not to the screen being left, so it is
        // cleared by hand before the transition.
        gameflow::GameCheatUI::Instance().visible = false;
        gameflow::GameFlowManager::Instance().StartTransition(kScreenTransition, kListsState, "");
    }
    return "Lists screen";
}

bool DeveloperTools::IsMouseOverlayOn() { return DeveloperStateOf().mouseOverlay; }

bool DeveloperTools::IsAtlasViewOn() { return DeveloperStateOf().atlasView; }

}  // namespace wv1
