/*
 * Keeps the contents of a scene and answers what lies at a point and how stored sizes map to the
 * current screen. Elements live in two lists split at Sort 0, each in ascending order, so searches
 * run from the back of a list to meet the topmost element first. Paths and waypoints are sorted by
 * id when they are added. Input goes to an editor object that exists only while editing is on. The
 * scene owns its elements, paths, waypoints and editor through unique pointers, so whatever is
 * taken out is either handed to the caller or destroyed.
 */
#include "engine/anim/background/bg_scene.h"

#include <strings.h>
#include <algorithm>
#include <cmath>

#include "engine/anim/background/bg_element_factory.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/screen/logical_screen_size.h"
#include "engine/ui/manager/ui_manager.h"

namespace background {

namespace {

bool g_scalePositions = false;
bool g_scaleTileSize = false;

constexpr float kPathPickDistance = 0.0125f;
constexpr float kWaypointPickPixels = 3.0f;
// The path splines: sample step 0.001 and at most 50 control points.
constexpr float kPathSampleStep = 0.001f;
constexpr int32_t kPathMaxPoints = 50;

bool DeveloperMode() {
    const gameflow::GameApp* app = gameflow::GameApp::Instance();
    return app && app->DeveloperMode();
}

// Whether a file saved at another screen size needs its sizes scaled.
bool SavedAtOtherSize(int32_t savedWidth, int32_t savedHeight) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // A saved size of 0 counts as not recorded and does not ask for scaling on its own.
    return (savedWidth > 0 && static_cast<float>(savedWidth) != screen.width) ||
           (savedHeight > 0 && static_cast<float>(savedHeight) != screen.height);
}

}  // namespace

bool ScaleScenePositions() { return g_scalePositions; }
void SetScaleScenePositions(bool on) { g_scalePositions = on; }
bool ScaleSceneTileSize() { return g_scaleTileSize; }
void SetScaleSceneTileSize(bool on) { g_scaleTileSize = on; }

BGScene::Path::Path(BGScene* owner, int32_t pathId)
    : scene(owner), spline(kPathSampleStep, kPathMaxPoints), id(pathId) {}

BGScene::BGScene() {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // The inverse sizes turn pixels into screen fractions: 512 pixels on a screen 1024 wide are
    // 0.5.
    m_tileSize = math::Vec2(512.0f * screen.invWidth, 512.0f * screen.invHeight);
    m_editorGridStep = math::Vec2(32.0f * screen.invWidth, 32.0f * screen.invHeight);
}

BGScene::~BGScene() {
    // Runs while the editor still exists, so that its brush is dropped before the elements go.
    ClearContent();
    m_editor.reset();
}

void BGScene::ClearContent() {
    if (m_editor) m_editor->SetBrush(nullptr);
    m_above.clear();
    m_below.clear();
    m_paths.clear();
    m_waypoints.clear();
    // The cells themselves stay and only their sprites are released. m_lastPathId is not reset
    // either, so automatic path ids go on counting.
    for (Tile& tile : m_tiles) tile.sprite.Release();
}

// ---- Conversions ------------------------------------------------------------------------

math::Vec2 BGScene::ToCurrentScreen(const math::Vec2& v) {
    const math::Vec2& reference = gameflow::GetLayoutReferenceSize();
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // Keeps the size in pixels: 0.5 of a reference width of 800 is 400 pixels, which is 0.25 on a
    // screen 1600 wide.
    return math::Vec2(v.x * reference.x * screen.invWidth, v.y * reference.y * screen.invHeight);
}

math::Vec2 BGScene::ScaleSize(const math::Vec2& v) const {
    if (!SavedAtOtherSize(m_savedWidth, m_savedHeight)) return v;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    return math::Vec2(v.x * static_cast<float>(m_savedWidth) * screen.invWidth,
                      v.y * static_cast<float>(m_savedHeight) * screen.invHeight);
}

math::Vec2 BGScene::ScalePosition(const math::Vec2& position, const math::Vec2& sizeBefore,
                                  const math::Vec2& sizeAfter) const {
    if (!SavedAtOtherSize(m_savedWidth, m_savedHeight)) return position;
    if (g_scalePositions) return ScaleSize(position);
    // Half the change in size moves the corner. At position 0.1, a size going from 0.4 to 0.2
    // gives position 0.2, and the centre stays at 0.3.
    return position + (sizeBefore - sizeAfter) * 0.5f;
}

// ---- Elements ----------------------------------------------------------------------------

void BGScene::AddElement(std::unique_ptr<BGElement> element) {
    if (!element) return;
    // A Sort of exactly 0 goes above the board. The list is chosen from the value at this moment,
    // so Sort has to be set before the element is added.
    std::vector<std::unique_ptr<BGElement>>& list = element->GetSort() < 0.0f ? m_below : m_above;
    list.push_back(std::move(element));
    // The sort is stable, so among equal Sort values the element added last stays last and is the
    // first one a topmost search meets.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->GetSort() < b->GetSort(); });
}

