/*
 * Keeps settled node and force states by name and puts them back onto bodies that are loaded
 * later. Load fills the entries from a Lua table and Store takes them from a simulated body; both
 * make the same records, which Apply reads. An entry has separate slots for the fixed and the
 * unfixed mode, and a body touches only those of its present mode. Force states carry no name of
 * their own: they are paired with the body's forces by list position.
 */
#include "engine/anim/vfx/softbody/sfx_softbody_cache.h"

#include <cmath>

#include "engine/anim/vfx/softbody/sfx_softbody.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"

namespace vfx {

namespace SH = script::ScriptHelper;

namespace {

// Lua arrays count from 1, and the first nil ends the scan. A node without "x" or "y" gets -1 and
// is skipped while the scan goes on; missing vectors become zero.
std::vector<SFXSoftbodyCache::NodeState> ReadNodeStates(const script::LuaRef& array) {
    std::vector<SFXSoftbodyCache::NodeState> states;
    if (!array.IsTable()) return states;
    const math::Vec2 zero(0.0f, 0.0f);
    for (int32_t i = 1;; ++i) {
        const script::LuaRef table = SH::GetTableElement(array, i);
        if (table.IsNil()) break;
        SFXSoftbodyCache::NodeState state;
        state.column = SH::GetTableInt(table, "x", -1);
        state.row = SH::GetTableInt(table, "y", -1);
        if (state.column < 0 || state.row < 0) continue;
        state.lastPosition = SH::GetTableVec2(table, "LastPos", zero);
        state.position = SH::GetTableVec2(table, "Pos", zero);
        state.speed = SH::GetTableVec2(table, "Speed", zero);
        states.push_back(state);
    }
    return states;
}

// Each element up to the first nil adds one set, even for an empty text, so a state keeps the
// index of its force.
SFXSoftbodyCache::ForceStates ReadForceStates(const script::LuaRef& array) {
    SFXSoftbodyCache::ForceStates states;
    if (!array.IsTable()) return states;
    for (int32_t i = 1;; ++i) {
        const script::LuaRef text = SH::GetTableElement(array, i);
        if (text.IsNil()) break;
        states.push_back(std::make_unique<num::ParamSet>(SH::ToString(text, "")));
    }
    return states;
}

// The entry's states for the body's mode.
template <typename Info>
auto& NodesFor(Info& info, bool fixedMode) {
    return fixedMode ? info.fixedNodes : info.unfixedNodes;
}
template <typename Info>
auto& ForcesFor(Info& info, bool fixedMode) {
    return fixedMode ? info.fixedForces : info.unfixedForces;
}

}  // namespace

SFXSoftbodyCache& SFXSoftbodyCache::Instance() {
    // Allocated once and never deleted, so no destructor runs at exit and late callers still find
    // a live cache.
    static SFXSoftbodyCache& cache = *new SFXSoftbodyCache();
    return cache;
}

bool SFXSoftbodyCache::Load(const std::string& file) {
    // Clearing comes first, so a load that fails below leaves an empty cache, not the old entries.
    Clear();
    script::StatePtr state(SH::CreateState(false));
    if (!state || !SH::DoFile(state.get(), file)) {
        LOG_ERROR << "Unable to load script " << file << "!";
        return false;
    }
    // The table references are declared after the state, so they are destroyed before it closes.
    const script::LuaRef cache = SH::GetGlobalTable(state.get(), "SoftbodyCache");
    const int32_t width = SH::GetTableInt(cache, "Width", 0);
    const int32_t height = SH::GetTableInt(cache, "Height", 0);
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    if (width == 0 || height == 0 || width != static_cast<int32_t>(std::lround(screen.width)) ||
        height != static_cast<int32_t>(std::lround(screen.height))) {
        LOG_FATAL << "Failed to load " << file
                  << " cache for this platform (screen resolution mismatch), please run sbdtool.exe /w=### /h=### to "
                     "recreate";
        return false;
    }
    const script::LuaRef entries = SH::GetSubTable(cache, "Entries");
    for (int32_t i = 1;; ++i) {
        const script::LuaRef table = SH::GetTableElement(entries, i);
        if (table.IsNil()) break;
        auto info = std::make_unique<SbdCacheInfo>();
        info->name = SH::GetTableString(table, "Name", "");
        if (info->name.empty()) continue;
        info->fixedNodes = ReadNodeStates(SH::GetSubTable(table, "FixedData"));
        info->unfixedNodes = ReadNodeStates(SH::GetSubTable(table, "UnfixedData"));
        if (info->fixedNodes.empty() && info->unfixedNodes.empty()) continue;
        info->fixedForces = ReadForceStates(SH::GetSubTable(table, "FixedForces"));
        info->unfixedForces = ReadForceStates(SH::GetSubTable(table, "UnfixedForces"));
        const std::string name = info->name;
        // Ownership passes to the set only when Add succeeds; otherwise the unique_ptr deletes the
        // entry.
        if (m_entries.Add(name, info.get())) info.release();  // a repeated name keeps the first
    }
    return true;
}

bool SFXSoftbodyCache::Apply(const std::string& name, SFXSoftbody& body) const {
    const SbdCacheInfo* info = m_entries.Find(name);
    if (!info) return false;
    const std::vector<NodeState>& nodes = NodesFor(*info, body.IsFixedMode());
    if (nodes.empty()) return false;
    for (const NodeState& state : nodes) {
        SFXSoftbodyNode* node = body.GetNode(state.column, state.row);
        if (!node || node->pinned) continue;
        // Only the displacement is reused, so the body may be built elsewhere: a node stored with
        // LastPos 0.10 and Pos 0.13 lands at 0.23 when its home is now 0.20.
        node->position = node->home + (state.position - state.lastPosition);
        node->velocity = state.speed;
    }
    const ForceStates& forces = ForcesFor(*info, body.IsFixedMode());
    // Pairing by index means nothing when the counts differ, so the forces then keep their own
    // state and only the nodes are restored.
    if (forces.size() == body.GetForces().size()) {
        for (size_t i = 0; i < forces.size(); ++i) body.GetForces()[i]->LoadState(*forces[i]);
    }
    return true;
}

void SFXSoftbodyCache::Store(const std::string& name, const SFXSoftbody& body) {
    if (!body.IsLoaded()) return;
    SbdCacheInfo* info = m_entries.Find(name);
    if (!info) {
        auto made = std::make_unique<SbdCacheInfo>();
        made->name = name;
        info = made.get();
        m_entries.Add(name, made.release());
    }
    std::vector<NodeState>& nodes = NodesFor(*info, body.IsFixedMode());
    // The first state stored for a mode stays; later calls leave it untouched.
    if (!nodes.empty()) return;
    for (const auto& node : body.GetNodes()) {
        if (node->pinned) continue;
        nodes.push_back(NodeState{node->column, node->row, node->home, node->position, node->velocity});
    }
    ForceStates& forces = ForcesFor(*info, body.IsFixedMode());
    forces.clear();  // a body without free nodes stores nothing, and must not pile these up
    for (const auto& force : body.GetForces()) {
        // A force with nothing to save still adds its empty set, which keeps the indices in step
        // for Apply.
        auto state = std::make_unique<num::ParamSet>();
        force->SaveState(*state);
        forces.push_back(std::move(state));
    }
}

}  // namespace vfx
