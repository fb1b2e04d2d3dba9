// The level's look-ups (objects, tiles, waypoints), its conditions and variable tests, the
// level flags, the day's result and the sync points. The look-ups only read the level's
// lists; FindActor alone may add the actor it was asked to make.
#include "wvh/level/wvh_level.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_point.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/tiles/wvh_tile.h"
#include "wvh/level/tiles/wvh_wp.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

// Room the collecting look-ups reserve before they append.
constexpr size_t kSlotRoom = 2;
constexpr size_t kTileRoom = 3;
constexpr size_t kListRoom = 10;

// A queue spot is never chosen with this many actors waiting.
constexpr int32_t kQueueLimit = 100;

template <typename T>
void Reserve(std::vector<T*>& out, size_t room) {
    out.reserve(out.size() + room);
}

// The object as a prop when its kind says it is one, else none.
WVHProp* QueryAsProp(WVHObj* object) { return object->IsProp() ? dynamic_cast<WVHProp*>(object) : nullptr; }
WVHActor* AsActor(WVHObj* object) { return object->IsActor() ? dynamic_cast<WVHActor*>(object) : nullptr; }

// The waypoint's Type, hashed; a waypoint of another class than the level's own answers the
// name of the list kind it carries.
int32_t WaypointTypeHash(const WVHWPBase* waypoint) {
    if (const auto* own = dynamic_cast<const WVHWP*>(waypoint)) return names::HashedNameKey(own->GetType());
    return names::HashedNameKey(WVHLevel::GetWaypointKindName(waypoint->GetKind()));
}

// The list kind a kind name selects: the three named ones, else basic.
int32_t WaypointListOf(const names::HashedName& kind) {
    if (kind.hash == names::HashedNameKey("QUEUE_SPOT")) return WVHWPBase::kQueueSpot;
    if (kind.hash == names::HashedNameKey("EXITS")) return WVHWPBase::kExits;
    if (kind.hash == names::HashedNameKey("CUTSCENE")) return WVHWPBase::kCutscene;
    return WVHWPBase::kBasic;
}


}  // namespace

// ---- Objects ----------------------------------------------------------------------------------

WVHActor* WVHLevel::FindActor(const names::HashedName& name, bool create) {
    for (WVHObj* object : m_Objects) {
        WVHActor* actor = AsActor(object);
        if (actor && !actor->IsRemoveRequested() && names::HashedNameKey(actor->GetDataName()) == name.hash) return actor;
    }
    if (!create) return nullptr;
    std::unique_ptr<WVHObj> made = WVHObj::CreateFromName("ACTOR", this, name.name);
    WVHActor* actor = made ? AsActor(made.get()) : nullptr;
    if (!actor) return nullptr;
    // Waits among the pending additions while the list is being walked; the level owns it.
    AddObject(std::move(made));
    return actor;
}

WVHActor* WVHLevel::FindActorInGroup(const names::HashedName& group) {
    WVHActor* best = nullptr;
    size_t bestCount = 0;
    for (WVHObj* object : m_Objects) {
        WVHActor* actor = AsActor(object);
        if (!actor || !actor->GetInfo().groups.Contains(group)) continue;
        const size_t count = actor->GetInfo().groups.size();
        if (!best || count < bestCount) {
            best = actor;
            bestCount = count;
        }
    }
    return best;
}

WVHObj* WVHLevel::OnObjectRemoved(WVHObj* object) {
    if (m_HoverObject == object) m_HoverObject = nullptr;
    // A prop taken away while held is let go, not dragged or dropped later.
    if (m_HeldProp == object) m_HeldProp = nullptr;
    return object;
}

WVHObj* WVHLevel::FindObjectByName(const std::string& name) {
    const int32_t hash = names::HashedNameKey(name);
    // From the back: the most recently added object of that name wins.
    for (size_t i = m_Objects.Count(); i > 0; --i) {
        WVHObj* object = m_Objects.At(i - 1);
        if (names::HashedNameKey(object->GetDataName()) == hash) return object;
    }
    return nullptr;
}

void WVHLevel::FindObjectsByName(const std::string& name, std::vector<WVHObj*>& out) {
    Reserve(out, kListRoom);
    for (WVHObj* object : m_Objects)
        if (object->GetDataName() == name) out.push_back(object);
}

void WVHLevel::FindPropsByName(const names::HashedName& name, std::vector<WVHProp*>& out, bool initialKind) {
    Reserve(out, kListRoom);
    for (WVHObj* object : m_Objects) {
        WVHProp* prop = QueryAsProp(object);
        if (!prop || !prop->GetPropInfo()) continue;
        // The first kind is kept when an upgrade replaced the prop's kind.
        if (prop->GetPropInfo()->name.hash == name.hash || (initialKind && prop->GetRememberedName().hash == name.hash))
            out.push_back(prop);
    }
}

