// The controller's life cycle, frame step, spawning, level clock and the queries other
// objects make on the active customer groups.
#include "wvh/level/control/wvh_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/core/containers/borrowed.h"
#include "engine/core/containers/unique_cast.h"
#include "engine/core/log/logger.h"
#include "engine/core/script/script_constants.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/data/wvh_item_balancer.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/developer/wvh_debug_flags.h"
#include "wvh/objects/wvh_obj.h"

namespace wvh {

namespace {

// The clock's day: 9:00 at the start of the stage's time, twelve hours later at its end.
constexpr float kOpeningHour = 9.0f;
constexpr float kOpeningHours = 12.0f;
// Unlock effects appear this far (level units) right of and below the object's position.
constexpr float kUnlockEffectOffset = 0.02f;
// Refillable props hold this many items on easy, one fewer per step of difficulty.
constexpr int32_t kEasyRefillStock = 6;
constexpr float kHardPatienceFactor = 0.8f;

// The spawn interval's factor for a difficulty (0 easy, 1 normal, 2 hard); 1 for any other.
// The constants are read on the first call of the process and kept.
float SpawnIntervalScale(int32_t difficulty) {
    static const float scales[3] = {
        script::ScriptConstants::Get("DIFFICULTY_EASY_SCALE_SPAWNINTERVAL", 0.8f),
        script::ScriptConstants::Get("DIFFICULTY_NORMAL_SCALE_SPAWNINTERVAL", 1.0f),
        script::ScriptConstants::Get("DIFFICULTY_HARD_SCALE_SPAWNINTERVAL", 1.2f),
    };
    return difficulty >= 0 && difficulty < 3 ? scales[difficulty] : 1.0f;
}

}  // namespace

// ---- Life cycle --------------------------------------------------------------------------------

WVHController::WVHController(WVHLevel* level)
    : m_Level(level), m_ItemBalancer(WVHConfig::Instance().CreateItemBalancer()),
      m_Random(std::make_unique<WVHLibraryRandom>()) {
    m_LevelClock.Start(10.0f);
    m_SpawnTimer.Start(5.0f);
}

// The groups go before the table records: a group may still hold its reservation.
WVHController::~WVHController() {
    DeleteAllGroups(false);
    m_TableGroups.clear();
}

WVHController* WVHController::Of(const WVHLevelBase* level) {
    return level ? dynamic_cast<WVHController*>(level->GetController()) : nullptr;
}

void WVHController::SetRandomSource(std::unique_ptr<WVHRandomSource> source) {
    m_Random = source ? std::move(source) : std::make_unique<WVHLibraryRandom>();
}

std::vector<WVHCustomerGroup*> WVHController::GetGroups() const { return Borrowed(m_Groups); }

std::vector<WVHTableGroup*> WVHController::GetTableGroups() const { return Borrowed(m_TableGroups); }

void WVHController::StartLevel() {
    if (m_ItemBalancer) m_ItemBalancer->Clear();
    // The groups' members go first (they may hold a reservation), then the table records;
    // the props register their tables again when their logics start for the stage.
    DeleteAllGroups(true);
    m_TableGroups.clear();
    if (const WVHStagesInfo* stage = m_Level ? m_Level->GetStage() : nullptr) {
        m_InventoryCapacity = stage->maxItems;
        m_LevelClock.Start(stage->time);
    }
    m_GroupsStarted = 0;
    m_OrdersInARow = 0;
    m_GroupsServed = 0;
    m_SpawnTimer.Start(GetSpawnInterval());
    m_SpawningStopped = false;
    m_SpawnTimer.m_remaining = kFirstSpawnDelay;
    m_AutoformCandidates.clear();
    m_PendingAutoformSlot = -1;
    m_PendingAutoform.clear();
    m_CoinNumber = 0;
    m_LastCoinTime = 0.0f;
}

void WVHController::EndLevel(bool failAll) {
    if (failAll)
        for (const auto& group : m_Groups) group->SetAllMembersState(customer_state::FAILURE());
    m_LevelClock.m_remaining = -1.0f;
}

WVHCustomerGroup* WVHController::AdoptGroup(std::unique_ptr<WVHCustomerGroup> group) {
    if (!group) return nullptr;
    m_Groups.push_back(std::move(group));
    return m_Groups.back().get();
}

void WVHController::DeleteGroup(std::unique_ptr<WVHCustomerGroup> group) {
    // A paying group's coins may still be on their way; they no longer know the group.
    std::erase(m_PayingGroups, group.get());
}

void WVHController::DeleteAllGroups(bool releaseMembers) {
    std::vector<std::unique_ptr<WVHCustomerGroup>> groups;
    groups.swap(m_Groups);
    for (auto& group : groups) {
        if (releaseMembers) group->ReleaseMembers();
        DeleteGroup(std::move(group));
    }
}

// ---- Frame -------------------------------------------------------------------------------------

void WVHController::Tick(float dt) {
    if (m_Level && m_Level->IsCutscenePlaying()) return;
    TickGroups(dt);
    m_LevelClock.Advance(dt);
    if (m_ItemBalancer) m_ItemBalancer->Tick(dt);
    m_SpawnTimer.Advance(dt);
    if (m_SpawnTimer.IsDone() && !m_SpawningStopped) {
        TrySpawn();
        m_SpawnTimer.Start(GetSpawnInterval());
    }
    ServeCoinQueue();
    UpdateCoinFlights(dt);
}

// Newest first; a group left without members goes at once and the later ones close up.
void WVHController::TickGroups(float dt) {
    for (size_t i = m_Groups.size(); i-- > 0;) {
        WVHCustomerGroup* group = m_Groups[i].get();
        group->Tick(dt);
        if (!group->GetMembers().empty()) continue;
        // The group's tick may have changed the list; find it again rather than trust i.
        const auto at = std::find_if(m_Groups.begin(), m_Groups.end(),
                                     [group](const auto& active) { return active.get() == group; });
        if (at != m_Groups.end()) {
            std::unique_ptr<WVHCustomerGroup> done = std::move(*at);
            m_Groups.erase(at);
            DeleteGroup(std::move(done));
        }
        i = std::min(i, m_Groups.size());
    }
}

void WVHController::TrySpawn() {
    if (WVHCustomerGroupData::Instance().GetCount() < 1) return;
    m_SpawnLackedRoom = false;
    for (int32_t attempt = 0; attempt < kSpawnTries; ++attempt)
        if (CreateCustomerGroup()) return;
    // A full shop is no fault of the data: the next group comes with the next interval.
    if (m_SpawnLackedRoom) return;
    LOG_ERROR << "Failed to create customer group for the level. Please validate the data.";
}

void WVHController::Render(const math::Vec2& camera, float zoom) {
    for (const auto& group : m_Groups) group->RenderBubble(camera, zoom);
}

// The balancer's debug hook draws nothing; the groups draw their debug lines on request.
void WVHController::RenderDebug(const math::Vec2& camera, float zoom) {
    if (!IsDebugSwitchOn(DRAW_CUSTOMER_DEBUG)) return;
    for (const auto& group : m_Groups) group->RenderDebug(camera, zoom);
}

// ---- Spawning ----------------------------------------------------------------------------------

WVHCustomerGroup* WVHController::CreateCustomerGroup() {
    const WVHCustomerGroupData& customers = WVHCustomerGroupData::Instance();
    if (customers.GetCount() < 1) return nullptr;
    std::unique_ptr<WVHCustomerGroup> group =
        UniqueCast<WVHCustomerGroup>(std::unique_ptr<WVHCustomerGroupBase>(WVHConfig::Instance().CreateCustomerGroup(m_Level)));
    if (!group) return nullptr;
    const WVHStagesInfo* stage = m_Level ? m_Level->GetStage() : nullptr;
    const std::string levelName = m_Level ? m_Level->GetStageName() : std::string();
    const auto draw = [this] { return m_Random->Next(); };
    const names::IndexedName* picked = stage ? stage->customers.PickWeighted(draw) : nullptr;
    const WVHCustomerGroupInfo* type = picked ? customers.FindByHash(picked->name.hash) : nullptr;
    if (!type) {
        LOG_BADDATA << "No valid customer groups for level " << levelName;
        return nullptr;
    }
    // The service props of the type that this stage has.
    names::IndexedNameList serviceProps = type->serviceProps;
    std::erase_if(serviceProps, [&](const names::IndexedName& entry) { return !stage->serviceProps.Contains(entry.name); });
    const names::IndexedName* serviceProp = serviceProps.PickWeighted(draw);
    if (!serviceProp) {
        LOG_BADDATA << "No valid service props for level " << levelName << " group " << type->NameText();
        return nullptr;
    }
    if (!group->Init(type->NameText(), serviceProp->name)) {
        m_SpawnLackedRoom = m_SpawnLackedRoom || group->LackedRoom();
        return nullptr;
    }
    return AdoptGroup(std::move(group));
}

float WVHController::GetSpawnInterval() {
    const WVHStagesInfo* stage = m_Level ? m_Level->GetStage() : nullptr;
    const float interval = static_cast<float>(stage ? stage->spawnInterval : WVHStagesInfo().spawnInterval);
    return interval * SpawnIntervalScale(m_Level ? m_Level->GetDifficulty() : 0);
}

void WVHController::StopSpawning() { m_SpawningStopped = true; }

// ---- Clock -------------------------------------------------------------------------------------

void WVHController::GetClockTime(int32_t& hour, int32_t& minute) const {
    const float x = m_LevelClock.GetProgress() * kOpeningHours + kOpeningHour;
    const float whole = std::floor(x);
    hour = static_cast<int32_t>(whole);
    minute = static_cast<int32_t>((x - whole) * 60.0f);
}

// ---- Group queries -----------------------------------------------------------------------------

int32_t WVHController::CountGroupsInState(const names::HashedName& state) const {
    int32_t count = 0;
    for (const auto& group : m_Groups)
        if (group->UpdateGroupState().hash == state.hash) ++count;
    return count;
}

WVHCustomerGroupBase* WVHController::FindGroupUsingProp(const WVHProp* prop) const {
    for (const auto& group : m_Groups)
        if (group->UsesProp(prop)) return group.get();
    return nullptr;
}

WVHCustomerGroupBase* WVHController::FindGroupOfActor(const WVHActor* actor) const {
    for (const auto& group : m_Groups)
        for (const WVHCustomerGroupBase::Member& member : group->GetMembers())
            if (member.actor == actor) return group.get();
    return nullptr;
}

void WVHController::NotifyGroups(const names::HashedName& notification) {
    for (const auto& group : m_Groups) group->OnNotify(notification);
}

void WVHController::RemoveHeartFromAllGroups() {
    for (const auto& group : m_Groups) group->AddPatience(-1);
}

float WVHController::GetStartPatienceFactor() const { return GetDifficulty() == 0 ? 1.0f : kHardPatienceFactor; }

int32_t WVHController::GetRefillStock() const { return kEasyRefillStock - GetDifficulty(); }

int32_t WVHController::GetDifficulty() const { return m_Level ? m_Level->GetDifficulty() : 0; }

// ---- Unlock effects ----------------------------------------------------------------------------

void WVHController::QueueUnlockEffect(WVHObj* object) {
    if (!object) return;
    m_UnlockEffectPositions.push_back(object->GetPosition() + math::Vec2(kUnlockEffectOffset, kUnlockEffectOffset));
}

void WVHController::PlayUnlockEffects() {
    for (const math::Vec2& position : m_UnlockEffectPositions)
        vfx::VFXSystem::Instance().Play("fx_unlocked", 1.0f, position, -1.0f, false);
    m_UnlockEffectPositions.clear();
}

}  // namespace wvh
