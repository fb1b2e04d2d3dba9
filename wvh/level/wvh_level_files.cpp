// The level's files: the level file (grid size, background, tile kinds, placed objects), the
// waypoint file (four named lists), the prop-difference file (props and tiles on top of a
// loaded level), the temporary scene a cutscene shows in place of the stage, and the grid
// rebuild that a level file's Config asks for.
//
// All three files are Lua text defining one global table, WVH. They are read through
// script::ReadLua (a state without libraries; files of untrusted origin follow the script
// layer's trust rules) and written through script::WriteLua, whose line format the files keep.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/script/read_lua.h"
#include "engine/core/script/write_lua.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/path/wvh_graph.h"
#include "wvh/level/tiles/wvh_tile.h"
#include "wvh/level/tiles/wvh_wp.h"
#include "wvh/level/wvh_editor.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

// The keys of the waypoint file, in the order of the level's lists (WVHWPBase::Kind).
constexpr const char* kWaypointKeys[WVHWPBase::kKindCount] = {"basic", "queue_spot", "exits", "cutscene"};

const math::Vec2 kFullUV1(0.0f, 0.0f);
const math::Vec2 kFullUV2(1.0f, 1.0f);

// A grid side a level file may ask for; the BADDATA line names the refused size. Checked
// before anything of the level changes, since a rebuild cannot be undone.
bool CheckGridSize(int32_t width, int32_t height) {
    if (width >= 1 && height >= 1 && width <= WVHLevel::kMaxGridSide && height <= WVHLevel::kMaxGridSide) return true;
    LOG_BADDATA << "Level grid size refused (sides from 1 to " << WVHLevel::kMaxGridSide << "): " << width << " x "
                << height;
    return false;
}

// Calls visit once for every element of the current table that is a table, in array order,
// standing in that element; elements of other types are passed over (a stray number does not
// end the list).
template <typename Visit>
void ForEachEntry(script::ReadLua& reader, Visit visit) {
    const int32_t count = reader.GetTableCount();
    for (int32_t i = 0; i < count; ++i) {
        if (!reader.BeginTableIndex(i)) continue;
        visit();
        reader.EndTable();
    }
}

// The background image by name; an empty name leaves the sprite without image and name.
void SetBackgroundImage(ui::UISprite& sprite, const std::string& name) {
    if (name.empty())
        sprite.SetImage("");
    else
        sprite.SetImageUV(name, kFullUV1, kFullUV2, false);
}

// Moves every object of one list, in list order, to the end of another, each owned or lent as
// it was (a removal waits for the end of a running walk).
void MoveAll(WVHLevelBase::ObjectList& from, WVHLevelBase::ObjectList& to) {
    const std::vector<WVHObj*> objects(from.begin(), from.end());
    for (WVHObj* object : objects) from.MoveTo(object, to);
}

// Deletes every object of the list (deferred while the list is being walked).
void DeleteAll(WVHLevelBase::ObjectList& list) {
    const std::vector<WVHObj*> objects(list.begin(), list.end());
    for (size_t i = objects.size(); i > 0; --i) list.Remove(objects[i - 1]);
}

// Moves every waypoint of the lists to the end of the matching list of to.
void MoveWaypoints(WVHWPList (&from)[WVHWPBase::kKindCount], WVHWPList (&to)[WVHWPBase::kKindCount]) {
    for (int32_t kind = 0; kind < WVHWPBase::kKindCount; ++kind) {
        to[kind].insert(to[kind].end(), std::make_move_iterator(from[kind].begin()),
                        std::make_move_iterator(from[kind].end()));
        from[kind].clear();
    }
}

}  // namespace

// ---- Grid ---------------------------------------------------------------------------------

