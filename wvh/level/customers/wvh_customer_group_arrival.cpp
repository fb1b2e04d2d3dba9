// Setting a customer group up: its records, its members walking in to a reserved table group
// (or one take-out customer joining a queue), its order and patience; handing action sets to
// the members; the table reservation; and drawing the seated party together with its table.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/math/random.h"
#include "engine/graphics/graphics.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/upgrades/wvh_upgrade_system.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/interfaces/wvh_wp_base.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

constexpr const char* kSeatingLabel = "wvh::WVHCustomerGroup::InitSeating";
constexpr const char* kTakeoutLabel = "wvh::WVHCustomerGroup::InitTakeout";
constexpr const char* kActionsLabel = "wvh::WVHCustomerGroup::SetCustomerActions";
// Every channel of the colour write mask, and the alpha channel alone.
constexpr uint32_t kWriteAllChannels = 0xF;
constexpr uint32_t kWriteAlphaOnly = 8;

// A member's customer state until its actions set one.
const names::HashedName& NewMemberState() {
    static const names::HashedName kNew("new");
    return kNew;
}

// A sitting animation played by name, or any animation in the posture a seat gave.
bool IsSitting(const WVHActor* actor) {
    return actor && (actor->GetCurrentAnimation().name.find("sitting") != std::string::npos ||
                     actor->GetAnimationSuffix().find("sitting") != std::string::npos);
}

bool IsTakeoutTable(WVHProp* prop) {
    WVHPropLogic* logic = prop ? prop->GetLogic() : nullptr;
    return logic && logic->IsTakeout();
}

// An actor of a kind drawn with the C library's rand; null when none could be made (a made
// object that is not an actor is destroyed).
std::unique_ptr<WVHActor> MakeCustomer(WVHLevel* level, const std::vector<const WVHActorInfo*>& kinds) {
    if (kinds.empty()) return nullptr;
    const WVHActorInfo* kind = kinds[static_cast<size_t>(std::rand()) % kinds.size()];
    std::unique_ptr<WVHObj> object = WVHObj::CreateFromName("actor", level, kind->name.name);
    if (!object || !object->IsActor()) return nullptr;
    return std::unique_ptr<WVHActor>(static_cast<WVHActor*>(object.release()));
}

// The CustomerLogic entry of a weighted pick from the list, drawn from the level's controller
// (the C library's rand without one); null when the list is empty or the picked name has no
// entry. name is the picked name, empty without a pick.
const WVHCustomerLogicInfo* PickLogic(const WVHLevel* level, const names::IndexedNameList& list, std::string& name) {
    const WVHController* controller = WVHController::Of(level);
    const names::IndexedName* picked = controller
                                    ? list.PickWeighted([controller] { return controller->GetRandomSource().Next(); })
                                    : list.PickWeighted();
    name = picked ? picked->name.name : std::string();
    return picked ? WVHCustomerLogicData::Instance().FindByHash(picked->name.hash) : nullptr;
}

// The Actors entries of the names that have one, in order.
std::vector<const WVHActorInfo*> FindActorKinds(const names::HashedNameList& names) {
    std::vector<const WVHActorInfo*> kinds;
    for (const names::HashedName& name : names) {
        if (const WVHActorInfo* kind = WVHActorData::Instance().FindByHash(name.hash)) kinds.push_back(kind);
    }
    return kinds;
}

// Takes back what an arrival made: the members go (marked for the level's removal) and the
// table comes free, so that nothing walks in for a group that will not exist. False.
bool Abandon(std::vector<WVHCustomerGroupBase::Member>& members, WVHTableGroup*& table) {
    for (const WVHCustomerGroupBase::Member& member : members) {
        if (member.actor) member.actor->RequestRemove();
    }
    members.clear();
    if (table) table->m_Taken = false;
    table = nullptr;
    return false;
}

}  // namespace

// ---- Set-up ----------------------------------------------------------------------------------

