// The world map's dynamic side: the avatar's walk from node to node, the player's choice of
// a node and the stage popups, the sequence after a passed level and the map's sound queue.
#include <cstdlib>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/audio/audio.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/map/wvh_map.h"
#include "wvh/ui/map/wvh_map_scroll.h"
#include "wvh/ui/map/wvh_map_waypoint.h"
#include "wvh/ui/popups/wvh_level_popups.h"

namespace wvh {

namespace {

// The callers here test for null: without a profile no stage counts as unlocked and nothing is
// recorded.
WVHProfile* CurrentProfile() { return WVHSaveData::Instance().GetCurrentProfile(); }

audio::Audio& Device() { return audio::Audio::Instance(); }

uint32_t PlayOnDevice(const std::string& name) { return Device().PlaySound(name, 1.0f, 0.0f); }

bool IsLevelNode(const WVHMapWaypoint& node) { return node.GetTypeHash() == names::HashedNameKey("LEVEL"); }

// Ids are stage indices and the clicked id may be INT_MAX: their distance needs 64 bits.
bool AreNotNeighbours(int32_t a, int32_t b) { return std::llabs(static_cast<int64_t>(a) - static_cast<int64_t>(b)) > 1; }

// The stage popups' completion: the click's arguments are not needed.
bool OnStageStart(void* owner, int32_t, ui::UIWidget*) {
    WVHMap::StartSelectedStage(owner);
    return true;
}

}  // namespace

// ---- Look-ups ----------------------------------------------------------------------------

math::Vec2 WVHMap::ScreenToMap(const math::Vec2& point) const { return point / GetZoom() + GetScrollOffset(); }

// Where nodes overlap the first hit wins, so the direction decides between them: zero or more
// searches from the front of the list, a negative value from the back. The point is in map units,
// so a screen position goes through ScreenToMap first.
WVHMapWaypoint* WVHMap::FindNodeAt(const math::Vec2& mapPoint, int32_t direction) const {
    if (!m_Waypoints.IsActive()) return nullptr;
    const size_t count = m_Waypoints.Count();
    for (size_t k = 0; k < count; ++k) {
        WVHMapWaypoint* node = m_Waypoints.At(direction >= 0 ? k : count - 1 - k);
        if (node && node->HitTest(mapPoint)) return node;
    }
    return nullptr;
}

WVHMapWaypoint* WVHMap::FindNode(int32_t id) const {
    const int32_t index = IndexOfNode(id);
    return index >= 0 ? m_Waypoints.At(static_cast<size_t>(index)) : nullptr;
}

// The result is a position in the node list, not an id. The walk and the path segments run on
// these positions, so the order of the list is the order of the route.
int32_t WVHMap::IndexOfNode(int32_t id) const {
    const size_t count = m_Waypoints.Count();
    for (size_t i = 0; i < count; ++i) {
        if (m_Waypoints.At(i)->GetID() == id) return static_cast<int32_t>(i);
    }
    return -1;
}

// An id without a node is dropped here, because TickCompletionEffects clears it only through the
// node. While this returns a node, the map ignores presses and releases outside the editors.
WVHMapWaypoint* WVHMap::GetCompletedNode() {
    if (m_CompletedNode < 0) return nullptr;
    WVHMapWaypoint* node = FindNode(m_CompletedNode);
    if (!node) m_CompletedNode = -1;
    return node;
}

// The same clean-up for the node being unlocked. TickWalk waits as long as this returns a node, so
// the avatar sets off after the unlock animation has ended.
WVHMapWaypoint* WVHMap::GetUnlockNode() {
    if (m_UnlockNode < 0) return nullptr;
    WVHMapWaypoint* node = FindNode(m_UnlockNode);
    if (!node) m_UnlockNode = -1;
    return node;
}

// Asks the profile itself, while the node's IsUnlocked is a copy taken in SetID; the two can
// differ until RefreshNodeStates has run.
bool WVHMap::IsNodeUnlocked(const WVHMapWaypoint& node) {
    const WVHProfile* profile = CurrentProfile();
    return profile && profile->IsStageUnlocked(node.GetName());
}

// ---- Node states and entering the map ----------------------------------------------------

void WVHMap::RefreshNodeStates(bool silent) {
    for (WVHMapWaypoint* node : m_Waypoints) {
        if (!IsLevelNode(*node)) continue;
        const bool unlocked = IsNodeUnlocked(*node);
        // Just the nodes whose copy differs from the profile are bound again. If several were
        // unlocked since the last call, each queues a sound and the last in list order ends up as
        // the last visited level.
        if (unlocked == node->IsUnlocked()) continue;
        // The node reads its state afresh from the profile.
        node->SetID(node->GetID());
        if (unlocked && !silent) {
            if (WVHProfile* profile = CurrentProfile()) profile->m_LastVisitedLevel = node->GetName();
            QueueSound(kSoundLevelUnlock);
        }
    }
    if (silent) RebuildPath();
}

// The wanted stage is the one after the completed node, or the highest unlocked when none is
// completed. With node 4 completed, stage 5 is wanted: if it is unlocked the target is 5 and its
// popup is due on arrival, otherwise the target is 4. When no stage has the wanted index, both ids
// fall back to 1.
void WVHMap::MoveToCurrentStage(bool firstEntry) {
    // Comes first because OpenStagePopup goes by the nodes' own unlocked flags, which this brings
    // up to date.
    RefreshNodeStates(false);
    const WVHProfile* profile = CurrentProfile();
    const int32_t wanted = m_CompletedNode > 0 ? m_CompletedNode + 1 : (profile ? profile->m_HighestStageUnlocked : 1);
    if (const WVHStagesInfo* stage = WVHStagesData::Instance().GetStageByIndex(wanted)) {
        if (profile && profile->IsStageUnlocked(stage->NameText())) {
            m_TargetNode = stage->index;
            m_OpenPopupOnArrival = true;
        } else {
            m_TargetNode = stage->index - 1;
        }
    } else {
        m_CurrentNode = 1;
        m_TargetNode = 1;
    }
    if (firstEntry || AreNotNeighbours(m_CurrentNode, m_ClickedNode)) m_CurrentNode = m_TargetNode;
    if (const WVHMapWaypoint* node = FindNode(m_CurrentNode)) m_AvatarPos = node->GetPos();
    GlideTo(m_AvatarPos);
}

void WVHMap::SetCurrentStage(int32_t stageIndex) {
    m_CurrentNode = stageIndex;
    m_TargetNode = stageIndex;
}

// ---- Choosing a node ---------------------------------------------------------------------

void WVHMap::OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position) {
    const auto buttonIndex = static_cast<int32_t>(button.button);
    if (m_Editor) {
        if (!m_Editor->OnMouseDown(button, position)) m_Scroll->OnPress(buttonIndex, position);
        return;
    }
    if (m_Scene.GetEditor()) {
        m_Scene.OnMousePress(buttonIndex, position);
        return;
    }
    if (ui::UIManager::GetInstance().IsMouseOverUI(position) || GetCompletedNode()) return;

    WVHMapWaypoint* node = FindNodeAt(ScreenToMap(position), 1);
    // A press on empty ground cuts a walk short: the avatar is put on its target before the scroll
    // takes the press.
    if (!node) {
        JumpToTarget();
        m_Scroll->OnPress(buttonIndex, position);
        return;
    }
    if (!IsNodeUnlocked(*node)) return;
    m_ClickedNode = node->GetID();
    // With the avatar at rest the click becomes the target directly. During a walk the target
    // stays for now, and TickWalk takes over a click still pending after its next step.
    if (m_TargetNode == m_CurrentNode) m_TargetNode = m_ClickedNode;
    if (WVHProfile* profile = CurrentProfile()) profile->m_LastVisitedLevel = node->GetName();
    // Only a neighbour is walked to. From rest on 3, a click on 4 leaves the step to TickWalk,
    // while a click on 7 is 4 away, so the avatar jumps and the arrival is handled in this call. A
    // click on 3 itself is picked up by TickWalk as an arrival.
    if (AreNotNeighbours(m_CurrentNode, m_ClickedNode)) {
        JumpToTarget();
        ArriveAtTarget();
    }
}

