/*
 * Builds a level character from its data record and bone rig, then keeps up what surrounds its
 * action queue: logics, bubbles, glow, floating texts and timed upgrades. Init resets the old
 * state, copies the record, applies upgrades, reads the rig, starts the idle animation and creates
 * the logics last. In a frame the queue's Tick calls back into the figure, attachment and body
 * steps here. Clicks and cutscene changes are passed on to the logics, which may queue actions in
 * answer, so clearing the queue has to come before them. Walks report to the prop logic on the
 * actor's current tile.
 */
#include "wvh/objects/actor/wvh_actor.h"

#include <cmath>
#include <cstdlib>

#include "engine/audio/manager/audio_manager.h"
#include "engine/core/log/logger.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/objects/interfaces/wvh_bubble_base.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_floater_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/interfaces/wvh_upgrade_system_base.h"
#include "wvh/objects/interfaces/wvh_wp_base.h"
#include "wvh/objects/actor/logics/wvh_actor_logic.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

WVHActor::WVHActor(WVHLevelBase* level) : WVHObj(level) {}

// Bubbles and the floating texts go with their unique pointers after the level has been
// told to forget the actor.
WVHActor::~WVHActor() {
    StopAllEffects();
    // A line of a playing cutscene that this actor will never finish.
    if (m_Level && m_Level->IsCutscenePlaying()) {
        if (WVHCutsceneManager* manager = m_Level->GetCutsceneManager()) manager->OnEndCSLine(this);
    }
    // The level is told while the members still exist, so it can still read the actor as it
    // forgets it.
    if (m_Level) m_Level->OnObjectRemoved(this);
    SetWaypoint(nullptr);
    // No action hears its end: the actor is going.
    m_Current.reset();
    // Releasing by hand sets the order of teardown; left to the language, members would go in
    // reverse order of declaration and m_Current would be the last of this class.
    m_Logics.clear();
    m_EmoteBubble.reset();
    m_DialogBubble.reset();
    m_Queue.clear();
    m_Appearance.clear();
    m_History.clear();
    m_Floater.reset();
}

// ---- Init --------------------------------------------------------------------------------------

bool WVHActor::Init(const std::string& dataName) {
    ResetForInit();
    WVHObj::Init(dataName);
    const WVHActorInfo* info = WVHActorData::Instance().FindByName(dataName);
    // An unknown name leaves the actor already reset, without logics and with its former m_Info.
    if (!info) return false;
    m_Info = *info;
    SetCustomer(m_Info.groups.Contains(names::HashedName("customer")));
    WVHControllerBase* controller = m_Level ? m_Level->GetController() : nullptr;
    // Upgrades are applied here only to an actor made once the level clock is running; at an
    // elapsed time of 0 this step is skipped. It has to follow the copy of the record, which would
    // overwrite what the effects edited.
    if (controller && controller->GetLevelClock().GetElapsed() > 0.0f && WVHUpgradeSystemBase::Instance()) {
        WVHUpgradeSystemBase::Instance()->ApplyToActor(this);
    }
    if (const WVHBoneRigInfo* rig = WVHBoneRigData::Instance().FindByHash(m_Info.boneRig.hash)) {
        ReadBoneRig(*rig);
    } else {
        LOG_WARNING << "Actor '" << dataName << "': no bone rig '" << m_Info.boneRig.name << "'";
    }
    // The rig has to be read first, since it supplies the base name from which animation names are
    // composed.
    PlayAnimation(GetIdleAnimation(), true, true);
    // This tick runs while m_Logics is still empty, so no logic can queue actions before Init has
    // set up the figure.
    Tick(0.0f);
    CreateLogics();
    m_Waypoint = nullptr;  // a fresh start: the old queue is not told
    m_GlowMode = 0;
    m_GlowTimer = math::Counter();
    return true;
}