bool WVHCustomerGroup::Init(const std::string& typeName, const names::HashedName& serviceProp) {
    WVHController* controller = WVHController::Of(m_Level);
    if (!controller) return false;
    m_ServicePropName = serviceProp;
    for (const Member& member : m_Members) {
        if (member.actor) member.actor->RequestRemove();
    }
    m_Members.clear();

    const WVHCustomerGroupInfo* info = WVHCustomerGroupData::Instance().FindByName(typeName);
    if (!info) {
        LOG_BADDATA << "Invalid customer group " << typeName;
        return false;
    }
    m_Info = *info;
    // An empty Logic list picks nothing: reported as a logic of an empty name.
    std::string logicName;
    m_Logic = PickLogic(m_Level, m_Info.logic, logicName);
    if (!m_Logic) {
        LOG_BADDATA << "Invalid customer logic " << logicName << " in group " << typeName;
        return false;
    }
    m_TypeName = typeName;
    const std::vector<const WVHActorInfo*> kinds = FindActorKinds(m_Info.actors);
    if (kinds.empty()) {
        LOG_BADDATA << "No valid actors found in set: " << m_Info.actors.Join() << " in Customer Group " << typeName;
        return false;
    }
    std::vector<WVHProp*> props;
    m_Level->FindPropsByName(m_ServicePropName, props, true);
    if (props.empty()) {
        LOG_BADDATA << "No valid ServiceProps for customer group " << typeName;
        return false;
    }
    m_Takeout = IsTakeoutTable(props.front());

    if (!(m_Takeout ? InitTakeout(kinds) : InitSeating(kinds))) return Abandon(m_Members, m_Table);
    if (!m_Table) {
        props.clear();
        m_Level->FindPropsByName(m_ServicePropName, props, true);
        if (props.empty()) return Abandon(m_Members, m_Table);
    }
    WVHUpgradeSystem& upgrades = WVHUpgradeSystem::Instance();
    upgrades.ApplyLocalCustomerEffects(this, m_Table ? m_Table->m_Table : props.front());
    upgrades.ApplyToCustomerGroup(this);
    GetPatienceScale(m_Level->GetDifficulty());

    controller->GetOrder(m_Info.name, m_ServicePropName, static_cast<int32_t>(m_Members.size()), m_Order, m_Provided);
    if (m_Order.empty()) {
        LOG_BADDATA << "No valid orders for customer " << typeName << " with prop " << m_ServicePropName.name;
        return Abandon(m_Members, m_Table);
    }

    m_Patience.Start(m_Info.waitCycle);
    m_Patience.m_remaining = m_Info.waitCycle * controller->GetStartPatienceFactor();
    m_LastHearts = GetHearts();
    m_OrderValue = 0;
    m_PreferredCount = 0;
    m_WorkTime = m_Info.workCycle;
    controller->OnGroupStarted();
    return true;
}

bool WVHCustomerGroup::InitSeating(const std::vector<const WVHActorInfo*>& kinds) {
    WVHController* controller = WVHController::Of(m_Level);
    if (!controller || !m_Logic) return false;
    int32_t size = math::Random::Instance().RangeInt(m_Info.minSize, m_Info.maxSize);
    WVHTableGroup* table = controller->ReserveTable(m_Info.minSize, m_Info.maxSize, m_ServicePropName);
    if (!table) {
        m_LackedRoom = true;
        return false;
    }
    size = std::clamp(size, 1, std::max(1, static_cast<int32_t>(table->m_Seats.size())));
    table->m_Taken = true;
    m_Table = table;

    int32_t column = 0;
    int32_t row = 0;
    m_Level->GetRandomSpawnTile(column, row);
    for (int32_t i = 0; i < size; ++i) {
        std::unique_ptr<WVHActor> made = MakeCustomer(m_Level, kinds);
        if (!made) continue;
        WVHActor* actor = made.get();
        actor->SetTilePosition(column, row);
        // The party walks in one after another.
        if (i > 0) actor->SetStartDelay(static_cast<float>(i) * kArrivalDelay);

        // The free seat furthest down the screen; the first seat when none lies below row 0.
        WVHProp* seat = nullptr;
        for (WVHProp* candidate : table->m_Seats) {
            const bool held = std::any_of(m_Members.begin(), m_Members.end(),
                                          [candidate](const Member& member) { return member.seat == candidate; });
            if (held || !candidate || candidate->GetTileY() <= 0) continue;
            if (!seat || candidate->GetTileY() > seat->GetTileY()) seat = candidate;
        }
        if (!seat && !table->m_Seats.empty()) seat = table->m_Seats.front();

        actor->AddActions(m_Logic->onStart, seat, kSeatingLabel);
        actor->AddActions(m_Logic->onArrive, table->m_Table, kSeatingLabel);
        m_Level->AddObject(std::move(made));
        m_Members.push_back(Member{actor, NewMemberState(), seat});
    }
    return !m_Members.empty();
}

bool WVHCustomerGroup::InitTakeout(const std::vector<const WVHActorInfo*>& kinds) {
    if (!m_Logic) return false;
    int32_t column = 0;
    int32_t row = 0;
    m_Level->GetRandomSpawnTile(column, row);
    std::unique_ptr<WVHActor> made = MakeCustomer(m_Level, kinds);
    if (!made) return false;
    WVHActor* actor = made.get();
    actor->SetTilePosition(column, row);

    // The level takes no take-out customer while every queue is full.
    static const names::HashedName kQueueSpot("QUEUE_SPOT");
    const WVHWPBase* spot = m_Level->FindQueueSpot(kQueueSpot, false);
    const WVHStagesInfo* stage = m_Level->GetStage();
    // No spot with room while the level has queue spots: they are all full.
    if (!spot || !stage || spot->GetQueueLength() >= stage->maxQueue) {
        m_LackedRoom = stage && (spot || !m_Level->GetWaypoints(kQueueSpot).empty());
        return false;
    }

    actor->AddActions(m_Logic->onStartTakeout, nullptr, kTakeoutLabel);
    m_Level->AddObject(std::move(made));
    m_Members.push_back(Member{actor, NewMemberState(), nullptr});
    return true;
}