std::unique_ptr<BGElement> BGScene::RemoveElement(BGElement* element) {
    for (auto* list : {&m_above, &m_below}) {
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            if (it->get() != element) continue;
            std::unique_ptr<BGElement> taken = std::move(*it);
            // A reverse iterator's base() points one past its element, so the step by next is
            // needed to erase this slot and not its neighbour. The slot is already empty, as the
            // element was moved out above.
            list->erase(std::next(it).base());
            return taken;
        }
    }
    return nullptr;
}

template <typename Visit>
bool BGScene::SearchTopmost(Visit visit) const {
    for (const auto* list : {&m_above, &m_below}) {
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if (visit(it->get())) return true;
    }
    return false;
}

bool BGScene::DeleteElementAt(const math::Vec2& point) {
    BGElement* hit = nullptr;
    SearchTopmost([&](BGElement* element) {
        // An element that is not selectable is passed over, so the search can still hit one lying
        // beneath it.
        if (!element->IsSelectable() || !element->HitTest(point)) return false;
        hit = element;
        return true;
    });
    // The removal waits until the search is over, because erasing inside the visitor would
    // invalidate its iterators. The pointer handed back is not kept, which destroys the element at
    // the end of this statement.
    return hit && RemoveElement(hit) != nullptr;
}

BGElement* BGScene::FindElementByName(const std::string& name) const {
    BGElement* found = nullptr;
    SearchTopmost([&](BGElement* element) {
        if (strcasecmp(element->GetResourceName().c_str(), name.c_str()) != 0) return false;
        found = element;
        return true;
    });
    return found;
}

// ---- Paths and waypoints -----------------------------------------------------------------

