/*
 * Shows a paged list of cheats on a panel built in code. One shared Registry holds the pages, the
 * panel and its fixed set of row buttons, whose texts are rewritten from a scroll offset at each
 * refresh. Attach clears the pages, so entries have to be added after it. The button handlers
 * change the page, the scroll offset or the visible flag, or run an entry's callback, and a later
 * Tick brings the panel up to date.
 */
#include "engine/gameflow/cheat/game_cheat_ui.h"

#include "engine/core/names/name_hash.h"
#include "engine/gameflow/settings/settings_app_hooks.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/modifier_keys.h"
#include "engine/ui/manager/ui_manager.h"

namespace gameflow {

namespace {

constexpr uint32_t kKeyC = 67;

// The empty name maps to -1 instead of a hash. An empty currentPage therefore normally finds no
// page, and that is what makes the rows show the page list.
int32_t PageHash(const std::string& name) {
    return name.empty() ? -1 : static_cast<int32_t>(names::NameHash(name, true));
}

}  // namespace

GameCheatUI::Registry& GameCheatUI::Instance() {
    static Registry& registry = *new Registry();
    return registry;
}

bool GameCheatUI::CheatsOn() {
    SettingsAppHooks& app = SettingsAppHooks::Get();
    return app.HasApplication() && app.CheatsAllowed();
}

CheatPage* GameCheatUI::FindPage(const std::string& name) {
    const int32_t hash = PageHash(name);
    for (const auto& page : Instance().pages) {
        if (page->hash == hash) return page.get();
    }
    return nullptr;
}

// A page comes into being with its first entry. Entries keep the order in which they were added,
// and adding the same callback twice gives two rows.
void GameCheatUI::AddEntry(const std::string& pageName, CheatCallback callback, uint32_t user) {
    CheatPage* page = FindPage(pageName);
    if (!page) {
        auto made = std::make_unique<CheatPage>();
        made->hash = PageHash(pageName);
        made->name = pageName;
        page = made.get();
        Instance().pages.push_back(std::move(made));
    }
    auto entry = std::make_unique<CheatEntry>();
    entry->callback = callback;
    entry->user = user;
    page->entries.push_back(std::move(entry));
}

void GameCheatUI::Attach(std::unique_ptr<GameCheatUI> panel) {
    // The panel is owned by the parameter, so when cheats are off it is destroyed on return and
    // the registry stays as it was.
    if (!CheatsOn() || !panel) return;
    Registry& registry = Instance();
    // Rows go first because they point to the old panel's buttons and to entries owned by the
    // pages.
    registry.rows.clear();
    registry.panel.reset();
    registry.pages.clear();
    registry.currentPage.clear();
    registry.pageListScroll = 0;
    registry.panel = std::move(panel);
    registry.refresh.Start(kRefreshSeconds);
    Build(registry);
}

// The panel over the letterbox area: a column of rows and, to its right, up, down and quit.
void GameCheatUI::Build(Registry& registry) {
    GameCheatUI& panel = *registry.panel;
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
    if (graphics::WindowHandler* handler = graphics::WindowHandler::Instance()) handler->GetLetterbox(left, top, right, bottom);
    const float width = right - left;
    const float height = bottom - top;
    const math::Vec2 factors = panel.GetSizeFactors();
    const float panelWidth = factors.x * width;
    const float panelHeight = factors.y * height;
    const float offsetX = (width - panelWidth) / 2.0f;
    const float offsetY = Pixels(0.0f, 10.0f).y;
    const math::Vec2 button = Pixels(100.0f, 40.0f);
    const int32_t rows = panel.GetRowCount();
    // The row height is shared out evenly: a panel height of 0.8 with 20 rows gives a pitch of
    // 0.04. With no rows the division is avoided.
    const float pitch = rows > 0 ? panelHeight / static_cast<float>(rows) : 0.0f;

    panel.CreatePanel(kPanelName, {0.0f, 0.0f}, nullptr);
    for (int32_t i = 0; i < rows; ++i) {
        auto row = std::make_unique<CheatRow>();
        row->button = panel.AddButton("_ROW_" + std::to_string(i), "NOTYET",
                                      {left + offsetX, top + offsetY + static_cast<float>(i) * pitch},
                                      {panelWidth - button.x, pitch - Pixels(0.0f, 2.0f).y}, &registry, &OnRowClicked);
        registry.rows.push_back(std::move(row));
    }
    const float x = left + panelWidth;
    panel.AddButton("__UP", "UP", {x, top + offsetY}, button, &registry, &OnUp);
    panel.AddButton("__DOWN", "DOWN", {x, top + panelHeight - offsetY - button.y}, button, &registry, &OnDown);
    panel.AddButton("__QUIT", "QUIT", {x, top + panelHeight / 2.0f - button.y / 2.0f}, button, &registry, &OnQuit);
    // The qualified name is needed because this class's own Build(Registry&) hides the one of the
    // base class.
    panel.UICodePanel::Build(false);
}

void GameCheatUI::Tick(float dt) {
    Registry& registry = Instance();
    if (!CheatsOn() || !registry.panel) return;
    ui::UIWidget* widget = registry.panel->GetPanelWidget();
    if (!widget) return;
    // The registry's flag is the wanted state and the widget is made to follow it here, so other
    // code only has to set the flag.
    if (!registry.visible && registry.panel->IsVisible()) {
        widget->SetVisible(false);
        return;
    }
    if (registry.visible && !registry.panel->IsVisible()) {
        widget->SetVisible(true);
        registry.panel->GetManager().SortPanelByLayer(widget);
        // Each time the panel is shown again it starts at the page list, not at the page left
        // open.
        registry.currentPage.clear();
    }
    // While a text is being edited, Ctrl+C does not toggle the panel, and the rows are not
    // refreshed either.
    if (registry.panel->GetManager().GetEditedText()) return;
    if (input::Keyboard::GetInstance().IsKeyPressed(kKeyC) && input::IsCtrlDown()) {
        // Only the flag flips here; the next Tick shows or hides the widget.
        registry.visible = !registry.visible;
        return;
    }
    if (!registry.visible) return;
    // The timer runs only while the panel is wanted visible, so a hidden panel does not call the
    // entries' callbacks for their texts.
    registry.refresh.Advance(dt);
    if (registry.refresh.IsDone()) {
        RefreshRows(registry);
        registry.refresh.m_remaining = kRefreshSeconds;
    }
}

void GameCheatUI::RefreshRows(Registry& registry) {
    CheatPage* page = FindPage(registry.currentPage);
    for (size_t i = 0; i < registry.rows.size(); ++i) {
        CheatRow& row = *registry.rows[i];
        // Cleared first so that a row past the end of the page, or one showing a page name, keeps
        // no entry from an earlier refresh that a click could run.
        row.entry = nullptr;
        std::string text;
        if (page) {
            // With a scroll of 3, row 2 shows entry 5. Rows past the last entry get an empty text.
            const size_t index = static_cast<size_t>(page->scroll) + i;
            if (index < page->entries.size()) {
                row.entry = page->entries[index].get();
                // False asks the callback for its current text only; a click passes true to the
                // same callback.
                if (row.entry->callback) row.entry->text = row.entry->callback(false, row.entry->user);
                text = row.entry->text;
            }
        } else {
            const size_t index = static_cast<size_t>(registry.pageListScroll) + i;
            if (index < registry.pages.size()) text = registry.pages[index]->name;
        }
        if (row.button) row.button->SetText(text);
    }
}

bool GameCheatUI::OnRowClicked(void* data, int32_t, ui::UIWidget* widget) {
    Registry& registry = *static_cast<Registry*>(data);
    if (!widget) return true;
    const std::string text = widget->GetText();
    // Rows of the page list carry no entry, so they are recognised by their text being a page's
    // name. This test comes before the search for an entry to run.
    if (FindPage(text)) {
        registry.currentPage = text;
        return true;
    }
    for (const auto& row : registry.rows) {
        if (row->button == widget && row->entry && row->entry->callback) {
            row->entry->text = row->entry->callback(true, row->entry->user);
        }
    }
    return true;
}

bool GameCheatUI::OnUp(void* data, int32_t, ui::UIWidget*) {
    Registry& registry = *static_cast<Registry*>(data);
    if (!registry.panel) return true;
    CheatPage* page = FindPage(registry.currentPage);
    // The reference lets the same code scroll either the open page or the page list, each keeping
    // its own offset.
    int32_t& scroll = page ? page->scroll : registry.pageListScroll;
    if (scroll > 0) --scroll;
    // A negative remaining time makes the refresh due on the next visible Tick, so the scroll
    // shows without waiting out the interval.
    registry.refresh.m_remaining = -1.0f;
    return true;
}

bool GameCheatUI::OnDown(void* data, int32_t, ui::UIWidget*) {
    Registry& registry = *static_cast<Registry*>(data);
    if (!registry.panel) return true;
    CheatPage* page = FindPage(registry.currentPage);
    int32_t& scroll = page ? page->scroll : registry.pageListScroll;
    const int32_t count = static_cast<int32_t>(page ? page->entries.size() : registry.pages.size());
    // With 12 entries and 10 rows the offset stops at 2. When everything fits, the limit is zero
    // or negative and nothing scrolls; the count is signed for this reason.
    if (scroll < count - registry.panel->GetRowCount()) ++scroll;
    registry.refresh.m_remaining = -1.0f;
    return true;
}

// Goes back one level at a time: from an open page to the page list, and from the list to hidden.
bool GameCheatUI::OnQuit(void* data, int32_t, ui::UIWidget*) {
    Registry& registry = *static_cast<Registry*>(data);
    if (!registry.currentPage.empty()) {
        registry.currentPage.clear();
    } else {
        registry.visible = false;
    }
    return true;
}

}  // namespace gameflow
