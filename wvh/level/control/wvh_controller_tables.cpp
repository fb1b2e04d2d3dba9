// The table registry: table groups by name, each a table and the seats around it, reserved by
// customer groups and searched for the nearest free take-out table.
#include <algorithm>
#include <memory>

#include "wvh/level/control/wvh_controller.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

// Tables nearer than 10 level units (squared distance below 100) are found.
constexpr float kNearestTableRange = 100.0f;

// The record of the group name, appended when there is none yet.
WVHTableGroup* FindOrAdd(std::vector<std::unique_ptr<WVHTableGroup>>& tables, const std::string& group) {
    const names::HashedName name(group);
    for (const auto& table : tables)
        if (table->m_GroupName.hash == name.hash) return table.get();
    tables.push_back(std::make_unique<WVHTableGroup>());
    tables.back()->m_GroupName = name;
    return tables.back().get();
}

// Free, with a table, and its table or first seat was first made as the kind.
bool MatchesKind(const WVHTableGroup& table, const names::HashedName& kind) {
    if (table.m_Taken || !table.m_Table) return false;
    if (table.m_Table->GetRememberedName().hash == kind.hash) return true;
    return !table.m_Seats.empty() && table.m_Seats.front()->GetRememberedName().hash == kind.hash;
}

float SquaredDistance(const math::Vec2& a, const math::Vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

WVHTableGroup* WVHController::RegisterTable(const std::string& group, WVHProp* prop) {
    WVHTableGroup* table = FindOrAdd(m_TableGroups, group);
    table->m_Table = prop;
    return table;
}

WVHTableGroup* WVHController::RegisterSeat(const std::string& group, WVHProp* prop) {
    WVHTableGroup* table = FindOrAdd(m_TableGroups, group);
    // A missing seat would count towards the party's size and be asked for its kind.
    if (prop && std::find(table->m_Seats.begin(), table->m_Seats.end(), prop) == table->m_Seats.end())
        table->m_Seats.push_back(prop);
    return table;
}

WVHTableGroup* WVHController::ReserveTable(int32_t minSize, int32_t maxSize, const names::HashedName& kind) {
    std::vector<WVHTableGroup*> candidates;
    // Groups of the party's size first, then any big enough.
    for (const auto& table : m_TableGroups) {
        const auto seats = static_cast<int32_t>(table->m_Seats.size());
        if (MatchesKind(*table, kind) && seats >= minSize && seats <= maxSize) candidates.push_back(table.get());
    }
    for (const auto& table : m_TableGroups) {
        const auto seats = static_cast<int32_t>(table->m_Seats.size());
        if (MatchesKind(*table, kind) && seats >= minSize &&
            std::find(candidates.begin(), candidates.end(), table.get()) == candidates.end())
            candidates.push_back(table.get());
    }
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<size_t>(m_Random->Next()) % candidates.size()];
}

void WVHController::ReleaseTable(WVHTableGroup* table) {
    if (table) table->m_Taken = false;
}

WVHTableGroup* WVHController::FindNearestFreeTable(WVHActor* actor) {
    if (!actor) return nullptr;
    float best = kNearestTableRange;
    WVHTableGroup* result = nullptr;
    for (const auto& table : m_TableGroups) {
        if (table->m_Taken || !table->m_Table) continue;
        WVHPropLogic* logic = table->m_Table->GetLogic();
        if (logic && !logic->IsTakeout()) continue;
        const float d = SquaredDistance(table->m_Table->GetPosition(), actor->GetPosition());
        if (d < best) {
            best = d;
            result = table.get();
        }
    }
    return result;
}

}  // namespace wvh