void WVHLevel::FindPropsByLogic(const names::HashedName& logic, std::vector<WVHProp*>& out) {
    Reserve(out, kListRoom);
    for (WVHObj* object : m_Objects) {
        WVHProp* prop = QueryAsProp(object);
        if (prop && prop->GetPropInfo() && prop->GetPropInfo()->activeLogic.name.hash == logic.hash)
            out.push_back(prop);
    }
}

void WVHLevel::FindPropsGrantingItem(const names::HashedName& item, std::vector<WVHProp*>& out) {
    Reserve(out, kListRoom);
    for (WVHObj* object : m_Objects) {
        WVHProp* prop = QueryAsProp(object);
        if (prop && prop->GetPropInfo() && prop->GetPropInfo()->grantItem.hash == item.hash) out.push_back(prop);
    }
}

void WVHLevel::FindPropsWithState(const names::HashedName& state, std::vector<WVHProp*>& out) {
    Reserve(out, kListRoom);
    for (WVHObj* object : m_Objects) {
        WVHProp* prop = QueryAsProp(object);
        if (prop && prop->GetPropInfo() && prop->GetPropInfo()->states.Find(state)) out.push_back(prop);
    }
}

void WVHLevel::GetPropsInSlot(int32_t slot, std::vector<WVHProp*>& out) {
    Reserve(out, kSlotRoom);
    for (WVHObj* object : m_Objects) {
        WVHProp* prop = QueryAsProp(object);
        // GetSlot: the prop's own slot when it has one, else its kind's.
        if (prop && prop->GetPropInfo() && prop->GetSlot() == slot) out.push_back(prop);
    }
}

void WVHLevel::FindDecosByName(const names::HashedName& name, std::vector<WVHDeco*>& out) {
    Reserve(out, kListRoom);
    for (WVHObj* object : m_Objects) {
        auto* deco = object->IsDeco() ? dynamic_cast<WVHDeco*>(object) : nullptr;
        if (deco && deco->GetDecoInfo() && deco->GetDecoInfo()->name.hash == name.hash) out.push_back(deco);
    }
}

void WVHLevel::GetCutsceneHiddenProps(std::vector<WVHProp*>& out) {
    Reserve(out, kListRoom);
    for (WVHObj* object : m_Objects) {
        WVHProp* prop = QueryAsProp(object);
        if (prop && prop->GetPropInfo() && prop->GetPropInfo()->hideDuringCutscene) out.push_back(prop);
    }
}

void WVHLevel::GetPropsAtTile(int32_t x, int32_t y, std::vector<WVHProp*>& out) {
    Reserve(out, kTileRoom);
    for (WVHObj* object : m_Objects) {
        WVHProp* prop = QueryAsProp(object);
        if (prop && prop->GetTileX() == x && prop->GetTileY() == y) out.push_back(prop);
    }
}

// ---- Grid and coordinates --------------------------------------------------------------------

WVHTileBase* WVHLevel::GetTile(int32_t x, int32_t y) { return GetLevelTile(x, y); }

WVHTile* WVHLevel::GetLevelTile(int32_t x, int32_t y) {
    if (!m_Tiles || x < 0 || y < 0 || x >= m_Width || y >= m_Height) return nullptr;
    return &m_Tiles[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(m_Width)];
}

math::Vec2 WVHLevel::GetTileOrigin(int32_t x, int32_t y) const {
    return {m_GridOrigin.x + m_TileWidth * static_cast<float>(x),
            m_GridOrigin.y + m_TileHeight * static_cast<float>(y)};
}

// No upper bound: a point past the grid gives a column or row past it, which GetTile refuses.
void WVHLevel::WorldToTile(const math::Vec2& point, int32_t& x, int32_t& y) const {
    x = y = -1;
    // A level without a tile size has no tiles to find.
    if (point.x < m_GridOrigin.x || point.y < m_GridOrigin.y || m_TileWidth <= 0.0f || m_TileHeight <= 0.0f) return;
    x = static_cast<int32_t>((point.x - m_GridOrigin.x) / m_TileWidth);
    y = static_cast<int32_t>((point.y - m_GridOrigin.y) / m_TileHeight);
}

WVHTile* WVHLevel::GetTileUnderMouse() {
    int32_t x = -1;
    int32_t y = -1;
    WorldToTile(ScreenToWorld(GetMousePosition()), x, y);
    return GetLevelTile(x, y);
}

math::Vec2 WVHLevel::ScreenToWorld(const math::Vec2& point) const {
    return {m_CameraPos.x + point.x / m_Zoom, m_CameraPos.y + point.y / m_Zoom};
}

// ---- Waypoints --------------------------------------------------------------------------------

WVHWPList& WVHLevel::GetWaypoints(const names::HashedName& kind) { return m_Waypoints[WaypointListOf(kind)]; }