bool WVHLevel::ResizeGrid(int32_t width, int32_t height) {
    if (!CheckGridSize(width, height)) return false;
    const size_t columns = static_cast<size_t>(width);
    auto tiles = std::make_unique<WVHTile[]>(columns * static_cast<size_t>(height));
    for (int32_t column = 0; column < width; ++column)
        for (int32_t row = 0; row < height; ++row)
            tiles[static_cast<size_t>(column) + static_cast<size_t>(row) * columns].Init(this, column, row, "");
    // The old tiles live until the end: the old graph's paths still point at them until the
    // new graph has taken those paths over (emptied), so walking actions end their walk
    // instead of reading a freed tile.
    std::unique_ptr<WVHTile[]> oldTiles = std::exchange(m_Tiles, std::move(tiles));
    m_Width = width;
    m_Height = height;
    auto graph = std::make_unique<WVHGraph>(this, width, height);
    if (m_Graph) graph->AdoptPaths(*m_Graph);
    m_Graph.reset();
    m_Graph = std::move(graph);
    return true;
}

// ---- Level file ---------------------------------------------------------------------------

bool WVHLevel::Load(const std::string& file) {
    return Load(file, m_Stage ? m_Stage->waypointsFile : std::string(), false, false);
}

bool WVHLevel::Load(const std::string& levelFile, const std::string& waypointFile, bool prepare, bool temporary) {
    script::ReadLua reader;
    if (!reader.Open(levelFile)) return false;
    // A grid size the level cannot take refuses the file before anything changes.
    if (reader.BeginTable("WVH")) {
        if (reader.BeginTable("Config")) {
            int32_t width = 0;
            int32_t height = 0;
            reader.ReadInt("Width", width, 0);
            reader.ReadInt("Height", height, 0);
            if (!CheckGridSize(width, height)) return false;
        }
        reader.Reset();
    }
    m_EditorProps.Clear();
    m_SceneTint = 0;
    if (temporary) ParkOrDropScene();
    if (reader.BeginTable("WVH")) {
        ReadConfig(reader);
        ReadTiles(reader);
        ReadObjects(reader, temporary);
        reader.Reset();
    }
    m_LoadedTiles = TileGrid();
    if (m_Editor) m_LoadedTiles = CopyGrid();
    if (!m_Stage || waypointFile.empty() || !LoadWaypoints(waypointFile))
        LOG_BADDATA << "Could not load waypoints from " << waypointFile;
    if (prepare) PrepareLevel();
    for (WVHObj* object : m_Objects)
        if (auto* prop = dynamic_cast<WVHProp*>(object)) prop->ComputeSortOffset();
    return true;
}

void WVHLevel::ParkOrDropScene() {
    if (m_InTemporaryScene) {
        // The first temporary scene goes; the stage stays parked. Objects go before the grid,
        // so that nothing they hold points at a freed tile.
        DeleteAll(m_Objects);
        for (WVHWPList& list : m_Waypoints) list.clear();
    } else {
        MoveAll(m_Objects, m_ParkedObjects);
        MoveWaypoints(m_Waypoints, m_ParkedWaypoints);
        m_ParkedTiles = TileGrid{std::move(m_Tiles), m_Width, m_Height};
        m_ParkedBackground = m_Background.GetImageName();
    }
    m_Tiles.reset();
    m_Width = 0;
    m_Height = 0;
}

void WVHLevel::ReadConfig(script::ReadLua& reader) {
    if (!reader.BeginTable("Config")) return;
    int32_t width = 0;
    int32_t height = 0;
    std::string background;
    reader.ReadInt("Width", width, 0);
    reader.ReadInt("Height", height, 0);
    reader.ReadString("BG", background, "");
    reader.EndTable();
    SetBackgroundImage(m_Background, background);
    ResizeGrid(width, height);
}

void WVHLevel::ReadTiles(script::ReadLua& reader) {
    if (!reader.BeginTable("Tiles")) return;
    ForEachEntry(reader, [&] {
        std::string kind;
        int32_t x = 0;
        int32_t y = 0;
        reader.ReadString("Data", kind, "");
        reader.ReadInt("x", x, 0);
        reader.ReadInt("y", y, 0);
        if (WVHTile* tile = GetLevelTile(x, y)) tile->SetType(kind);
    });
    reader.EndTable();
}

