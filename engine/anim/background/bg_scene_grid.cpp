// The scene's grid, camera and drawing.
#include <algorithm>
#include <cmath>

#include "engine/anim/background/bg_scene.h"
#include "engine/core/containers/flag_scope.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/images/image.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/sprite/sprite_set.h"

namespace background {

namespace {

// The comparisons in ScrollByEdge are strict, so a cursor at exactly 0.02 or 0.98 does not scroll.
constexpr float kEdgeLow = 0.02f;
constexpr float kEdgeHigh = 0.98f;
constexpr float kEdgeScrollSpeed = 0.8f;  // screen units per second
constexpr float kPathDrawStep = 0.01f;
constexpr uint32_t kPathColour = 0x64FFFFFF;
constexpr uint32_t kWaypointColour = 0xFFFF0000;
constexpr float kWaypointBoxPixels = 3.0f;

// The base name of a file name: between the last '/' or '\' and the last '.'.
std::string BaseName(const std::string& file) {
    // The folder goes first, so that a dot in a folder name is never taken for the extension:
    // "art/v1.2/sky" gives "sky". Only the last dot cuts, so "sky.old.png" gives "sky.old".
    const size_t slash = file.find_last_of("/\\");
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos) base.erase(dot);
    return base;
}

// The cell range around the camera's cell on one axis, clamped to the grid. Worked out in
// double and clamped before any conversion, so that a zero tile size or zoom cannot
// overflow.
void AxisRange(float camera, float tileSize, float zoom, int32_t cells, int32_t& first, int32_t& last) {
    const double span = static_cast<double>(tileSize) * zoom;
    // The negated test also catches a span that is not a number. The whole axis is then in range;
    // with 0 cells, last becomes -1 and an inclusive loop does not run.
    if (cells <= 0 || !(span > 0.0)) {
        first = 0;
        last = cells - 1;
        return;
    }
    // With camera 0.6, tile size 0.25, zoom 1 and 10 cells, the cell is 2 and the reach 1 + 4 = 5.
    // The range -3 to 8 is clamped to 0 to 8, wider than the cells 2 to 6 on screen; DrawTile
    // drops the rest.
    const double cell = std::trunc(static_cast<double>(camera) / tileSize);
    const double reach = 1.0 + std::floor(1.0 / static_cast<double>(static_cast<float>(span)));
    const double top = static_cast<double>(cells - 1);
    first = static_cast<int32_t>(std::clamp(cell - reach, 0.0, top));
    last = static_cast<int32_t>(std::clamp(cell + reach + 1.0, 0.0, top));
}

}  // namespace

// ---- Grid ----------------------------------------------------------------------------------