void WVHMap::OnMouseUp(const input::MouseButtonState& button, const math::Vec2& position) {
    const auto buttonIndex = static_cast<int32_t>(button.button);
    if (m_Editor) {
        if (!m_Editor->OnMouseUp(button, position)) m_Scroll->OnRelease(buttonIndex, position);
        return;
    }
    if (m_Scene.GetEditor()) {
        m_Scene.OnMouseClick(buttonIndex, position);
        return;
    }
    if (GetCompletedNode()) return;
    // The click sound needs a node under the cursor and a click still pending. Other releases
    // reach the scroll, so a drag can end over a node too.
    if (FindNodeAt(ScreenToMap(position), 1) && m_ClickedNode != kNoNode)
        Device().PlaySound("button_press", 1.0f, 0.0f);
    else
        m_Scroll->OnRelease(buttonIndex, position);
}

void WVHMap::JumpToTarget() {
    // At rest nothing happens, so a pending click on the avatar's own node survives this call.
    if (m_TargetNode == m_CurrentNode) return;
    m_CurrentNode = m_TargetNode;
    if (const WVHMapWaypoint* node = FindNode(m_TargetNode)) GlideTo(node->GetPos());
    m_ClickedNode = kNoNode;
}

// ---- The walk ----------------------------------------------------------------------------