void WVHActor::ResetForInit() {
    // The effects are not reverted, because Init goes on to replace the edited m_Info with a fresh
    // copy of the record.
    RemoveTemporaryUpgrades(false);
    m_Logics.clear();
    m_ForcedFacing.clear();
    m_AnimSuffix.clear();
    ResetActions();
    m_Appearance.clear();
    m_CurrentAnim = names::HashedName();
    m_Loop = false;
    m_MirroredFlag = 0;
    m_MirroredName.clear();
    m_MirroredState = names::HashedName();
    m_WalkSpeedFactor = 1.0f;
    // The floating-text display survives a repeated Init and is only emptied. It may stay null, so
    // its users test it.
    if (!m_Floater) m_Floater = WVHConfig::Instance().CreateFloater();
    if (m_Floater) m_Floater->Clear();
    // Sized to its picture: a sprite set by name alone has no size and draws nothing.
    if (m_Shadow.GetImageName().empty()) m_Shadow.SetImageUV("shadow", {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    // A zero offset means "not set" to GetNodeOffset, so offsets of an earlier rig must not
    // remain.
    for (auto& row : m_NodeOffsets) row.fill(math::Vec2{0.0f, 0.0f});
}

void WVHActor::ReadBoneRig(const WVHBoneRigInfo& rig) {
    AddAppearanceGroup("Skin", rig.skinGroup, m_Info.skinPost);
    AddAppearanceGroup("Hair", rig.hairGroup, m_Info.hairPost);
    AddAppearanceGroup("Top", rig.topGroup, m_Info.topPost);
    AddAppearanceGroup("Legs", rig.legsGroup, m_Info.legPost);
    m_BaseAnim = rig.baseAnim;
    // ResetForInit does not empty this list, so a second Init would otherwise append the nodes
    // again. The legs are left out, which is what makes it the upper body.
    m_UpperBodyNodes.clear();
    for (const names::HashedNameList* group : {&rig.skinGroup, &rig.hairGroup, &rig.topGroup}) {
        m_UpperBodyNodes.insert(m_UpperBodyNodes.end(), group->begin(), group->end());
    }
    ReadNodeOffsets(rig);
}

// Keeps one record per node, whatever number of groups name it. A node listed under both "Skin"
// and "Top" keeps the group "Skin", which was added first, but takes the image of "Top", even an
// empty one, because post and hasPost are written on each pass.
void WVHActor::AddAppearanceGroup(const char* group, const names::HashedNameList& nodes, const std::string& post) {
    for (const names::HashedName& node : nodes) {
        AppearanceRecord* found = nullptr;
        for (const auto& record : m_Appearance) {
            if (record->node == node) found = record.get();
        }
        if (!found) {
            auto record = std::make_unique<AppearanceRecord>();
            record->group = std::string(group);
            record->node = node;
            record->backNode = "back_" + node.name;
            // Points at the record on the heap, so it stays valid when the owning pointer is moved
            // into the vector.
            found = record.get();
            m_Appearance.push_back(std::move(record));
        }
        found->post = post;
        found->hasPost = post.empty() ? 0 : 1;
    }
}

namespace {

// The column a side name sets (case ignored); -1 for another name.
int32_t SideColumn(const names::HashedName& name) {
    if (name == names::HashedName("top")) return WVHActor::kColumnTop;
    if (name == names::HashedName("right")) return WVHActor::kColumnRight;
    if (name == names::HashedName("left")) return WVHActor::kColumnLeft;
    return -1;
}

// An entry with exactly two numbers, not both 0.
bool UsableNode(const names::NamedFloats& entry) {
    return entry.values.size() == 2 && (entry.values[0] != 0.0f || entry.values[1] != 0.0f);
}

}  // namespace

void WVHActor::ReadNodeOffsets(const WVHBoneRigInfo& rig) {
    // Unknown sides and unusable entries are skipped and leave the zero that makes GetNodeOffset
    // fall back. When a side is listed twice, the later usable entry wins.
    auto readSides = [this](const ValuedNameList& entries, int32_t row) {
        for (const names::NamedFloats& entry : entries) {
            const int32_t column = SideColumn(entry.name);
            if (column >= 0 && UsableNode(entry)) m_NodeOffsets[row][column] = {entry.values[0], entry.values[1]};
        }
    };
    readSides(rig.bubbleNodes, kRowEmote);
    readSides(rig.dialogNodes, kRowDialog);
    for (const names::NamedFloats& entry : rig.floatingTextNodes) {
        if (entry.name == names::HashedName("center") && UsableNode(entry)) {
            m_NodeOffsets[kRowFloatingText][kColumnCentre] = {entry.values[0], entry.values[1]};
        }
    }
}

// ---- Facing, offsets, speed --------------------------------------------------------------------

std::string WVHActor::GetFacingForProp(WVHObj* prop, bool& mirrored) {
    // A forced facing overrides the prop's place. "leftface" comes back as "rightface" with
    // mirrored set, since the left variants are drawn by mirroring the right ones.
    if (!m_ForcedFacing.empty()) {
        mirrored = m_ForcedFacing == "leftface";
        return mirrored ? "rightface" : m_ForcedFacing;
    }
    if (!prop || !prop->IsProp()) {
        mirrored = false;
        return "frontface";
    }
    // Props with an access direction come with the prop class; until then every prop is
    // faced by where it stands.
    const int32_t dx = prop->GetTileX() - GetTileX();
    const int32_t dy = prop->GetTileY() - GetTileY();
    // Tile offsets (-2, 0) give "leftface" and (1, 3) give "rightface", while (3, 1) and (0, 2) go
    // on to the depth comparison. The tile and depth results leave mirrored as the caller passed
    // it.
    if ((dy == 0 && dx != 0) || (dx != 0 && std::abs(dx) <= std::abs(dy))) {
        return dx < 0 ? "leftface" : "rightface";
    }
    return prop->GetSortDepth() - GetSortDepth() < 0.0f ? "backface" : "frontface";
}

void WVHActor::ActivateProp(WVHProp* prop) {
    if (prop) prop->RunOnActivate(nullptr);
    // The logics hear of the activation even when prop is null, so an OnActivateProp override has
    // to accept null.
    for (const auto& logic : m_Logics) logic->OnActivateProp(prop);
}

// Tries the rig's own offset, then for left and right the opposite side with x negated, then a
// point above the figure. With only a right offset of (0.2, -0.5), the left column answers (-0.2,
// -0.5) and still counts as defined.
math::Vec2 WVHActor::GetNodeOffset(int32_t row, int32_t column, bool& defined) {
    defined = false;
    if (row < 0 || row > 2 || column < 0 || column > 3) return {0.0f, 0.0f};
    const auto isSet = [](const math::Vec2& v) { return v.x != 0.0f || v.y != 0.0f; };
    math::Vec2 offset = m_NodeOffsets[row][column];
    if (!isSet(offset) && (column == kColumnLeft || column == kColumnRight)) {
        const math::Vec2& other = m_NodeOffsets[row][column == kColumnLeft ? kColumnRight : kColumnLeft];
        if (isSet(other)) offset = {-other.x, other.y};
    }
    if (isSet(offset)) {
        defined = true;
        return offset;
    }
    math::Vec2 min{0.0f, 0.0f};
    math::Vec2 max{0.0f, 0.0f};
    m_Figure.GetBounds(min, max);
    // Only scales below 1 move the bound. With min.y at -0.5 and a scale of 0.8 it becomes -0.4,
    // which puts a bubble at -0.44 and a floating text at -0.5; a scale of 1.2 leaves it at -0.5.
    if (m_Info.scale < 1.0f) min.y *= m_Info.scale;
    return {0.0f, min.y - (row == kRowFloatingText ? 0.1f : 0.04f)};
}

void WVHActor::SetWaypoint(WVHWPBase* waypoint) {
    // The old queue is left before the new one is joined, so setting the same waypoint again
    // leaves its queue and joins it anew.
    if (m_Waypoint) m_Waypoint->RemoveFromQueue(this);
    m_Waypoint = waypoint;
    if (m_Waypoint) m_Waypoint->AddToQueue(this);
}

// A walkSpeed of 2 with a factor of 1.5 gives a third of a second per tile. Neither value may be
// zero.
float WVHActor::GetStepTime() const { return 1.0f / (m_Info.walkSpeed * m_WalkSpeedFactor); }

// ---- Glow, bubbles, floating texts -------------------------------------------------------------

void WVHActor::Glow(int32_t mode, float seconds) {
    if (m_Level && m_Level->IsPaused()) return;
    m_GlowMode = mode;
    m_GlowTimer.Start(seconds);
}

void WVHActor::OnClick(const math::Vec2&) {
    WVHControllerBase* controller = m_Level ? m_Level->GetController() : nullptr;
    // A member of a customer group glows on a click even when it has no logic.
    if (controller && controller->FindGroupOfActor(this)) Glow(1, kGlowSeconds);
    for (const auto& logic : m_Logics) {
        // Clickability is asked after the click was handled, so a script left with no routine by
        // its one-shot answers false here and relies on the glow from its own OnClick.
        logic->OnClick();
        if (logic->IsClickable()) Glow(1, kGlowSeconds);  // refused while the level is paused
    }
}

// Together with ShowEmote and ShowDialog this keeps at most one bubble on the actor: each drops
// the other kind before setting its own. A null bubble simply removes both.
void WVHActor::SetBubble(std::unique_ptr<WVHBubbleBase> bubble) {
    m_DialogBubble.reset();
    m_EmoteBubble = std::move(bubble);
}

void WVHActor::ShowEmote(const std::string& emote) {
    // A bubble already showing wins and the new emote is dropped, not queued.
    if (m_EmoteBubble) return;
    m_DialogBubble.reset();
    m_EmoteBubble = MakeEmoteBubble();
    if (m_EmoteBubble) m_EmoteBubble->SetEmote(emote, -1, false, true);
}

namespace {
// One maker shared by all actors. While it is null, ShowDialog still removes the old bubbles but
// shows nothing new.
WVHActor::DialogBubbleMaker g_dialogBubbleMaker = nullptr;
}  // namespace

void WVHActor::SetDialogBubbleMaker(DialogBubbleMaker maker) { g_dialogBubbleMaker = maker; }

std::unique_ptr<WVHDialogBubble> WVHActor::MakeDialogBubble() {
    return g_dialogBubbleMaker ? g_dialogBubbleMaker() : nullptr;
}

void WVHActor::ShowDialog(const std::u16string& text, const std::string& style, float timeout, bool options,
                          const std::string& image, const std::string& placement) {
    m_EmoteBubble.reset();
    m_DialogBubble = MakeDialogBubble();
    if (m_DialogBubble) {
        // Timeouts of 0 or less are passed on as -1, so 2.5 stays 2.5 while 0 and -3 both become
        // -1.
        m_DialogBubble->Init(this, text, style, timeout > 0.0f ? timeout : -1.0f, options, image, placement);
    }
}

void WVHActor::RefreshDialog() {
    // The bubble is only asked to close; TickBubbles destroys it once it reports that it is
    // finished.
    if (m_DialogBubble) m_DialogBubble->StartClosing();
}

namespace {

// The logic of the first prop on the tile that has one, or null.
WVHPropLogic* FirstPropLogicAt(WVHLevelBase* level, int32_t x, int32_t y) {
    if (!level) return nullptr;
    std::vector<WVHProp*> props;
    level->GetPropsAtTile(x, y, props);
    for (WVHProp* prop : props) {
        if (WVHPropLogic* logic = prop ? prop->GetLogic() : nullptr) return logic;
    }
    return nullptr;
}

}  // namespace

void WVHActor::NotifyArrival() {
    if (WVHPropLogic* logic = FirstPropLogicAt(m_Level, m_TileX, m_TileY)) logic->OnActorArrive(this);
}

// Must run while m_TileX and m_TileY still hold the tile being left, otherwise the logic of
// another tile's prop would be told.
void WVHActor::OnWalkStarted() {
    if (WVHPropLogic* logic = FirstPropLogicAt(m_Level, m_TileX, m_TileY)) logic->OnActorLeave(this);
}

// Goes through the virtual NotifyArrival, so a subclass that overrides it also catches the ends of
// walks.
void WVHActor::OnWalkEnded() { NotifyArrival(); }

void WVHActor::AddFloatingText(const std::u16string& text, uint32_t argb, int32_t amount, bool deferred) {
    if (m_Floater) m_Floater->AddText(text, argb, amount, deferred);
}

void WVHActor::NextFloatingText() {
    if (m_Floater) m_Floater->ShowNextDeferred();
}

void WVHActor::TickBubbles(float dt) {
    bool defined = false;
    if (m_EmoteBubble) {
        // The anchor is worked out again on each tick, which keeps the bubble with a walking
        // actor.
        m_EmoteBubble->SetAnchor(m_Position + GetNodeOffset(kRowEmote, kColumnTop, defined));
        m_EmoteBubble->Tick(dt);
        if (m_EmoteBubble->IsFinished()) m_EmoteBubble.reset();
    }
    if (m_DialogBubble) {
        const int32_t placement = m_DialogBubble->GetPlacement();
        const int32_t column = placement == WVHDialogBubble::kLeft    ? kColumnLeft
                               : placement == WVHDialogBubble::kRight ? kColumnRight
                                                                      : kColumnTop;
        const math::Vec2 offset = GetNodeOffset(kRowDialog, column, defined);
        // The flag tells the bubble that no rig node gave the offset and that it stands at the
        // fallback point above the figure.
        m_DialogBubble->UpdatePosition(m_Position + offset, !defined);
        m_DialogBubble->Tick(dt);
        if (m_DialogBubble->IsFinished()) m_DialogBubble.reset();
    }
}

// The actor's own steps of the frame (the action queue's Tick calls them in its order).
void WVHActor::TickFigure(float dt) {
    if (!m_Figure.Update(dt)) OnAnimationFinished();
}

void WVHActor::TickAttachments(float dt) {
    // Logics tick first, so a bubble or text they raise is placed and ticked in the same frame. A
    // logic must not cause m_Logics to change from its Tick, as that would invalidate this loop.
    for (const auto& logic : m_Logics) logic->Tick(dt);
    TickBubbles(dt);
    if (m_Floater) m_Floater->Tick(dt);
}

void WVHActor::TickBody(float dt) {
    TickTemporaryUpgrades(dt);
    // A glow whose timer has no positive duration is not counted down and lasts until another Glow
    // or Init replaces it.
    if (m_GlowMode != 0 && m_GlowTimer.m_duration > 0.0f) {
        m_GlowTimer.Advance(dt);
        if (m_GlowTimer.m_remaining < 0.0f) m_GlowMode = 0;
    }
}

void WVHActor::OnActionsCleared() {
    m_DialogBubble.reset();
    // A bubble that is not transient outlives the actions.
    if (m_EmoteBubble && m_EmoteBubble->IsTransient()) m_EmoteBubble.reset();
    PlayAnimation(GetIdleAnimation(), true, false);
}

// ---- Temporary upgrades, cutscenes -------------------------------------------------------------

void WVHActor::AddTemporaryUpgrade(const std::string& effect, float seconds) {
    for (TempUpgrade& entry : m_TempUpgrades) {
        if (entry.effect == effect) {
            // The effect is not applied a second time, since its expiry reverts it only once. The
            // new seconds are ignored: an upgrade started with 10 seconds and requested again with
            // 20 starts over with 10.
            entry.timer.Restart();
            return;
        }
    }
    if (WVHUpgradeSystemBase* system = WVHUpgradeSystemBase::Instance()) system->ApplyActorEffect(effect, this);
    TempUpgrade entry;
    entry.effect = effect;
    entry.timer.Start(seconds);
    m_TempUpgrades.push_back(std::move(entry));
}

void WVHActor::TickTemporaryUpgrades(float dt) {
    // The index advances only when nothing was erased, because erasing moves the next entry into
    // the same place.
    for (size_t i = 0; i < m_TempUpgrades.size();) {
        m_TempUpgrades[i].timer.Advance(dt);
        if (m_TempUpgrades[i].timer.m_remaining < 0.0f) {
            if (WVHUpgradeSystemBase* system = WVHUpgradeSystemBase::Instance()) {
                // Reverting comes before the erase, which destroys the effect name passed here.
                system->RevertActorEffect(m_TempUpgrades[i].effect, this);
            }
            m_TempUpgrades.erase(m_TempUpgrades.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void WVHActor::RemoveTemporaryUpgrades(bool tellUpgradeSystem) {
    WVHUpgradeSystemBase* system = WVHUpgradeSystemBase::Instance();
    if (tellUpgradeSystem && system) {
        for (const TempUpgrade& entry : m_TempUpgrades) system->RevertActorEffect(entry.effect, this);
    }
    m_TempUpgrades.clear();
}

void WVHActor::OnStartCutscene() {
    RemoveTemporaryUpgrades(true);
    for (const auto& logic : m_Logics) logic->OnStartCutscene();
    // With logics present the reaction is left to them; clearing the actions now would destroy
    // whatever they have just queued.
    if (!m_Logics.empty()) return;
    ClearActions();
    PlayAnimation(GetIdleAnimation(), true, true);
}

void WVHActor::OnEndCutscene() {
    // Here the clearing comes before the logics are told, so the actions they queue for the end of
    // the cutscene survive.
    ClearActions();
    PlayAnimation(GetIdleAnimation(), true, true);
    for (const auto& logic : m_Logics) logic->OnEndCutscene();
    // A walk cut short by the cutscene may have left its footsteps looping.
    if (!m_Info.footstepsSound.IsEmpty()) audio::AudioManager::Instance().StopLoop(m_Info.footstepsSound.name, true);
}

}  // namespace wvh
