/*
 * Runs the editing session of one background scene: forwarded input goes through the shared
 * EditorMain handling to the active brush, which changes the scene directly. The constructor
 * points the base at the scene, names the undo snapshots and registers a factory for each brush
 * key; the destructor drops the brush while the scene is still reachable. The simple brushes take
 * world positions from ScreenToWorld and convert them back with ToScreen for drawing, so their
 * outlines show where a click will act. The tile brush is either placing or resizing; its left
 * click, rotation and mode steps work only while placing.
 */
#include "engine/editor/bg_scene_editor.h"

#include <cmath>

#include "engine/anim/background/bg_scene.h"
#include "engine/anim/editing/vfx_drop_brush.h"
#include "engine/core/log/logger.h"
#include "engine/editor/bg_element_brushes.h"
#include "engine/editor/editor_snapshots.h"
#include "engine/editor/spline_brush.h"
#include "engine/editor/ui_sprite_set.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/localization/game_script.h"
#include "engine/ui/manager/ui_manager.h"

namespace background {

namespace {

// Not an owner: the constructor sets it last and the destructor clears it, so GetInstance returns
// the editor built most recently.
BGSceneEditor* g_sceneEditor = nullptr;

constexpr uint32_t kSceneMagenta = 0xFFFF00FFu;
constexpr uint32_t kSceneWhite = 0xFFFFFFFFu;
// Alpha is the top byte, so 0x80 draws this red about half transparent.
constexpr uint32_t kSceneOutside = 0x80FF0000u;
// The prefab corner's box before the first corner is fixed (screen units).
const math::Vec2 kCornerBox(0.015f, 0.02f);
// The waypoint marker's radius (screen units).
constexpr float kMarkerRadius = 0.006f;
// Dialog answers this short are no paths.
constexpr size_t kPrefabShortestPath = 3;

std::unique_ptr<BGEditor> MakeSceneEditor(BGScene& scene) { return std::make_unique<BGSceneEditor>(scene); }

// Inverse of BrushView::ScreenToWorld for the same view. With origin 100 and scale 0.002, world
// 350 becomes 0.5, and 0.5 / 0.002 + 100 is 350 again.
math::Vec2 ToScreen(const math::Vec2& world, const math::Vec2& viewOrigin, float viewScale) {
    return (world - viewOrigin) * viewScale;
}

}  // namespace

// ---- Editor --------------------------------------------------------------------------------

void BGSceneEditor::Install() { BGEditor::SetCreator(&MakeSceneEditor); }

BGSceneEditor* BGSceneEditor::GetInstance() { return g_sceneEditor; }

BGSceneEditor::BGSceneEditor(BGScene& scene) : m_Scene(scene) {
    // The base was built as a stand-in; the scene is the edited object from here on.
    m_Game = &scene;
    // The snapshot store is shared, so its folder and name are set before Autosave runs below.
    // Without an app or window handler the folder stays as it was.
    editor::EditorSnapshots& snapshots = editor::EditorSnapshots::Instance();
    // The snapshots live in the per-user save folder, as every editor's do.
    if (gameflow::GameApp* app = gameflow::GameApp::Instance()) {
        if (graphics::WindowHandler* handler = app->GetWindowHandler()) snapshots.SetFolder(handler->GetSaveFolder());
    }
    snapshots.SetName(kAutosaveName);
    Autosave();
    ui::UIManager::GetInstance().SetEditFocus(nullptr);
    SetHelpText(kHelp);

    using editor::EditorMain;
    // The conversion to BrushView compiles only because the lambda sits inside a member: the base
    // is private. The finished spline comes back through the callback, which holds this, so the
    // brush must not outlive the editor.
    EditorMain::RegisterBrush("Spline", '5', [this](EditorMain&) {
        const editor::BrushView& view = *this;
        return std::make_unique<editor::SplineBrush>(
            view, [this](const math::SplineCache2D& spline) { OnSplineDone(spline); });
    });
    EditorMain::RegisterBrush("Waypoint", kKeyW, [this](EditorMain& owner) {
        return std::make_unique<WayPointBrush>(&owner, m_Scene);
    });
    EditorMain::RegisterBrush("Prefab", kKeyF7, [this](EditorMain& owner) {
        return std::make_unique<PrefabSaveBrush>(&owner, m_Scene);
    });
    EditorMain::RegisterBrush("Decal", '1', [this](EditorMain&) { return DecalBrush::Make(*this); });
    // The picker is opened here rather than in the brush's constructor, so a brush can also be
    // built without any picker.
    EditorMain::RegisterBrush("Background", '2', [this](EditorMain& owner) -> std::unique_ptr<editor::EditorBrush> {
        auto brush = std::make_unique<BackgroundBrush>(&owner, m_Scene);
        brush->OpenPicker();
        return brush;
    });
    EditorMain::RegisterBrush("Part2D", '3', [this](EditorMain&) { return PartBrush::Make(*this); });
    EditorMain::RegisterBrush("Biped", '4', [this](EditorMain&) { return BipedBrush::Make(*this); });
    EditorMain::RegisterBrush("Softbody", '6', [this](EditorMain&) { return SoftbodyBrush::Make(*this); });
    EditorMain::RegisterBrush("Drops", '7', [this](EditorMain&) -> std::unique_ptr<editor::EditorBrush> {
        return editor::VFXDropBrush::Make(*this);
    });
    EditorMain::RegisterBrush("VAnim", '8', [this](EditorMain&) { return VAnimBrush::Make(*this); });

    g_sceneEditor = this;
    LOG_COMMENT << "Scene editor open";
    SetGrid(scene.GetEditorGridOrigin(), scene.GetEditorGridStep());
}

BGSceneEditor::~BGSceneEditor() {
    ui::UIManager::GetInstance().SetEnabled(true);
    // The brushes' previews live in the scene: they go before the scene pointer does.
    SetBrush(nullptr);
    // A newer editor may already have replaced the pointer; clearing it regardless would hide that
    // one from GetInstance.
    if (g_sceneEditor == this) g_sceneEditor = nullptr;
    LOG_COMMENT << "Scene editor closed";
}

int32_t BGSceneEditor::OnKeyDown(uint32_t key) {
    // The cast selects the int32_t overload; without it this method would call itself endlessly.
    OnKeyDown(static_cast<int32_t>(key));
    return 1;
}

void BGSceneEditor::OnKeyDown(int32_t key) {
    EditorMain::OnKeyDown(key);
    // Read after the base has handled the key, so the turn goes to whichever brush is active by
    // then.
    if (!m_Brush) return;
    if (key == kKeyLeft) m_Brush->OnWheel(-90);
    if (key == kKeyRight) m_Brush->OnWheel(90);
}

bool BGSceneEditor::OnMousePress(int32_t button, const math::Vec2& position) {
    EditorMain::OnMouseDown(button, position);
    return m_Brush != nullptr;
}

bool BGSceneEditor::OnMouseClick(int32_t button, const math::Vec2& position) {
    const bool used = EditorMain::OnMouseUp(button, position);
    return used || m_Brush != nullptr;
}

void BGSceneEditor::RegisterBrush(const std::string& keyword, int32_t editorKey, const BrushMaker& maker) {
    // The maker is captured by value because the reference may be gone when the key is pressed.
    // The wrapper ignores its EditorMain argument and passes this editor as the BGEditor that
    // makers expect.
    EditorMain::RegisterBrush(keyword, editorKey,
                              [this, maker](editor::EditorMain&) { return maker(*this); });
}

math::Vec2 BGSceneEditor::GetCursor() const {
    // A zero scale counts as 1, as in GetViewScale, to keep the division defined.
    const float scale = m_ViewScale != 0.0f ? m_ViewScale : 1.0f;
    return m_MousePos / scale + m_ViewOrigin;
}

void BGSceneEditor::OnSplineDone(const math::SplineCache2D& spline) { m_Scene.AddPath(spline, -1); }

bool BGSceneEditor::OnRightClickEmpty(const math::Vec2&) {
    // With a brush active the click is left unused. Otherwise the order below decides what
    // overlapping things receive it: element, then path, then waypoint.
    if (m_Brush) return false;
    const math::Vec2 point = GetCursor();
    if (m_Scene.DeleteElementAt(point)) return true;
    // A path under the cursor takes the click; it is not deleted.
    if (m_Scene.PickPath(point)) return true;
    return m_Scene.TakeWaypoint(point) != nullptr;
}

// ---- Waypoints -----------------------------------------------------------------------------

void WayPointBrush::Render(const math::Vec2& viewOrigin, float viewScale) {
    // Goes through the world position instead of using the pointer directly, so the marker sits
    // where OnLeftClick would add the waypoint.
    dd::Manager::Instance().AddCircle2D(ToScreen(ScreenToWorld(), viewOrigin, viewScale), kMarkerRadius, kSceneWhite);
}

// The -1 leaves the choice of ID to the scene.
void WayPointBrush::OnLeftClick() { m_Scene.AddWaypoint(ScreenToWorld(), -1); }

bool WayPointBrush::OnRightClick(const math::Vec2&) {
    m_Scene.TakeWaypoint(ScreenToWorld());
    return true;
}

// ---- Prefabs -------------------------------------------------------------------------------

void PrefabSaveBrush::Render(const math::Vec2& viewOrigin, float viewScale) {
    dd::Manager& draw = dd::Manager::Instance();
    // Until the first click the first corner follows the cursor each frame; afterwards it stays
    // put and only the second one moves.
    if (!m_CornerFixed) {
        m_FirstCorner = ScreenToWorld();
        const math::Vec2 corner = ToScreen(m_FirstCorner, viewOrigin, viewScale);
        draw.AddBox2D(corner, corner + kCornerBox, kSceneMagenta);
        return;
    }
    m_SecondCorner = ScreenToWorld();
    draw.AddBox2D(ToScreen(m_FirstCorner, viewOrigin, viewScale), ToScreen(m_SecondCorner, viewOrigin, viewScale),
                  kSceneMagenta);
}

void PrefabSaveBrush::OnLeftClick() {
    if (!m_CornerFixed) {
        m_FirstCorner = ScreenToWorld();
        m_CornerFixed = true;
        return;
    }
    m_SecondCorner = ScreenToWorld();
    const std::string path = lang::GameScript::Instance().SaveLevelDialog("lua", "Save Prefab File", std::string());
    // Returning here leaves m_CornerFixed set, so the next click takes a new second corner and
    // asks again. A three-character answer is refused, a four-character one accepted.
    if (path.size() <= kPrefabShortestPath) return;
    // The copy is a separate scene owned by this function; it is saved and then freed on return,
    // leaving the edited scene in place.
    std::unique_ptr<BGScene> prefab = m_Scene.CopyRegion(m_FirstCorner, m_SecondCorner);
    if (!prefab->Save(path)) LOG_WARNING << "The prefab could not be written to " << path;
    SetFinished(true);
}

// ---- Background tiles ----------------------------------------------------------------------

BackgroundBrush::BackgroundBrush(editor::EditorMain* owner, BGScene& scene) : EditorBrush(owner), m_Scene(scene) {
    m_Preview.SetUV(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
    // m_Mode starts at kAll (3), so this step wraps it to kSingle (0) and sets the matching help
    // text. It relies on m_Placing starting true.
    OnCtrl();
}

void BackgroundBrush::OpenPicker() {
    if (!m_Owner) return;
    auto* picker = dynamic_cast<editor::UISpriteSet*>(m_Owner->ShowSpriteSet(this, "Backgrounds"));
    // The cast also yields null when the owner shows no sprite set or one of another type.
    if (!picker) return;
    picker->AddFiles("backgrounds/*.tga", true);
    for (const char* pattern : {"backgrounds/*.jpg", "backgrounds/*.png", "ui_img/*.jpg", "img/*.jpg", "tiles/*.jpg"})
        picker->AddFiles(pattern, false);
    picker->Show(true);
}

bool BackgroundBrush::CellUnderCursor(int32_t& x, int32_t& y) const {
    const math::Vec2 world = ScreenToWorld();
    const math::Vec2& tile = m_Scene.GetTileSize();
    // A tile size of zero maps to cell 0 instead of dividing. With tiles 256 wide, world x 700
    // gives column 2.
    x = tile.x != 0.0f ? static_cast<int32_t>(world.x / tile.x) : 0;
    y = tile.y != 0.0f ? static_cast<int32_t>(world.y / tile.y) : 0;
    return x >= 0 && x < m_Scene.GetGridWidth() && y >= 0 && y < m_Scene.GetGridHeight();
}

void BackgroundBrush::OnPickerSelect(const std::string& entry) {
    // Without a grid the pick takes effect at once as the whole background; with one it only loads
    // the preview and waits for a click.
    if (!m_Scene.HasGrid()) {
        m_Scene.ClearTiles();
        m_Scene.SetBackgroundImage(entry);
    }
    m_Image = entry;
    m_Preview.SetImage(entry);
    m_Preview.SetUV(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
}

void BackgroundBrush::Render(const math::Vec2& viewOrigin, float viewScale) {
    int32_t x = 0;
    int32_t y = 0;
    const bool inside = CellUnderCursor(x, y);
    const math::Vec2& tile = m_Scene.GetTileSize();
    m_LastTilePos = ToScreen(math::Vec2(static_cast<float>(x) * tile.x, static_cast<float>(y) * tile.y), viewOrigin,
                             viewScale);
    m_LastTileSize = tile * viewScale;
    // Full opacity over a grid cell, about half outside the grid, a quarter while resizing. The
    // value is shifted into the top byte over white, so the image keeps its own colours.
    const uint32_t alpha = m_Placing ? (inside ? 255u : 128u) : 64u;
    m_Preview.SetPosition(m_LastTilePos);
    m_Preview.SetDrawSize(m_LastTileSize);
    m_Preview.SetColor((alpha << 24) | 0x00FFFFFFu);
    if (m_Preview.GetImage()) m_Preview.DrawRotated();
    dd::Manager::Instance().AddBox2D(m_LastTilePos, m_LastTilePos + m_LastTileSize, inside ? kSceneWhite : kSceneOutside);
}

void BackgroundBrush::OnLeftClick() {
    if (!m_Placing) return;
    if (!m_Scene.HasGrid()) {
        m_Scene.SetBackgroundImage(m_Image);
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    CellUnderCursor(x, y);
    const int32_t width = m_Scene.GetGridWidth();
    const int32_t height = m_Scene.GetGridHeight();
    // Column mode keeps the cursor's x and runs over every y; row mode does the opposite.
    switch (m_Mode) {
        case kSingle:
            m_Scene.SetTile(x, y, m_Image, m_Rotation, true);
            break;
        case kColumn:
            for (int32_t j = 0; j < height; ++j) m_Scene.SetTile(x, j, m_Image, m_Rotation, true);
            break;
        case kRow:
            for (int32_t i = 0; i < width; ++i) m_Scene.SetTile(i, y, m_Image, m_Rotation, true);
            break;
        default:
            for (int32_t i = 0; i < width; ++i)
                for (int32_t j = 0; j < height; ++j) m_Scene.SetTile(i, j, m_Image, m_Rotation, true);
            break;
    }
}

bool BackgroundBrush::OnRightClick(const math::Vec2&) {
    if (!m_Scene.HasGrid()) {
        m_Scene.SetBackgroundImage(std::string());
        return true;
    }
    int32_t x = 0;
    int32_t y = 0;
    CellUnderCursor(x, y);
    m_Scene.SetTile(x, y, std::string(), 0, true);
    return false;
}

void BackgroundBrush::StepRotation(int32_t step) {
    if (!m_Placing || step == 0) return;
    // Adding 3 modulo 4 is one quarter back without going negative: from 0 it gives 3, drawn as
    // 270 degrees.
    m_Rotation = (m_Rotation + (step > 0 ? 1 : 3)) % 4;
    m_Preview.SetRotation(static_cast<float>(m_Rotation) * 90.0f);
}

void BackgroundBrush::OnCtrl() {
    if (!m_Placing) return;
    static const char* const kModeNames[] = {" SINGLE TILE", " ENTIRE COLUMN", " ENTIRE ROW", " ALL TILES"};
    // The names above are indexed by the Mode values, so both must keep the same order.
    m_Mode = (m_Mode + 1) % 4;
    SetHelpText(std::string(kModeHelp) + kModeNames[m_Mode]);
}

void BackgroundBrush::Resize(int32_t key, bool grow) {
    int32_t width = m_Scene.GetGridWidth();
    int32_t height = m_Scene.GetGridHeight();
    int32_t dx = 0;
    int32_t dy = 0;
    const bool horizontal = key == editor::EditorMain::kKeyLeft || key == editor::EditorMain::kKeyRight;
    const bool leading = key == editor::EditorMain::kKeyLeft || key == editor::EditorMain::kKeyUp;
    // References let one code path serve both axes; the axis not chosen keeps its size and a zero
    // shift.
    int32_t& size = horizontal ? width : height;
    int32_t& shift = horizontal ? dx : dy;
    if (grow) {
        ++size;
        // Left and Up change the leading edge, so the shift goes along with the size: growing a
        // 4-wide grid with Left passes width 5 and dx -1, shrinking it passes 3 and 1. Right and
        // Down pass no shift.
        if (leading) shift = -1;
    } else {
        // Never below one column or row.
        if (size <= 1) return;
        --size;
        if (leading) shift = 1;
    }
    m_Scene.SetGridSize(width, height, m_Scene.GetTileSize(), dx, dy);
}

bool BackgroundBrush::OnKeyDown(int32_t key) {
    if (key == kKeyM) {
        m_Placing = !m_Placing;
        // OnCtrl restores the placing help but also advances the mode: leaving in single tile
        // comes back in entire column.
        if (m_Placing)
            OnCtrl();
        else
            SetHelpText(kResizeHelp);
        return true;
    }
    const bool arrow = key == editor::EditorMain::kKeyLeft || key == editor::EditorMain::kKeyRight ||
                       key == editor::EditorMain::kKeyUp || key == editor::EditorMain::kKeyDown;
    // While placing, arrows are reported as unused. While resizing they count only with a
    // modifier.
    if (m_Placing || !arrow) return false;
    const bool ctrl = editor::IsCtrlDown();
    const bool shift = editor::IsShiftDown();
    if (!ctrl && !shift) return false;
    // Ctrl wins when both modifiers are held, since it alone decides growing. Without a grid the
    // key is still consumed.
    if (m_Scene.HasGrid()) Resize(key, ctrl);
    return true;
}

}  // namespace background