void BGScene::SetGridSize(int32_t width, int32_t height, const math::Vec2& tileSize, int32_t offsetX, int32_t offsetY) {
    // Each new cell (x, y) takes over the old cell (x + offsetX, y + offsetY). Growing a grid from
    // 3 to 4 columns with offsetX -1 leaves column 0 fresh and puts old column 0 into column 1.
    // The cell count is not limited here; ReadInfo checks it before it calls.
    std::vector<Tile> old = std::move(m_tiles);
    const int32_t oldWidth = m_gridWidth;
    const int32_t oldHeight = m_gridHeight;
    // The old width and height alone do not prove that there are tiles: SetBackgroundImage clears
    // the list but leaves both as they were, and indexing by them would then read an empty vector.
    const bool hadTiles = !old.empty();
    m_gridWidth = std::max(0, width);
    m_gridHeight = std::max(0, height);
    m_tileSize = tileSize;
    m_tiles = std::vector<Tile>(static_cast<size_t>(m_gridWidth) * static_cast<size_t>(m_gridHeight));
    for (int32_t y = 0; y < m_gridHeight; ++y) {
        for (int32_t x = 0; x < m_gridWidth; ++x) {
            Tile& tile = m_tiles[static_cast<size_t>(y) * m_gridWidth + x];
            const int32_t oldX = x + offsetX;
            const int32_t oldY = y + offsetY;
            if (!hadTiles || oldX < 0 || oldY < 0 || oldX >= oldWidth || oldY >= oldHeight) {
                // A fresh tile records its own cell. A carried tile keeps the x and y it had, so
                // after a shift these differ from its place in the list.
                tile.x = x;
                tile.y = y;
                continue;
            }
            const Tile& source = old[static_cast<size_t>(oldY) * oldWidth + oldX];
            tile.x = source.x;
            tile.y = source.y;
            tile.rot = source.rot;
            tile.image = source.image;
            if (source.sprite.GetImage())
                tile.sprite.SetImageUV(source.sprite.GetName(), math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        }
    }
    // This replaces the camera bounds with the extent of the new grid, including the bounds
    // ReadInfo has just read. An empty grid leaves them alone.
    UpdateCameraBounds();
}

void BGScene::SetTile(int32_t x, int32_t y, const std::string& imageName, int32_t rotation, bool overwrite) {
    if (x < 0 || y < 0 || x >= m_gridWidth || y >= m_gridHeight || m_tiles.empty()) return;
    Tile& tile = m_tiles[static_cast<size_t>(y) * m_gridWidth + x];
    std::string name = imageName;
    // Only a name with a dot is tried as a file name, and its base replaces it only if the sprite
    // set knows that base. Otherwise the full name stays.
    if (name.find('.') != std::string::npos) {
        const std::string base = BaseName(name);
        if (ui::SpriteSet::GetInstance().GetSprite(base)) name = base;
    }
    // A tile that keeps its picture keeps showing it: what is drawn is what is saved.
    if (!overwrite && !tile.image.empty()) return;
    // The name and rotation kept here are what SaveTiles writes, so they must change together with
    // the sprite.
    tile.image = name;
    tile.rot = rotation;
    {
        // A loaded scene shows no missing tiles: the image loads now, not on a later tick.
        num::FlagScope loadNow(ui::UISprite::s_DeferImageLoad, false);
        tile.sprite.SetImageUV(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    }
    tile.sprite.SetOrientation(rotation);
}

void BGScene::SetBackgroundImage(const std::string& imageName) {
    // Cleared before the probe, so a picture that does not load leaves no tiles, and SetGridSize
    // below has nothing to carry over.
    m_tiles.clear();
    ui::UISprite probe;
    {
        // The picture's size is needed right below, so its load cannot be put off.
        num::FlagScope loadNow(ui::UISprite::s_DeferImageLoad, false);
        probe.SetImageUV(imageName, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    }
    if (!probe.GetImage()) return;
    math::Vec2 size;
    probe.GetSize(size, 1.0f);
    // The grid must exist before SetTile, which ignores cells outside it. One tile the size of the
    // picture then covers the whole scene.
    SetGridSize(1, 1, size, 0, 0);
    SetTile(0, 0, imageName, 0, true);
}

void BGScene::ClearTiles() {
    m_tiles.clear();
    m_gridWidth = 0;
    m_gridHeight = 0;
}

const BGScene::Tile* BGScene::GetTile(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= m_gridWidth || y >= m_gridHeight || m_tiles.empty()) return nullptr;
    // The pointer leads into the tile vector, so it must not be kept across SetGridSize,
    // SetBackgroundImage or ClearTiles.
    return &m_tiles[static_cast<size_t>(y) * m_gridWidth + x];
}

BGScene::TileRange BGScene::GetVisibleTileRange() const {
    TileRange range;
    if (m_tiles.empty()) return range;
    AxisRange(m_camera.x, m_tileSize.x, m_zoom, m_gridWidth, range.firstX, range.lastX);
    AxisRange(m_camera.y, m_tileSize.y, m_zoom, m_gridHeight, range.firstY, range.lastY);
    return range;
}

// ---- Camera --------------------------------------------------------------------------------

void BGScene::SetCameraBounds(const math::Vec2& minimum, const math::Vec2& maximum) {
    m_cameraMin = minimum;
    m_cameraMax = maximum;
}

void BGScene::UpdateCameraBounds() {
    if (m_tiles.empty()) return;
    m_cameraMin = math::Vec2(0.0f, 0.0f);
    // Four columns of width 0.5 give an upper x bound of 2.0. This is the scene's far edge, not
    // the furthest camera position; ClampCamera takes off the view's width.
    m_cameraMax =
        math::Vec2(m_tileSize.x * static_cast<float>(m_gridWidth), m_tileSize.y * static_cast<float>(m_gridHeight));
}

void BGScene::ClampCamera() {
    // The screen shows 1 / zoom scene units from the camera's corner on. With an upper bound of 2,
    // the camera stops at 1 for zoom 1 and at 1.5 for zoom 2. The zoom must not be 0.
    const float inverseZoom = 1.0f / m_zoom;
    // A scene smaller than the view would put the upper limit below the lower one; raising it to
    // the minimum pins the camera there.
    const float upperX = std::max(m_cameraMax.x - inverseZoom, m_cameraMin.x);
    const float upperY = std::max(m_cameraMax.y - inverseZoom, m_cameraMin.y);
    m_camera.x = std::min(std::max(m_camera.x, m_cameraMin.x), upperX);
    m_camera.y = std::min(std::max(m_camera.y, m_cameraMin.y), upperY);
}

bool BGScene::ScrollByEdge(const math::Vec2& cursor, float dt) {
    // The axes are handled separately, so a cursor in a corner scrolls diagonally. Half a second
    // at the edge moves the camera by 0.4 before the clamp.
    if (cursor.x < kEdgeLow) m_camera.x -= kEdgeScrollSpeed * dt;
    if (cursor.x > kEdgeHigh) m_camera.x += kEdgeScrollSpeed * dt;
    ClampCamera();
    if (cursor.y < kEdgeLow) m_camera.y -= kEdgeScrollSpeed * dt;
    if (cursor.y > kEdgeHigh) m_camera.y += kEdgeScrollSpeed * dt;
    ClampCamera();
    return true;
}

// ---- Per frame -----------------------------------------------------------------------------

void BGScene::Tick(float dt) {
    // The clamp comes first because both the tile range and the view tests below read the camera.
    // Elements out of view are not ticked here, so their time stands still until they come back
    // into view.
    ClampCamera();
    const TileRange range = GetVisibleTileRange();
    for (int32_t y = range.firstY; y <= range.lastY; ++y)
        for (int32_t x = range.firstX; x <= range.lastX; ++x)
            m_tiles[static_cast<size_t>(y) * m_gridWidth + x].sprite.Tick(dt);
    for (const auto* list : {&m_below, &m_above}) {
        for (const auto& element : *list)
            if (element->IsInView(m_camera, m_zoom)) element->Tick(dt);
    }
    if (m_editor) m_editor->Tick(dt);
}

void BGScene::Render(float zoom) {
    // Stored before anything is drawn, since GetVisibleTileRange and DrawTile read the zoom from
    // the member.
    m_zoom = zoom;
    RenderTiles();
    for (const auto& element : m_below)
        if (element->IsVisible() && element->IsInView(m_camera, m_zoom)) element->Render(m_camera, m_zoom);
}

void BGScene::RenderAbove(float zoom) {
    m_zoom = zoom;
    // The editor can hide the upper elements only; its overlay is still drawn, and the debug
    // shapes need an active editor as well.
    if (!m_editor || !m_editor->HidesSceneElements()) {
        for (const auto& element : m_above)
            if (element->IsVisible() && element->IsInView(m_camera, m_zoom)) element->Render(m_camera, m_zoom);
    }
    if (!m_editor) return;
    m_editor->RenderOverlay(m_camera, m_zoom);
    if (m_editor->IsActive()) RenderDebug(m_camera, m_zoom);
}

void BGScene::RenderTiles() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (m_tiles.empty() || !graphics) return;
    // Tiles are opaque and cover each other's edges exactly: no blending.
    graphics->SetRenderState(graphics::kRenderStateAlphaBlend, 0);
    const TileRange range = GetVisibleTileRange();
    for (int32_t i = range.firstX; i <= range.lastX; ++i) {
        for (int32_t j = range.firstY; j <= range.lastY; ++j) {
            Tile& tile = m_tiles[static_cast<size_t>(j) * m_gridWidth + i];
            // DrawTile uses the image without a test of its own, so this check must stay in front
            // of it.
            if (tile.sprite.GetImage())
                DrawTile(tile, math::Vec2(static_cast<float>(i) * m_tileSize.x, static_cast<float>(j) * m_tileSize.y));
        }
    }
    // Blending goes back on for whatever is drawn next. The early return above happens before the
    // state is touched, so it needs no restoring there.
    graphics->SetRenderState(graphics::kRenderStateAlphaBlend, 1);
}

void BGScene::DrawTile(Tile& tile, const math::Vec2& cell) {
    // The camera is taken off before scaling: a cell at 0.5 with the camera at 0.25 and zoom 2
    // lands at 0.5 on screen.
    const math::Vec2 topLeft = (cell - m_camera) * m_zoom;
    const math::Vec2 bottomRight = (cell + m_tileSize - m_camera) * m_zoom;
    if (topLeft.x >= 1.0f || topLeft.y >= 1.0f || bottomRight.x <= 0.0f || bottomRight.y <= 0.0f) return;
    const graphics::Image* image = tile.sprite.GetImage();
    // One texel in on every side, so that bilinear filtering never reaches past the edge.
    const float insetU = image->GetWidth() > 0 ? 1.0f / static_cast<float>(image->GetWidth()) : 0.0f;
    // An image 256 texels high is drawn from 1/256 to 255/256. A height of 0 gives no inset
    // instead of a division by zero.
    const float insetV = image->GetHeight() > 0 ? 1.0f / static_cast<float>(image->GetHeight()) : 0.0f;
    tile.sprite.SetPosition(topLeft);
    tile.sprite.SetDrawSize(m_tileSize * m_zoom);
    tile.sprite.SetUV(math::Vec2(insetU, insetV), math::Vec2(1.0f - insetU, 1.0f - insetV));
    tile.sprite.Draw();
}

void BGScene::RenderDebug(const math::Vec2& camera, float zoom) {
    for (const auto* list : {&m_above, &m_below})
        for (const auto& element : *list) element->RenderDebug(camera, zoom);
    dd::Manager& shapes = dd::Manager::Instance();
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    for (const auto& path : m_paths) {
        shapes.AddSpline2(&path->spline, kPathDrawStep, kPathColour, false, camera, zoom);
        if (const math::SplinePoint* first = path->spline.GetPoint(0))
            fonts.Printf(math::Vec2(first->x, first->y) - camera, "PATH_%i", path->id);
    }
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // Half the box in screen units, so it stays 6 pixels wide and high at every zoom.
    const math::Vec2 half(kWaypointBoxPixels * screen.invWidth, kWaypointBoxPixels * screen.invHeight);
    for (const auto& waypoint : m_waypoints) {
        const math::Vec2 centre = (waypoint->position - camera) * zoom;
        shapes.AddBox2D(centre - half, centre + half, kWaypointColour);
        // A negative id marks a waypoint without one, as ReadWaypoints sets it when the key is
        // absent; it gets a box but no label.
        if (waypoint->id >= 0) fonts.Printf(centre, "WP_%i", waypoint->id);
    }
}

}  // namespace background
