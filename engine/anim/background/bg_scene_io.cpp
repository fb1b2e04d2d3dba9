// The scene's files: the table form of Load, the file slots and the writer.
#include <algorithm>

#include "engine/anim/background/bg_element_factory.h"
#include "engine/anim/background/bg_scene.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/state_holder.h"
#include "engine/core/script/write_lua.h"

namespace background {

namespace sh = script::ScriptHelper;

bool BGScene::Load(const std::string& file) {
    // The name is kept even if the load fails. A script that does not load leaves the present
    // content alone, because only the table form below clears it.
    m_fileName = file;
    script::StateHolder holder;
    if (!holder.Load(file)) {
        LOG_ERROR << "Unable to load Background " << file << "!";
        return false;
    }
    Load(holder.GetTable("BGScene"), true);
    return true;
}

bool BGScene::Load(const script::LuaRef& table, bool tiles) {
    // Clearing comes before the check, so a value that is not a table still leaves the scene
    // emptied.
    ClearContent();
    if (!table.IsTable()) return false;
    const script::LuaRef info = sh::GetSubTable(table, "Info");
    // ReadTiles divides by the grid width, so it may run only once ReadInfo has built a grid. A
    // false result from ReadInfo skips the tiles, but paths, elements and waypoints are still
    // read.
    if (info.IsTable() && ReadInfo(info, tiles) && HasGrid()) ReadTiles(sh::GetSubTable(table, "BackgroundTiles"));
    // A background picture takes precedence over the tile list: this drops the tiles just read and
    // builds a grid of one cell. It therefore has to come after ReadTiles.
    if (tiles && !m_backgroundImage.empty()) SetBackgroundImage(m_backgroundImage);
    ReadPaths(sh::GetSubTable(table, "Paths"));
    ReadElements(sh::GetSubTable(table, "Background"));
    ReadWaypoints(sh::GetSubTable(table, "Waypoints"));
    return true;
}

bool BGScene::ReadInfo(const script::LuaRef& info, bool tiles) {
    m_backgroundImage = sh::GetTableString(info, "BackgroundImg", "");
    m_cameraMin = sh::GetTableVec2(info, "Min", math::Vec2(0.0f, 0.0f));
    m_cameraMax = sh::GetTableVec2(info, "Max", math::Vec2(1.0f, 1.0f));
    // The present grid size is the fallback for absent keys. When the tile layout is not to be
    // read, the table's tile size, width and height are ignored altogether.
    int32_t width = m_gridWidth;
    int32_t height = m_gridHeight;
    if (m_readTileLayout) {
        m_tileSize = sh::GetTableVec2(info, "TileSize", m_tileSize);
        width = sh::GetTableInt(info, "Width", width);
        height = sh::GetTableInt(info, "Height", height);
    }
    // Negative sizes become 0, which stands for unknown below.
    m_savedWidth = std::max(0, sh::GetTableInt(info, "OrigWidth", 0));
    m_savedHeight = std::max(0, sh::GetTableInt(info, "OrigHeight", 0));
    if (ScaleSceneTileSize()) {
        // Only an axis whose saved size is known: an unknown size would make the tiles 0 wide.
        const math::ScreenMetrics& screen = math::GetScreenMetrics();
        // This keeps a tile's size in pixels. A width of 0.25 saved on a screen 1600 wide is 400
        // pixels; on one 800 wide it becomes 0.25 * 1600 / 800 = 0.5.
        if (m_savedWidth > 0) m_tileSize.x *= static_cast<float>(m_savedWidth) * screen.invWidth;
        if (m_savedHeight > 0) m_tileSize.y *= static_cast<float>(m_savedHeight) * screen.invHeight;
    }
    // By now the picture name, bounds and tile size are already stored, so a false result means
    // only that no grid was built.
    if (width <= 0 || height <= 0 || !tiles) return false;
    // Multiplied in 64 bits, because 100000 x 100000 would overflow 32 bits and could slip under
    // the limit.
    if (static_cast<int64_t>(width) * height > kMaxGridCells) {
        LOG_ERROR << "Background grid " << width << " x " << height << " is too large; no tiles built";
        return false;
    }
    SetGridSize(width, height, m_tileSize, 0, 0);
    return true;
}

void BGScene::ReadTiles(const script::LuaRef& tiles) {
    if (!tiles.IsTable()) return;
    const int32_t count = sh::GetLength(tiles);
    for (int32_t k = 1; k <= count; ++k) {
        const script::LuaRef entry = sh::GetTableElement(tiles, k);
        if (!entry.IsTable()) continue;
        // Script lists count from 1. An entry without x and y takes its cell from its place in the
        // list, row by row: with a width of 4, entry 6 goes to x 1, y 1.
        const int32_t x = sh::GetTableInt(entry, "x", (k - 1) % m_gridWidth);
        const int32_t y = sh::GetTableInt(entry, "y", (k - 1) / m_gridWidth);
        // Overwriting lets the later of two entries for one cell win. SetTile drops an entry that
        // lies outside the grid.
        SetTile(x, y, sh::GetTableString(entry, "Img", ""), sh::GetTableInt(entry, "Rot", 0), true);
    }
}

void BGScene::ReadPaths(const script::LuaRef& paths) {
    sh::ForEachEntry(paths, [this](const script::LuaRef&, const script::LuaRef& entry) {
        if (!entry.IsTable()) return;
        const int32_t id = sh::GetTableInt(entry, "ID", -1);
        const script::LuaRef nodes = sh::GetSubTable(entry, "Nodes");
        if (!nodes.IsTable()) return;
        // A scratch path that only gathers the points; AddPath receives its spline and id.
        Path path(this, id);
        const int32_t count = sh::GetLength(nodes);
        for (int32_t k = 1; k <= count; ++k)
            path.spline.AddPoint(ToCurrentScreen(sh::ToVec2(sh::GetTableElement(nodes, k), math::Vec2(0.0f, 0.0f))));
        AddPath(path.spline, id);
    });
    // Taken from the last path in the list, not from the highest id; 0 when there are no paths.
    m_lastPathId = m_paths.empty() ? 0 : m_paths.back()->id;
}

void BGScene::ReadElements(const script::LuaRef& elements) {
    sh::ForEachEntry(elements, [this](const script::LuaRef&, const script::LuaRef& entry) {
        // An entry for which the factory returns no element is skipped, and the rest still load.
        // The scene takes ownership of each element.
        if (std::unique_ptr<BGElement> element = BGElementFactory::CreateFromTable(this, entry))
            AddElement(std::move(element));
    });
}

void BGScene::ReadWaypoints(const script::LuaRef& waypoints) {
    sh::ForEachEntry(waypoints, [this](const script::LuaRef&, const script::LuaRef& entry) {
        if (!entry.IsTable()) return;
        AddWaypoint(ToCurrentScreen(sh::GetTableVec2(entry, "Pos", math::Vec2(0.0f, 0.0f))),
                    sh::GetTableInt(entry, "ID", -1));
    });
}

// ---- Writing -----------------------------------------------------------------------------

bool BGScene::Save(const std::string& file) {
    if (m_editor) m_editor->SetBrush(nullptr);
    script::WriteLua writer;
    // Nothing is written if the file does not open. Otherwise the result of Close is the result of
    // the whole save.
    if (!writer.Open(file)) return false;
    writer.BeginTable("BGScene");
    SaveToWriter(writer);
    writer.EndTable(false);
    return writer.Close();
}

// Load finds these tables by name, so their order is free, but a renamed key must change on both
// sides. The tile and waypoint tables may be absent, which the readers accept.
void BGScene::SaveToWriter(script::WriteLua& writer) const {
    SaveInfo(writer);
    writer.BeginTable("Background");
    for (const auto* list : {&m_above, &m_below}) {
        for (const auto& element : *list) {
            writer.BeginTable(nullptr);
            element->Save(writer);
            writer.EndTable(true);
        }
    }
    writer.EndTable(true);
    SavePaths(writer);
    if (HasGrid()) SaveTiles(writer);
    if (!m_waypoints.empty()) SaveWaypoints(writer);
}

void BGScene::SaveInfo(script::WriteLua& writer) const {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    writer.BeginTable("Info");
    writer.WriteString("BackgroundImg", m_backgroundImage);
    writer.WriteVec2("Min", m_cameraMin);
    writer.WriteVec2("Max", m_cameraMax);
    writer.WriteInt("Width", m_gridWidth);
    writer.WriteInt("Height", m_gridHeight);
    writer.WriteVec2("TileSize", m_tileSize);
    // The current screen's size is written, not the saved size that was read, because the tile
    // size in memory was already scaled to this screen. Writing the old size would make the next
    // load scale it a second time.
    writer.WriteUInt("OrigWidth", static_cast<uint32_t>(screen.width));
    writer.WriteUInt("OrigHeight", static_cast<uint32_t>(screen.height));
    writer.EndTable(true);
}

void BGScene::SavePaths(script::WriteLua& writer) const {
    writer.BeginTable("Paths");
    for (const auto& path : m_paths) {
        writer.BeginTable(nullptr);
        writer.WriteInt("ID", path->id);
        writer.BeginTable("Nodes");
        for (int32_t i = 0; i < path->spline.GetPointCount(); ++i) {
            const math::SplinePoint* point = path->spline.GetPoint(i);
            // One raw line per control point, without indentation.
            writer.Printf("{ %s, %s }, \n", script::WriteLua::FormatFloat(point->x).c_str(),
                          script::WriteLua::FormatFloat(point->y).c_str());
        }
        writer.EndTable(true);
        writer.EndTable(true);
    }
    writer.EndTable(true);
}

void BGScene::SaveTiles(script::WriteLua& writer) const {
    writer.BeginTable("BackgroundTiles");
    // The file places each tile by its x and y: they are the cell it is in now, not the one
    // it was made for (a grid grown at the left or top would otherwise load shifted back).
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        // Cells without a picture are written too, with an empty name, so the list holds one entry
        // for each cell.
        const Tile& tile = m_tiles[i];
        const int32_t width = std::max(m_gridWidth, 1);
        writer.BeginTable(nullptr);
        writer.WriteString("Img", tile.image);
        // The reverse of the row by row index: with a width of 4, index 6 gives x 2, y 1.
        writer.WriteInt("x", static_cast<int32_t>(i) % width);
        writer.WriteInt("y", static_cast<int32_t>(i) / width);
        writer.WriteInt("Rot", tile.rot);
        writer.EndTable(true);
    }
    writer.EndTable(true);
}

void BGScene::SaveWaypoints(script::WriteLua& writer) const {
    writer.BeginTable("Waypoints");
    for (const auto& waypoint : m_waypoints) {
        writer.BeginTable(nullptr);
        writer.WriteVec2("Pos", waypoint->position);
        // An id of -1 is written as it is and reads back the same as an absent one.
        writer.WriteInt("ID", waypoint->id);
        writer.EndTable(true);
    }
    writer.EndTable(true);
}

}  // namespace background