void WVHMap::TickWalk(float dt) {
    if (m_TargetNode != m_CurrentNode && !GetUnlockNode()) {
        uint32_t& moveChannel = m_SoundChannels[kSoundAvatarMove];
        // Starting the sound again whenever its channel has fallen silent keeps it going for the
        // whole walk.
        if (!Device().IsChannelActive(moveChannel)) moveChannel = PlayOnDevice(m_SoundNames[kSoundAvatarMove]);
        m_StepTimer.Tick(dt);
        if (m_StepTimer.m_remaining < 0.0f) {
            // Restart and step belong together: RenderAvatar places the avatar from the timer's
            // progress and the current node, so the end of one segment turns into the start of the
            // next without a jump.
            m_StepTimer.Restart();
            StepTowardTarget();
            if (m_OpenPopupOnArrival && m_CurrentNode == m_TargetNode) {
                m_OpenPopupOnArrival = false;
                if (!m_SoundQueue.empty()) m_SoundQueue.pop_front();
                ArriveAtTarget();
            }
            // A node chosen during the walk becomes the target once this step is done.
            if (m_ClickedNode != kNoNode) m_TargetNode = m_ClickedNode;
        }
        return;
    }
    // Reached on the tick after a clicked walk ends, and also when the clicked node is the one the
    // avatar stands on.
    if (m_ClickedNode != kNoNode && m_TargetNode == m_CurrentNode) ArriveAtTarget();
}

void WVHMap::StepTowardTarget() {
    const int32_t target = IndexOfNode(m_TargetNode);
    if (target < 0) {
        // Nowhere to walk to on this map: the avatar stays where it is.
        m_TargetNode = m_CurrentNode;
        return;
    }
    const int32_t current = IndexOfNode(m_CurrentNode);
    if (current < 0) {
        // The avatar stands on no node of this map: it steps onto the target.
        m_CurrentNode = m_TargetNode;
        return;
    }
    // target != current here (their ids differ), so the next position lies between them.
    const int32_t next = target > current ? current + 1 : current - 1;
    // One step is one place in the list, whatever the ids are: with ids 2, 5 and 9 in that order,
    // a walk from 2 to 9 passes through 5.
    m_CurrentNode = m_Waypoints.At(static_cast<size_t>(next))->GetID();
}

void WVHMap::RenderAvatar(const math::Vec2& offset, float zoom) {
    const int32_t current = IndexOfNode(m_CurrentNode);
    const int32_t target = IndexOfNode(m_TargetNode);
    const float progress = m_StepTimer.GetProgress();
    if (current >= 0 && current < m_Path.GetPointCount()) {
        // Segment i runs from node i to node i + 1, so a walk back reads the segment before the
        // current node in reverse: from position 4 towards 2 at progress 0.25, segment 3 is
        // evaluated at 0.75.
        if (target < 0 || target == current)
            m_AvatarPos = m_Path.EvaluateSegment(current, 0.0f);
        else if (target > current)
            m_AvatarPos = m_Path.EvaluateSegment(current, progress);
        else
            m_AvatarPos = m_Path.EvaluateSegment(current - 1, 1.0f - progress);
    }
    math::Vec2 size;
    m_Avatar.GetSize(size, zoom);
    m_Avatar.SetDrawSize(size);
    // The avatar stands beside its node, not on it: one of its widths to the left, its feet a
    // quarter of its height below the node's centre, so that the stage number above the
    // centre stays in sight.
    const math::Vec2 beside(-size.x, -size.y * 0.25f);
    m_Avatar.SetPosition((m_AvatarPos - offset) * zoom - size * 0.5f + beside);
    m_Avatar.Draw();
}

void WVHMap::ArriveAtTarget() {
    uint32_t& moveChannel = m_SoundChannels[kSoundAvatarMove];
    if (Device().IsChannelActive(moveChannel)) {
        Device().StopChannel(moveChannel);
        moveChannel = 0;
        QueueSound(kSoundAvatarStop);
    }
    WVHMapWaypoint* node = FindNode(m_TargetNode);
    if (!node) return;
    // Cleared before the popup opens; a click left pending would make TickWalk arrive again on
    // every tick.
    m_ClickedNode = kNoNode;
    if (IsLevelNode(*node)) OpenStagePopup(node);
}

// ---- Stage popups ------------------------------------------------------------------------