bool BGScene::AddPath(const math::SplineCache2D& spline, int32_t id) {
    // Only -1 draws on the counter; a given id is stored as it is and leaves the counter alone.
    if (id == -1) id = ++m_lastPathId;
    auto path = std::make_unique<Path>(this, id);
    // The points are added one by one to a spline built with this scene's sample step and point
    // limit, so the settings of the source spline do not carry over.
    for (int32_t i = 0; i < spline.GetPointCount(); ++i) {
        const math::SplinePoint* point = spline.GetPoint(i);
        path->spline.AddPoint(math::Vec2(point->x, point->y));
    }
    m_paths.push_back(std::move(path));
    std::stable_sort(m_paths.begin(), m_paths.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    return true;
}

BGScene::Path* BGScene::PickPath(const math::Vec2& point) {
    for (const auto& path : m_paths) {
        math::Vec2 nearest;
        if (!path->spline.FindNearest(point, kPathPickDistance, nearest)) continue;
        // The straight-line distance is tested here as well, which makes the reach a circle. The
        // first path in id order wins, even if a later one runs closer. The point is compared
        // without adding the camera, unlike in PickWaypoint.
        if (std::hypot(nearest.x - point.x, nearest.y - point.y) <= kPathPickDistance) return path.get();
    }
    return nullptr;
}

bool BGScene::DeletePathAt(const math::Vec2& point) {
    const Path* path = PickPath(point);
    if (!path) return false;
    // The search cannot fail, since PickPath took the pointer from this same list. Erasing
    // destroys the path, so pointers to it held elsewhere become invalid.
    m_paths.erase(std::find_if(m_paths.begin(), m_paths.end(), [&](const auto& p) { return p.get() == path; }));
    return true;
}

BGScene::Waypoint* BGScene::AddWaypoint(const math::Vec2& position, int32_t id) {
    if (id < 0) {
        // Stays in force when the loop finds no free id, and 254 is then used twice. With 1, 2 and
        // 4 taken the loop stops at 3. An id of 0 is not negative and is kept as given.
        id = kMaxWaypointId;
        for (int32_t candidate = 1; candidate <= kMaxWaypointId; ++candidate) {
            if (!FindWaypoint(candidate)) {
                id = candidate;
                break;
            }
        }
    }
    auto waypoint = std::make_unique<Waypoint>();
    waypoint->position = position;
    waypoint->id = id;
    // The sort below moves the owning pointers, not the waypoints, so this address stays valid for
    // the caller.
    Waypoint* added = waypoint.get();
    m_waypoints.push_back(std::move(waypoint));
    std::stable_sort(m_waypoints.begin(), m_waypoints.end(),
                     [](const auto& a, const auto& b) { return a->id < b->id; });
    return added;
}

BGScene::Waypoint* BGScene::FindWaypoint(int32_t id) const {
    // If an id occurs twice, the waypoint added first is found, as the stable sort keeps it in
    // front.
    for (const auto& waypoint : m_waypoints)
        if (waypoint->id == id) return waypoint.get();
    return nullptr;
}

BGScene::Waypoint* BGScene::PickWaypoint(const math::Vec2& point) const {
    // Both sides in scene units: the waypoint where it lies, the point moved by the camera.
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const math::Vec2 reach(kWaypointPickPixels * screen.invWidth, kWaypointPickPixels * screen.invHeight);
    // With the camera at x 0.5, a point at 0.2 on the screen is compared as 0.7 in the scene.
    const math::Vec2 scenePoint = point + m_camera;
    for (const auto& waypoint : m_waypoints) {
        if (std::fabs(waypoint->position.x - scenePoint.x) <= reach.x &&
            std::fabs(waypoint->position.y - scenePoint.y) <= reach.y)
            return waypoint.get();
    }
    return nullptr;
}

std::unique_ptr<BGScene::Waypoint> BGScene::TakeWaypoint(const math::Vec2& point) {
    const Waypoint* picked = PickWaypoint(point);
    if (!picked) return nullptr;
    auto it = std::find_if(m_waypoints.begin(), m_waypoints.end(), [&](const auto& w) { return w.get() == picked; });
    // Moved out before the erase, which would otherwise destroy the waypoint that is to be
    // returned.
    std::unique_ptr<Waypoint> taken = std::move(*it);
    m_waypoints.erase(it);
    return taken;
}

// ---- Editor support ----------------------------------------------------------------------

std::unique_ptr<BGScene> BGScene::CopyRegion(const math::Vec2& a, const math::Vec2& b) const {
    auto region = std::make_unique<BGScene>();
    region->SetCameraBounds(region->m_cameraMin, b - a);
    // A new scene starts with a grid size of 9 by 9, which this replaces with none. An empty grid
    // also leaves the camera bounds set above alone.
    region->SetGridSize(0, 0, math::Vec2(0.0f, 0.0f), 0, 0);
    for (const auto* list : {&m_above, &m_below}) {
        for (const auto& element : *list) {
            if (!element->Overlaps(a, b)) continue;
            std::unique_ptr<BGElement> clone = element->Clone();
            // An element that gives no clone is left out, and the copy goes on with the others.
            if (!clone) continue;
            // Placed in the region's own frame, which runs from (0, 0) to b - a.
            const math::Vec2 moved = element->GetPosition() - a;
            clone->SetPosition(moved);
            // The pan origin moves along with the position, because a panning decal takes a
            // coordinate from it when it re-enters the view and would otherwise jump to where it
            // was in the old scene.
            clone->SetPanOrigin(moved);
            region->AddElement(std::move(clone));
        }
    }
    return region;
}

void BGScene::Restart() {
    m_editor.reset();
    for (Tile& tile : m_tiles) tile.sprite.SetAnimTime(0.0f);
    for (const auto* list : {&m_above, &m_below})
        for (const auto& element : *list) element->ResetMotion();
}

// ---- Input -------------------------------------------------------------------------------

bool BGScene::ForwardButton(ButtonHandler handler, int32_t button, const math::Vec2& position) {
    // With no editor open the event counts as not handled, so the caller can use it for something
    // else.
    if (!m_editor) return false;
    // A click on the editor's own panels is not the scene's.
    if (ui::UIManager::GetInstance().IsMouseOverUI(position)) return true;
    // The handler is a pointer to a member function, which lets the held, press and click slots
    // share the two checks above.
    return (m_editor.get()->*handler)(button, position);
}

bool BGScene::OnMouseHeld(int32_t button, const math::Vec2& position) {
    return ForwardButton(&BGEditor::OnMouseHeld, button, position);
}

bool BGScene::OnMousePress(int32_t button, const math::Vec2& position) {
    return ForwardButton(&BGEditor::OnMousePress, button, position);
}

bool BGScene::OnMouseClick(int32_t button, const math::Vec2& position) {
    return ForwardButton(&BGEditor::OnMouseClick, button, position);
}

void BGScene::OnMouseMove(const math::Vec2& previous, const math::Vec2& position) {
    if (m_editor) m_editor->OnMouseMove(previous, position);
}

void BGScene::OnMouseWheel(int32_t sign, const math::Vec2& position) {
    if (m_editor) m_editor->OnMouseWheel(sign, position);
}

int32_t BGScene::OnKeyDown(uint32_t key) {
    // The toggle comes before the forwarding, so the key press that opens the editor also reaches
    // it, while the one that closes it returns 0.
    if (key == m_editorKey && DeveloperMode()) ToggleEditor();
    return m_editor ? m_editor->OnKeyDown(key) : 0;
}

void BGScene::OnKeyHeld(uint32_t key) {
    if (m_editor) m_editor->OnKeyHeld(key);
}

void BGScene::ToggleEditor() {
    if (m_editor) {
        m_editor.reset();
        return;
    }
    m_editor = BGEditor::Create(*this);
    // Create may return null; the scene then simply stays without an editor, and the input slots
    // keep ignoring events.
    if (!m_editor) {
        LOG_WARNING << "The scene editor is not available in this build";
        return;
    }
    // Each opening makes a new editor, so the registered brushes have to be handed over every
    // time.
    BGElementFactory::Instance().RegisterBrushes(*m_editor);
}

}  // namespace background