// ---- Action sets and the reservation ----------------------------------------------------------

void WVHCustomerGroup::SetCustomerActions(const std::string& actions) {
    WVHProp* table = m_Table ? m_Table->m_Table : nullptr;
    for (const Member& member : m_Members) {
        if (!member.actor) continue;
        member.actor->ClearActions();
        member.actor->AddActions(actions, table, kActionsLabel);
    }
}

void WVHCustomerGroup::SetTableReservation(WVHTableGroup* table, bool assignSeats) {
    if (m_Table) m_Table->m_Taken = false;
    m_Table = table;
    if (!assignSeats || !table) return;
    table->m_Taken = true;
    // A reservation with fewer seats than members seats the first members only.
    for (size_t i = 0; i < m_Members.size(); ++i)
        m_Members[i].seat = i < table->m_Seats.size() ? table->m_Seats[i] : nullptr;
}

bool WVHCustomerGroup::UsesProp(const WVHProp* prop) const {
    if (!m_Table || !prop) return false;
    if (m_Table->m_Table == prop) return true;
    return std::find(m_Table->m_Seats.begin(), m_Table->m_Seats.end(), prop) != m_Table->m_Seats.end();
}

// ---- Seated drawing ---------------------------------------------------------------------------

// The party at its table is drawn as a whole by its last seated member to be drawn: the table,
// then each seated member clipped to its mask shapes with the stencil, so that the table shows
// through where the figure sits behind it, then the table's layered effects over everything.
void WVHCustomerGroup::RenderSeated(WVHActor* actor, const math::Vec2& camera, float zoom) {
    if (!m_Table || m_Table->m_Seats.empty()) return;
    WVHProp* table = m_Table->m_Table;
    if (!table || !table->IsHidden() || IsTakeoutTable(table) || !IsSitting(actor)) return;
    for (const Member& member : m_Members) {
        if (IsSitting(member.actor) && !member.actor->WasDrawnThisFrame()) return;
    }
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!renderer) return;

    table->Render(camera, zoom);
    std::vector<WVHActor*> sorted;
    for (const Member& member : m_Members) {
        if (member.actor) sorted.push_back(member.actor);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const WVHActor* a, const WVHActor* b) { return WVHLevel::CompareRenderDepth(a, b); });
    for (WVHActor* seated : sorted) {
        if (!IsSitting(seated)) continue;
        renderer->SetStencil(graphics::kStencilAlways, 1, 255, graphics::kStencilKeep, graphics::kStencilReplace, graphics::kStencilKeep);
        renderer->Clear(0, 1.0f, 0, false, false, true);
        renderer->SetRenderState(graphics::kRenderStateColourWriteMask, kWriteAlphaOnly);
        seated->RenderMasks(camera, zoom);
        renderer->SetStencil(graphics::kStencilEqual, 1, 0, graphics::kStencilKeep, graphics::kStencilReplace, graphics::kStencilKeep);
        renderer->SetRenderState(graphics::kRenderStateColourWriteMask, kWriteAllChannels);
        seated->SetGroupDrawsOverlay(true);
        seated->Render(camera, zoom);
        seated->SetGroupDrawsOverlay(false);
        renderer->DisableStencil();
    }
    table->RenderLayerEffects(camera, zoom, 0);

    // A member still standing on one of the seats' tiles (sitting down or getting up) is drawn
    // once more over the table, its figure held still for that draw.
    for (const Member& member : m_Members) {
        if (!member.actor || IsSitting(member.actor)) continue;
        const bool onSeat =
            std::any_of(m_Table->m_Seats.begin(), m_Table->m_Seats.end(), [&member](const WVHProp* seat) {
                return seat && seat->GetTileX() == member.actor->GetTileX() &&
                       seat->GetTileY() == member.actor->GetTileY();
            });
        if (onSeat) {
            member.actor->SetGroupDrawsOverlay(true);
            member.actor->GetFigure().SetSpeed(0.0f);
            member.actor->Render(camera, zoom);
            member.actor->GetFigure().SetSpeed(1.0f);
            member.actor->SetGroupDrawsOverlay(false);
        }
        break;
    }
}

}  // namespace wvh