void WVHMap::OpenStagePopup(WVHMapWaypoint* node) {
    if (!node || !node->IsUnlocked()) return;
    // The stage is looked up by the target id, so the node passed in must be the target's, as it
    // is in ArriveAtTarget.
    const WVHStagesInfo* stage = WVHStagesData::Instance().GetStageByIndex(m_TargetNode);
    if (!stage) return;
    const WVHProfile* profile = CurrentProfile();
    const bool played = profile && profile->GetLevelHighScore(stage->NameText()) > 0;
    WVHStagePopup* popup = played ? m_ReplayPopup.get() : m_StartPopup.get();
    if (!popup) return;
    popup->SetStage(stage);
    popup->SetCallback(this, &OnStageStart);
    popup->Show();
}

void WVHMap::StartSelectedStage(void* owner) {
    auto* map = static_cast<WVHMap*>(owner);
    if (!map) return;
    // The popup's callback carries no stage, so the target is read and its lock tested again when
    // the player confirms.
    const WVHStagesInfo* stage = WVHStagesData::Instance().GetStageByIndex(map->m_TargetNode);
    WVHProfile* profile = CurrentProfile();
    if (!stage || !profile || !profile->IsStageUnlocked(stage->NameText())) return;
    profile->m_LastVisitedLevel = stage->NameText();
    gameflow::GameFlowManager::Instance().StartTransition("fade", WVHConfig::GetGameStateName(), "");
}

// ---- After a passed level ----------------------------------------------------------------

void WVHMap::SetCompletedNode(int32_t stageIndex) {
    // Set first, because GetCompletedNode looks the node up through this id and resets it when the
    // map has none.
    m_CompletedNode = stageIndex;
    auto* completed = dynamic_cast<WVHMapWaypointLevel*>(GetCompletedNode());
    if (!completed) return;
    const WVHProfile* profile = CurrentProfile();
    // Only the newest stage unlocks another: with 5 as the highest unlocked, passing 5 starts the
    // unlock of 6, while passing 3 again shows just its stars.
    if (profile && profile->m_HighestStageUnlocked == stageIndex) {
        m_UnlockNode = stageIndex + 1;
        if (auto* unlock = dynamic_cast<WVHMapWaypointLevel*>(FindNode(m_UnlockNode))) unlock->StartUnlockAnimation();
    }
    completed->StartCompleteAnimation();
}

void WVHMap::TickCompletionEffects() {
    if (auto* completed = dynamic_cast<WVHMapWaypointLevel*>(GetCompletedNode())) {
        if (!completed->IsAnimating()) m_CompletedNode = -1;
    }
    auto* unlock = dynamic_cast<WVHMapWaypointLevel*>(GetUnlockNode());
    // The decals wait for the end of the unlock animation, and since the id is cleared below they
    // are revealed once.
    if (!unlock || unlock->IsAnimating()) return;
    if (const WVHStagesInfo* stage = unlock->GetStage()) {
        const math::Vec2 offset = GetScrollOffset();
        const float zoom = GetZoom();
        for (const names::HashedName& decal : stage->relatedMapDecalIDs) {
            background::BGElement* element = m_Scene.FindElementByName(decal.name);
            if (!element) continue;
            element->SetVisible(true);
            vfx::VFXSystem::Instance().Play("fx_starburst", (element->GetPosition() - offset) * zoom, 0.0f, false);
        }
    }
    m_UnlockNode = -1;
}

// ---- Sound queue -------------------------------------------------------------------------

void WVHMap::QueueSound(int32_t index) {
    // Index 0 is refused because m_CurrentSound uses 0 for no sound.
    if (index > 0 && index < kSoundCount) m_SoundQueue.push_back(index);
}

// Queued sounds play one after another. With two waiting, the first tick starts the first, later
// ticks return while its channel is active, the tick that finds it silent frees the slot, and the
// next one starts the second.
void WVHMap::TickSoundQueue() {
    if (m_CurrentSound == 0 && !m_SoundQueue.empty()) {
        m_CurrentSound = m_SoundQueue.front();
        m_SoundQueue.pop_front();
    }
    if (m_CurrentSound == 0) return;
    uint32_t& channel = m_SoundChannels[m_CurrentSound];
    if (channel == 0) {
        channel = PlayOnDevice(m_SoundNames[m_CurrentSound]);
        // A sound that does not start leaves channel 0 and falls through to the reset, so it is
        // skipped instead of holding up the queue.
        if (channel != 0) return;
    } else if (Device().IsChannelActive(channel)) {
        return;
    }
    channel = 0;
    m_CurrentSound = 0;
}

}  // namespace wvh
