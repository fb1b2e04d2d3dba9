/*
 * Edits a running level: construction registers the brush factories by key, OnKeyDown turns keys
 * into display switches, a reset question and file work, and Render draws tile numbers and group
 * lines over the base editor's picture. The editor is also the host its object brushes ask for the
 * level and for text pickers. Commands that open a file dialog or rebuild the groups first drop
 * the picker and brush. The groups are a snapshot in m_Groups, taken when T is pressed and not on
 * each frame.
 */
#include "wvh/editor/wvh_level_editor.h"

#include <memory>

#include "engine/core/log/logger.h"
#include "engine/core/names/name_hash.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/localization/game_script.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/manager/ui_manager.h"
#include "wvh/editor/wvh_level_brushes.h"
#include "wvh/editor/wvh_text_select.h"
#include "wvh/editor/wvh_tile_brush.h"
#include "wvh/editor/wvh_waypoint_brush.h"
#include "wvh/level/tiles/wvh_tile.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/objects/wvh_obj.h"

namespace wvh {

namespace {

constexpr uint32_t kEvenGroupLine = 0xFF00FF00u;
constexpr uint32_t kOddGroupLine = 0xFF0000FFu;
constexpr uint32_t kPlainText = 0xFFFFFFFFu;
// Font colours of the group names: blue on even records, green on odd ones.
constexpr uint32_t kEvenGroupText = 0xFF0000FFu;
constexpr uint32_t kOddGroupText = 0xFF00FF00u;
// The group name stands this far below its table's tile centre.
constexpr float kGroupNameDrop = 0.05f;
// Dialog answers this short are no paths (a cancelled dialog answers "").
constexpr size_t kShortestDialogPath = 3;

std::unique_ptr<WVHEditor> MakeLevelEditor(WVHLevel& level) { return std::make_unique<WVHLevelEditor>(level); }

}  // namespace

// Gives the level class a maker function, so a level can open this editor without knowing its
// class.
void WVHLevelEditor::Install() { WVHLevel::SetEditorMaker(&MakeLevelEditor); }

WVHLevelEditor::WVHLevelEditor(WVHLevel& level, const std::string& extraHelp) : WVHEditor(&level, &level) {
    m_TakesInput = true;
    // The cast in both factories relies on the editor passing itself to the factories registered
    // with it.
    RegisterBrush(kTileBrush, kKeyTileBrush, [](editor::EditorMain& editor) -> std::unique_ptr<editor::EditorBrush> {
        return std::make_unique<WVHTileBrush>(static_cast<WVHLevelEditor&>(editor));
    });
    RegisterBrush(kWaypointBrush, kKeyWaypointBrush,
                  [](editor::EditorMain& editor) -> std::unique_ptr<editor::EditorBrush> {
                      return std::make_unique<WVHWaypointBrush>(static_cast<WVHLevelEditor&>(editor));
                  });
    // The prop (6), actor (7), decoration (8) and background (B) brushes.
    RegisterObjectBrushes(*this, *this);
    SetHelpText(std::string(kHelp) + extraHelp);
    LOG_COMMENT << "Level editor open";
}

WVHLevelEditor::~WVHLevelEditor() {
    // The brush goes first: it may still hand objects back to the level.
    DropPickerAndBrush();
    m_Groups.clear();
    LOG_COMMENT << "Level editor closed";
}

// ---- Drawing ----------------------------------------------------------------------------

void WVHLevelEditor::Render(const math::Vec2& camera, float zoom) {
    EditorMain::Render(camera, zoom);
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    // The column and row are printed at the pointer only while no brush is active and the pointer
    // is over a tile.
    if (!GetBrush()) {
        if (const WVHTile* tile = m_Level->GetTileUnderMouse()) {
            fonts.Printf(input::Mouse::GetInstance().GetPosition(), "%i,%i", tile->GetColumn(), tile->GetRow());
        }
    }
    if (m_GroupDisplay) RenderGroups(camera, zoom);
    // RenderGroups leaves its last group colour set in the shared font manager; without this, text
    // printed later would take that colour.
    fonts.SetPrintColour(kPlainText);
}

void WVHLevelEditor::RenderGroups(const math::Vec2& viewOrigin, float viewScale) {
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    dd::Manager& draw = dd::Manager::Instance();
    const math::Vec2 tileSize(m_Level->GetTileWidth(), m_Level->GetTileHeight());
    // Turns an object's tile into the screen point of the tile's centre. With a tile origin of
    // 0.3, a tile width of 0.1, a view origin of 0.1 and a scale of 2, x is (0.3 + 0.05 - 0.1) * 2
    // = 0.5.
    const auto centreOf = [&](const WVHObj* object) {
        return (m_Level->GetTileOrigin(object->GetTileX(), object->GetTileY()) + tileSize * 0.5f - viewOrigin) *
               viewScale;
    };
    for (size_t i = 0; i < m_Groups.size(); ++i) {
        const GroupRecord& record = m_Groups[i];
        if (record.props.empty()) continue;
        const bool even = i % 2 == 0;
        const math::Vec2 first = centreOf(record.props.front());
        // The front prop is the table itself, so the lines run from the other members to it: three
        // props give two lines, and a table alone gets only its name.
        for (size_t p = 1; p < record.props.size(); ++p)
            draw.AddLine2D(centreOf(record.props[p]), first, even ? kEvenGroupLine : kOddGroupLine);
        fonts.SetPrintColour(even ? kEvenGroupText : kOddGroupText);
        fonts.PrintfCentered(first + math::Vec2(0.0f, kGroupNameDrop), "%s (%s)", record.tableName.c_str(),
                             record.groupName.c_str());
    }
}

// ---- Keys -------------------------------------------------------------------------------

void WVHLevelEditor::OnKeyDown(int32_t key) {
    // The base editor gets the key before the text check below, which holds back only this class's
    // own commands.
    EditorMain::OnKeyDown(key);
    // Letters typed into a text box (the picker's filter) are text, not commands.
    if (ui::UIManager::GetInstance().IsEditingText()) return;
    switch (key) {
        case kKeySpace:
            DropPickerAndBrush();
            break;
        case kKeyJ:
            m_HideOtherObjects = !m_HideOtherObjects;
            break;
        case kKeyK:
            m_HideProps = !m_HideProps;
            break;
        case kKeyM:
            m_Level->ToggleMouseProps();
            break;
        case kKeyR:
            // A reset is offered only with no brush active, so Space has to come first when one
            // is.
            if (!GetBrush()) AskReset();
            break;
        case kKeyT:
            DropPickerAndBrush();
            // Rebuilt on each press, before the switch, so the display starts from the level's
            // present props. ShowTextSelect turns the display off as well, and the next T then
            // shows it again.
            RebuildGroups();
            m_GroupDisplay = !m_GroupDisplay;
            break;
        case kKeyF6: {
            // The brush may be holding objects of the level, so it is dropped before the level is
            // written out.
            DropPickerAndBrush();
            std::string path;
            if (AskPath("Save event prop diff File", path)) m_Level->SavePropDiff(path);
            break;
        }
        case kKeyF7: {
            DropPickerAndBrush();
            std::string path;
            if (AskPath("Save waypoints File", path)) m_Level->SaveWaypoints(path);
            break;
        }
        case kKeyF8: {
            DropPickerAndBrush();
            std::string path;
            if (AskPath("Load waypoints File", path)) {
                // The old waypoints go only once a path has been chosen; a cancelled dialog leaves
                // them as they were.
                m_Level->ClearWaypoints();
                m_Level->LoadWaypoints(path);
            }
            break;
        }
        default:
            break;
    }
}

// Answers whether the dialog gave a usable path. The path is overwritten either way, so callers
// use it only on true: "a.x" with 3 characters is refused, "ab.x" with 4 passes.
bool WVHLevelEditor::AskPath(const std::string& title, std::string& path) {
    // The open dialog takes names of files that do not exist yet, so it serves the writers too.
    path = lang::GameScript::Instance().LoadLevelDialog(GetDialogExtension(), title, GetDialogFolder());
    return path.size() > kShortestDialogPath;
}

void WVHLevelEditor::AskReset() {
    // The handler gets the level and not the editor, because the answer comes later, when this
    // editor may be gone. The other answer has an empty handler and changes nothing.
    const ui::UIWidget::EventHandler yes{&WVHLevelEditor::OnResetYes, m_Level};
    gameflow::UIPopupManager::Instance().StartYesNoNarrow(kResetQuestion, yes, {}, "YES_TXT", "NO_TXT");
}

bool WVHLevelEditor::OnResetYes(void* self, int32_t /*eventId*/, ui::UIWidget* /*widget*/) {
    // Only while that level still runs: the box may outlive the editor and its level.
    auto* level = static_cast<WVHLevel*>(self);
    // The pointer is compared with the current level before anything is called on it, so an answer
    // given after the level has changed does nothing.
    if (level && level == WVHLevel::GetCurrentLevel()) level->Clear();
    return true;
}

// ---- Pickers and groups -------------------------------------------------------------------

WVHTile* WVHLevelEditor::GetTileUnderMouse() { return m_Level->GetTileUnderMouse(); }

// Replaces the picker with a new text picker for the brush. The editor owns it; the caller gets a
// borrowed pointer to fill it, good only until the picker is dropped or replaced.
WVHTextSelect* WVHLevelEditor::ShowTextSelect(editor::EditorBrush* brush, const std::string& title) {
    m_GroupDisplay = false;
    m_Picker.reset();
    auto picker = std::make_unique<WVHTextSelect>(ui::UIManager::GetInstance(), brush, title);
    // Taken before the move, which leaves the local pointer null.
    WVHTextSelect* shown = picker.get();
    ShowPicker(std::move(picker));
    return shown;
}

// Makes one record for each table outside the skipped group, with the table first and then the
// other props of its group. Two tables A and B sharing a group with chair C give two records, A,
// B, C and B, A, C in some object order, so both tables get lines and a name.
void WVHLevelEditor::RebuildGroups() {
    m_Groups.clear();
    std::vector<WVHProp*> tables;
    m_Level->FindPropsByLogic(names::HashedName("table"), tables);
    std::vector<WVHProp*> takeouts;
    m_Level->FindPropsByLogic(names::HashedName("table_takeout"), takeouts);
    // Takeout tables follow the plain ones, and this order decides which records are even or odd
    // and so their colours.
    tables.insert(tables.end(), takeouts.begin(), takeouts.end());
    const int32_t skipped = names::HashedNameKey(kSkippedGroup);
    for (WVHProp* table : tables) {
        const names::HashedName& group = table->GetGroup();
        if (group.hash == skipped) continue;
        GroupRecord record;
        record.tableName = table->GetDataName();
        record.groupName = group.name;
        record.props.push_back(table);
        for (WVHObj* object : m_Level->GetObjects()) {
            if (object == table || !object->IsProp()) continue;
            // The cast is valid because the line above has passed over objects that are no props.
            // Groups are matched by hash, not by their text.
            if (static_cast<WVHProp*>(object)->GetGroup().hash == group.hash) record.props.push_back(object);
        }
        m_Groups.push_back(std::move(record));
    }
}

}  // namespace wvh
