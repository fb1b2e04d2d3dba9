/*
 * Fills a grid of panel cells with sprite images and turns a click on one into a choice for the
 * brush. The entry list comes from given names, a file scan or a sprite-set script, and each of
 * these ends in Refresh, which maps a window of the list onto the cells. The panel outlives the
 * picker, so the constructor measures the cells and hooks the buttons, and the destructor unhooks
 * them and undoes the resizing. A click only marks the choice; the next Tick hides the panel.
 */
#include "engine/editor/ui_sprite_set.h"

#include <algorithm>

#include "engine/core/files/file_list.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/editor/picker_entries.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_instance.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"

namespace editor {

namespace {
const char kSpritePanelName[] = "editor_panel";
const char kSpritePanelFile[] = "framework/editor_panel.ui";
}  // namespace

UISpriteSet::UISpriteSet(ui::UIManager& manager, EditorBrush* brush, const std::string& title)
    : UISelection(manager, brush, title, kSpritePanelName, kSpritePanelFile) {
    // The cell size must be read before the first Refresh, which resizes cells to fit their
    // pictures. Each cell found overwrites m_CellSize, so the last one decides.
    if (m_Panel) {
        for (int32_t i = 0; i < kCells; ++i) {
            m_Cells[i] = m_Panel->FindChildF("Entry%i", static_cast<int>(i + 1));
            m_Captions[i] = m_Panel->FindChildF("Text%i", static_cast<int>(i + 1));
            if (m_Cells[i]) m_CellSize = m_Cells[i]->GetSize();
        }
        SetHandlers(true);
    }
    Show(m_TitleShown);
}

// The handlers hold a raw pointer to this picker and the panel stays loaded, so they must be taken
// back here. The sizes are restored because the next picker on this panel measures the same cells
// again.
UISpriteSet::~UISpriteSet() {
    SetHandlers(false);
    for (ui::UIWidget* cell : m_Cells) {
        if (cell) cell->SetSize(m_CellSize);
    }
}

// Switching off stores an empty EventHandler, so one helper serves both directions and skips
// widgets the panel lacks.
void UISpriteSet::SetHandlers(bool on) {
    if (!m_Panel) return;
    auto set = [&](ui::UIWidget* widget, ui::UIWidget::EventCallback callback) {
        if (widget) {
            widget->SetEventHandler(ui::kEventLmbRelease,
                                    on ? ui::UIWidget::EventHandler{callback, this} : ui::UIWidget::EventHandler{});
        }
    };
    set(m_Panel->FindChild("ArrowUp"), &UISpriteSet::OnArrowUp);
    set(m_Panel->FindChild("ArrowDown"), &UISpriteSet::OnArrowDown);
    set(m_Panel->FindChild("Exit"), &UISpriteSet::OnExit);
    // The cells get theirs from Refresh, as they fill.
    if (!on) {
        for (ui::UIWidget* cell : m_Cells) set(cell, nullptr);
    }
}

void UISpriteSet::Show(bool showTitle) {
    m_TitleShown = showTitle;
    if (!m_Panel) return;
    m_Panel->SetVisible(true);
    m_Manager.SortPanelByLayer(m_Panel);
    SetUIEnabled(true);
}

void UISpriteSet::ClearEntries() {
    m_Entries.clear();
    Refresh();
}

void UISpriteSet::SetEntries(const std::vector<std::string>& entries, bool clearFirst) {
    if (clearFirst) m_Entries.clear();
    m_Entries.insert(m_Entries.end(), entries.begin(), entries.end());
    Refresh();
}

void UISpriteSet::AddFiles(const std::string& pattern, bool clearFirst) {
    if (clearFirst) m_Entries.clear();
    util::FileList files;
    files.Scan(pattern);
    for (int i = 0; i < files.GetCount(); ++i) {
        if (files.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) continue;
        m_Entries.push_back(files.GetFileName(i));
    }
    Refresh();
}

// The script only supplies names; the pictures come from the sprite registry. If it fails to run,
// Refresh is still called, because clearFirst may already have emptied the list.
void UISpriteSet::BuildSprite(const std::string& file, bool clearFirst) {
    if (clearFirst) m_Entries.clear();
    script::StatePtr state(script::ScriptHelper::CreateState(false));
    if (!state || !script::ScriptHelper::DoFile(state.get(), file, false)) {
        LOG_ERROR << "Unable to load Script from " << file << "!";
        Refresh();
        return;
    }
    const script::LuaRef sprites = script::ScriptHelper::GetGlobalTable(state.get(), "Sprites");
    const int32_t count = script::ScriptHelper::GetLength(sprites);
    ui::SpriteSet& registry = ui::SpriteSet::GetInstance();
    // Lua arrays start at 1, so the loop includes count.
    for (int32_t i = 1; i <= count; ++i) {
        const std::string name =
            script::ScriptHelper::GetTableString(script::ScriptHelper::GetTableElement(sprites, i), "Name", "");
        ui::SpriteInstance* sprite = registry.GetSprite(name);
        // A sprite already flagged as failed is skipped before Init, so its load is not tried
        // again. The image is tested once more after Init because that load can fail too.
        if (!sprite || sprite->Has(ui::SpriteInstance::kLoadFailed)) continue;
        if (!sprite->GetImage()) sprite->Init();
        if (sprite->GetImage()) m_Entries.push_back(name);
    }
    Refresh();
}

// Hiding waits for the tick, so the panel is not hidden from inside the click handler that made
// the choice.
void UISpriteSet::Tick(float /*dt*/) {
    if (!m_Chosen) return;
    m_Chosen = false;
    Hide();
}

void UISpriteSet::Scroll(int32_t direction) {
    m_FirstVisible =
        ScrollFirstVisible(m_FirstVisible, direction, kScrollStep, static_cast<int32_t>(m_Entries.size()), kCells);
    Refresh();
}

void UISpriteSet::Refresh() {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    for (int32_t i = 0; i < kCells; ++i) {
        ui::UIWidget* cell = m_Cells[i];
        if (!cell) continue;
        ui::UIWidget* caption = m_Captions[i] ? m_Captions[i] : cell;
        // Cell i shows entry m_FirstVisible + i. With 40 entries and a first visible of 6, cell 33
        // shows index 39, while cells 34 and 35 fall past the end and are blanked.
        const size_t index = static_cast<size_t>(m_FirstVisible + i);
        if (index >= m_Entries.size()) {
            cell->SetSpriteImage(0, " ");
            cell->SetText(std::string());
            caption->SetText(std::string());
            // An empty cell loses its handler, so a click on it no longer reaches OnCell.
            cell->SetEventHandler(ui::kEventLmbRelease, {});
            continue;
        }
        const std::string& name = m_Entries[index];
        caption->SetText(name);
        cell->SetSpriteImage(0, name);
        cell->SetEventHandler(ui::kEventLmbRelease, {&UISpriteSet::OnCell, this});
        const ui::UISprite& sprite = cell->GetSprite(0);
        if (!sprite.GetImage()) continue;
        math::Vec2 natural = m_CellSize;
        sprite.GetSize(natural, 1.0f);
        // A zero size would make the division below meaningless, so such a cell keeps its present
        // size.
        if (natural.x <= 0.0f || natural.y <= 0.0f) continue;
        // Sizes are fractions of the screen, so they are scaled to pixels before the ratio is
        // taken. A 0.2 by 0.1 picture on a 1000 by 500 screen gives 200 / 50 = 4: the cell keeps
        // its full width and its height is divided by 4. A ratio of 0.5 keeps the height and
        // halves the width.
        const float aspect = (natural.x * screen.width) / (natural.y * screen.height);
        cell->SetSize(aspect > 1.0f ? math::Vec2(m_CellSize.x, m_CellSize.y / aspect)
                                    : math::Vec2(m_CellSize.x * aspect, m_CellSize.y));
    }
}

bool UISpriteSet::OnArrowUp(void* self, int32_t /*eventId*/, ui::UIWidget* /*widget*/) {
    static_cast<UISpriteSet*>(self)->Scroll(-1);
    return true;
}

bool UISpriteSet::OnArrowDown(void* self, int32_t /*eventId*/, ui::UIWidget* /*widget*/) {
    static_cast<UISpriteSet*>(self)->Scroll(1);
    return true;
}

bool UISpriteSet::OnExit(void* self, int32_t /*eventId*/, ui::UIWidget* /*widget*/) {
    static_cast<UISpriteSet*>(self)->Close();
    return true;
}

bool UISpriteSet::OnCell(void* self, int32_t /*eventId*/, ui::UIWidget* widget) {
    auto* picker = static_cast<UISpriteSet*>(self);
    // The entry is worked out from the cell's place in the grid at click time, so the handler
    // needs no update when the list scrolls. The bounds check covers a list that has become
    // shorter.
    const auto cell = std::find(picker->m_Cells.begin(), picker->m_Cells.end(), widget);
    if (cell == picker->m_Cells.end()) return true;
    const size_t index = static_cast<size_t>(picker->m_FirstVisible + (cell - picker->m_Cells.begin()));
    if (index < picker->m_Entries.size()) picker->Choose(picker->m_Entries[index]);
    return true;
}

}  // namespace editor