void WVHLevel::ReadObjects(script::ReadLua& reader, bool temporary) {
    if (!reader.BeginTable("Objs")) return;
    const bool holdBack = !temporary && (!m_Editor || m_Editor->FiltersLevelObjects());
    ForEachEntry(reader, [&] {
        std::string type;
        std::string data;
        reader.ReadString("Type", type, "");
        reader.ReadString("Data", data, "");
        std::unique_ptr<WVHObj> made = WVHObj::CreateFromName(type, this, data);
        if (!made || !made->Read(reader)) return;
        WVHObj* object = made.get();
        if (m_Editor && object->IsProp()) m_EditorProps.Lend(object);
        if (holdBack && IsHeldBack(type, data, *object)) {
            m_HiddenObjects.Add(std::move(made));
            return;
        }
        m_Objects.Add(std::move(made));
    });
    reader.EndTable();
}

bool WVHLevel::IsHeldBack(const std::string& type, const std::string& data, const WVHObj& object) const {
    // The kind words compare exactly here, unlike the factory's.
    if (type == "PROP") {
        if (m_Stage && m_Stage->hideProps.ContainsName(data)) return true;
        const auto* prop = dynamic_cast<const WVHProp*>(&object);
        return prop && prop->GetSlot() > 0;
    }
    if (type == "DECO") return m_Stage && m_Stage->hideDecos.ContainsName(data);
    return false;
}

WVHLevel::TileGrid WVHLevel::CopyGrid() {
    TileGrid copy;
    if (!m_Tiles) return copy;
    const size_t count = static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height);
    copy.tiles = std::make_unique<WVHTile[]>(count);
    copy.width = m_Width;
    copy.height = m_Height;
    for (size_t i = 0; i < count; ++i)
        copy.tiles[i].Init(this, m_Tiles[i].GetColumn(), m_Tiles[i].GetRow(), m_Tiles[i].GetType());
    return copy;
}

bool WVHLevel::Save(const std::string& file) {
    script::WriteLua writer;
    if (!writer.Open(file)) return false;
    m_EditorProps.Clear();
    m_LoadedTiles = TileGrid();
    writer.BeginTable("WVH");
    writer.BeginTable("Config");
    writer.WriteInt("Width", m_Width);
    writer.WriteInt("Height", m_Height);
    writer.WriteString("BG", m_Background.GetImageName());
    writer.EndTable(true);
    writer.BeginTable("Tiles");
    WriteTiles(writer, nullptr);
    writer.EndTable(true);
    writer.BeginTable("Objs");
    for (WVHObj* object : m_Objects) {
        if (!object->CanSave()) continue;
        writer.BeginTable(nullptr);
        object->Write(writer);
        writer.EndTable(true);
        // The props now on disk are the baseline of the next prop-difference file.
        if (object->IsProp()) m_EditorProps.Lend(object);
    }
    writer.EndTable(true);
    writer.EndTable(false);
    return writer.Close();
}

void WVHLevel::WriteTiles(script::WriteLua& writer, const TileGrid* baseline) {
    const size_t count = m_Tiles ? static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height) : 0;
    for (size_t i = 0; i < count; ++i) {
        const WVHTile& tile = m_Tiles[i];
        if (baseline && baseline->tiles && tile.GetColumn() < baseline->width && tile.GetRow() < baseline->height) {
            const size_t same = static_cast<size_t>(tile.GetColumn()) +
                                static_cast<size_t>(tile.GetRow()) * static_cast<size_t>(baseline->width);
            if (baseline->tiles[same].GetType() == tile.GetType()) continue;
        }
        writer.BeginTable(nullptr);
        writer.WriteInt("x", tile.GetColumn());
        writer.WriteInt("y", tile.GetRow());
        writer.WriteString("Data", tile.GetType());
        writer.EndTable(true);
    }
}

// ---- Waypoint file ------------------------------------------------------------------------

bool WVHLevel::LoadWaypoints(const std::string& file) {
    script::ReadLua reader;
    if (!reader.Open(file)) return false;
    if (!reader.BeginTable("WVH")) return true;
    for (int32_t kind = 0; kind < WVHWPBase::kKindCount; ++kind) {
        if (!reader.BeginTable(kWaypointKeys[kind])) continue;
        int32_t index = 0;
        ForEachEntry(reader, [&] {
            auto waypoint = std::make_unique<WVHWP>(this);
            waypoint->Load(reader);
            // The list decides the kind and the number, whatever the entry's Type says.
            waypoint->SetType(kWaypointKeys[kind], index++);
            m_Waypoints[kind].push_back(std::move(waypoint));
        });
        reader.EndTable();
    }
    return true;
}