std::string WVHLevel::GetWaypointKindName(int32_t index) {
    switch (index) {
        case WVHWPBase::kQueueSpot:
            return "queue_spot";
        case WVHWPBase::kExits:
            return "exits";
        case WVHWPBase::kCutscene:
            return "cutscene";
        default:
            return "basic";
    }
}

// The queue spot of the kind with the fewest waiting actors (the earlier one on a tie). With
// emptyOnly it must have none waiting; otherwise fewer than the stage's MaxQueue.
WVHWPBase* WVHLevel::FindQueueSpot(const names::HashedName& kind, bool emptyOnly) {
    const WVHWPList& spots = GetWaypoints(kind);
    if (spots.empty() || !GetController() || !m_Stage) return nullptr;
    const int32_t queueSpot = names::HashedNameKey("queue_spot");
    WVHWPBase* best = nullptr;
    int32_t bestCount = kQueueLimit;
    for (const std::unique_ptr<WVHWPBase>& spot : spots) {
        if (WaypointTypeHash(spot.get()) != queueSpot) continue;
        const int32_t count = spot->GetQueueLength();
        if (count < bestCount) {
            best = spot.get();
            bestCount = count;
        }
    }
    if (emptyOnly) return bestCount == 0 ? best : nullptr;
    return bestCount < m_Stage->maxQueue ? best : nullptr;
}

// A basic spot the stage's Actors entry names is where that actor (the heroine behind her
// counter, the cat) starts and returns: customers come in at the others. A level whose basic
// spots are all taken by actors still lets them in somewhere.
void WVHLevel::GetRandomSpawnTile(int32_t& x, int32_t& y) {
    x = y = 0;
    const WVHWPList& basic = m_Waypoints[WVHWPBase::kBasic];
    if (basic.empty()) return;
    std::vector<const WVHWPBase*> spots;
    for (const auto& waypoint : basic) {
        const bool actorsSpot = m_Stage && std::any_of(m_Stage->actors.begin(), m_Stage->actors.end(),
                                                       [&waypoint](const names::IndexedName& actor) {
                                                           return actor.index == waypoint->GetNumber();
                                                       });
        if (!actorsSpot) spots.push_back(waypoint.get());
    }
    if (spots.empty())
        for (const auto& waypoint : basic) spots.push_back(waypoint.get());
    // The framework's random picks use the C library's generator.
    const WVHWPBase* spawn = spots[static_cast<size_t>(std::rand()) % spots.size()];
    x = spawn->GetTileX();
    y = spawn->GetTileY();
}

// ---- Flags ---------------------------------------------------------------------------------------

void WVHLevel::SetFlag(const names::HashedName& flag, bool on) {
    for (auto held = m_Flags.begin(); held != m_Flags.end(); ++held) {
        if (held->hash != flag.hash) continue;
        if (!on) m_Flags.erase(held);
        return;
    }
    if (on) m_Flags.push_back(flag);
}

bool WVHLevel::HasFlag(const names::HashedName& flag) const { return m_Flags.Contains(flag); }

// Stored as "<stage>.<flag>" = 1 in the current profile's key store. A flag cleared during the
// level keeps the 1 stored earlier.
void WVHLevel::SaveFlags() {
    for (const names::HashedName& flag : m_Flags) SetProfileValue(m_StageName, flag.name, 1);
}

void WVHLevel::RecordDayResult(bool goalReached) {
    if (GetController()) GetController()->AwardLevelReward(goalReached);
    SaveFlags();
    save::SaveProgress(save::GameRMS::Instance(), save::SavePoint::kDayResult);
}

void WVHLevel::LoadFlags() {
    m_Flags.clear();
    const WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile();
    if (!profile) return;
    std::vector<WVHProfile::SectionValue> stored;
    profile->GetSectionValues(m_StageName, stored);
    // The mouse is looked for again every time the stage is played.
    const int32_t mouseFound = names::HashedNameKey("mouse_found");
    for (const WVHProfile::SectionValue& value : stored)
        if (value.value > 0 && value.key.hash != mouseFound) m_Flags.push_back(value.key);
}

// ---- Sync points -------------------------------------------------------------------------------

void WVHLevel::JoinSync(const names::HashedName& name, int32_t expected) {
    for (SyncRecord& record : m_SyncRecords) {
        if (record.name.hash != name.hash) continue;
        ++record.joined;
        return;
    }
    m_SyncRecords.push_back({name, 1, expected});
}

// A record completes only when its arrivals equal the expected count exactly: one joined more
// often than expected never completes.
bool WVHLevel::CheckSync(const names::HashedName& name) {
    for (auto record = m_SyncRecords.begin(); record != m_SyncRecords.end(); ++record) {
        if (record->name.hash != name.hash) continue;
        if (record->joined != record->expected) return false;
        m_SyncRecords.erase(record);
        return true;
    }
    return true;
}

}  // namespace wvh
