// The world map's file: a Lua chunk defining BG (the background scene's table) and
// Waypoints (the nodes), read by Load and written by Save.
#include <memory>
#include <string>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "wvh/ui/map/wvh_map.h"
#include "wvh/ui/map/wvh_map_scroll.h"
#include "wvh/ui/map/wvh_map_waypoint.h"

namespace wvh {

namespace {

namespace sh = script::ScriptHelper;

// The only node kind the map makes; compared exactly, as written.
constexpr const char* kLevelType = "Level";

}  // namespace

bool WVHMap::Load(const std::string& path) {
    m_Waypoints.Clear();
    // The file only defines two tables: its state gets none of Lua's libraries, and a file
    // from an untrusted archive or a user folder keeps the script layer's trust rules.
    script::StatePtr state(sh::CreateState(false));
    if (!state || !sh::DoFile(state.get(), path)) {
        LOG_ERROR << "\t Error loading map " << path;
        return false;
    }

    const script::LuaRef bg = sh::GetGlobalTable(state.get(), "BG");
    int32_t origWidth = 0;
    int32_t origHeight = 0;
    const script::LuaRef info = sh::GetSubTable(bg, "Info");
    m_SceneMin = sh::GetTableVec2(info, "Min", math::Vec2(0.0f, 0.0f));
    m_SceneMax = sh::GetTableVec2(info, "Max", math::Vec2(1.0f, 1.0f));
    if (info.IsTable()) {
        origWidth = sh::GetTableInt(info, "OrigWidth", 0);
        origHeight = sh::GetTableInt(info, "OrigHeight", 0);
    }
    m_Scene.SetReadTileLayout(true);
    m_Scene.Load(bg, true);
    m_Scroll->SetBounds(m_SceneMin, m_SceneMax);

    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const bool rescale = origWidth > 0 && origHeight > 0;
    const script::LuaRef waypoints = sh::GetGlobalTable(state.get(), "Waypoints");
    const int32_t count = waypoints.IsTable() ? sh::GetLength(waypoints) : 0;
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef entry = sh::GetTableElement(waypoints, i);
        math::Vec2 position = sh::GetTableVec2(entry, "Pos", math::Vec2(0.0f, 0.0f));
        const int32_t id = sh::GetTableInt(entry, "ID", 0);
        std::string type = sh::GetTableString(entry, "Type", kLevelType);
        if (type.empty()) type = kLevelType;
        if (rescale) {
            position.x *= static_cast<float>(origWidth) * screen.invWidth;
            position.y *= static_cast<float>(origHeight) * screen.invHeight;
        }
        if (type != kLevelType) continue;
        auto node = std::make_unique<WVHMapWaypointLevel>(this);
        node->SetPos(position);
        node->SetID(id);
        m_Waypoints.Add(std::move(node));
    }
    return true;
}

bool WVHMap::Save(const std::string& path) {
    script::WriteLua writer;
    if (!writer.Open(path)) return false;
    writer.BeginTable("BG");
    m_Scene.SaveToWriter(writer);
    writer.EndTable(false);
    writer.BeginTable("Waypoints");
    for (const WVHMapWaypoint* node : m_Waypoints) {
        writer.BeginTable(nullptr);
        writer.WriteVec2("Pos", node->GetPos());
        writer.WriteInt("ID", node->GetID());
        writer.WriteString("Type", node->GetType());
        writer.EndTable(true);
    }
    writer.EndTable(false);
    return writer.Close();
}

}  // namespace wvh