bool WVHLevel::SaveWaypoints(const std::string& file) {
    script::WriteLua writer;
    if (!writer.Open(file)) return false;
    writer.BeginTable("WVH");
    for (int32_t kind = 0; kind < WVHWPBase::kKindCount; ++kind) {
        WVHWPList& list = m_Waypoints[kind];
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a->GetNumber() < b->GetNumber(); });
        writer.BeginTable(kWaypointKeys[kind]);
        for (const std::unique_ptr<WVHWPBase>& waypoint : list) {
            writer.BeginTable(nullptr);
            if (auto* saved = dynamic_cast<WVHWP*>(waypoint.get())) saved->Save(writer);
            writer.EndTable(true);
        }
        writer.EndTable(true);
    }
    writer.EndTable(false);
    return writer.Close();
}

void WVHLevel::ClearWaypoints() {
    for (WVHWPList* lists : {m_Waypoints, m_ParkedWaypoints})
        for (int32_t kind = 0; kind < WVHWPBase::kKindCount; ++kind) lists[kind].clear();
}

// ---- Prop-difference file -----------------------------------------------------------------

bool WVHLevel::SavePropDiff(const std::string& file) {
    script::WriteLua writer;
    if (!writer.Open(file)) return false;
    writer.BeginTable("WVH");
    writer.BeginTable("Objs");
    for (WVHObj* object : m_Objects) {
        if (!object->IsProp() || !object->CanSave()) continue;
        if (std::find(m_EditorProps.begin(), m_EditorProps.end(), object) != m_EditorProps.end()) continue;
        writer.BeginTable(nullptr);
        object->Write(writer);
        writer.EndTable(true);
    }
    writer.EndTable(true);
    writer.BeginTable("Tiles");
    WriteTiles(writer, &m_LoadedTiles);
    writer.EndTable(true);
    writer.EndTable(false);
    return writer.Close();
}

bool WVHLevel::LoadPropDiff(const std::string& file) {
    script::ReadLua reader;
    if (!reader.Open(file)) return false;
    if (!reader.BeginTable("WVH")) return true;
    ReadTiles(reader);
    if (reader.BeginTable("Objs")) {
        // Props of this file stand in the scene at once: no stage list or slot holds them back.
        ForEachEntry(reader, [&] {
            std::string type;
            std::string data;
            reader.ReadString("Type", type, "");
            reader.ReadString("Data", data, "");
            if (type != "PROP") return;
            std::unique_ptr<WVHObj> made = WVHObj::CreateFromName(type, this, data);
            if (!made || !made->Read(reader)) return;
            m_Objects.Add(std::move(made));
            LOG_COMMENT << "Loaded prop from propdiff: " << data;
        });
        reader.EndTable();
    }
    return true;
}

// ---- Temporary scene ----------------------------------------------------------------------

bool WVHLevel::SetStageTemporary(const std::string& levelFile, const std::string& waypointFile) {
    if (!Load(levelFile, waypointFile, false, true)) {
        LOG_BADDATA << "Unable to load temporary level file  : " << levelFile;
        return false;
    }
    m_InTemporaryScene = true;
    return true;
}

bool WVHLevel::RestoreScene() {
    if (!m_InTemporaryScene) return true;
    DeleteAll(m_Objects);
    for (WVHWPList& list : m_Waypoints) list.clear();
    MoveAll(m_ParkedObjects, m_Objects);
    MoveWaypoints(m_ParkedWaypoints, m_Waypoints);
    // The graph made for the temporary grid stays: it reaches tiles through GetTile.
    m_Tiles = std::move(m_ParkedTiles.tiles);
    m_Width = m_ParkedTiles.width;
    m_Height = m_ParkedTiles.height;
    m_ParkedTiles = TileGrid();
    m_InTemporaryScene = false;
    SetBackgroundImage(m_Background, m_ParkedBackground);
    return true;
}

}  // namespace wvh
