/*
 * Runs the one-frame actions that change an actor's position, look, state or speed, or touch a
 * deco or prop. OnStart does the work and ends in FinishPlacement, whose answer tells whether the
 * rest of the set may run: a missing walk speed, an unknown waypoint or a malformed spawn_pos
 * answers false, while the other failures here answer true. Actors, decos and waypoints are looked
 * up through the owner's level at that moment, and the actions keep no pointer to them.
 * RegisterPlacementActions ties the keywords to the classes, create and delete included.
 */
#include "wvh/objects/actions/wvh_placement_actions.h"

#include <cstdlib>
#include <strings.h>

#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/names/hashed_lists.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/shaders/shader.h"
#include "wvh/objects/actions/wvh_level_object_actions.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/interfaces/wvh_wp_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

// The action is over in its first frame; the answer decides whether its set goes on.
bool FinishPlacement(WVHAction& action, bool answer) {
    action.SetDone(true);
    return answer;
}

WVHLevelBase* PlacementOwnerLevel(const WVHAction& action) { return action.GetOwner() ? action.GetOwner()->GetLevel() : nullptr; }

// A live actor of the level by its name, never made for the asking.
WVHActor* FindLiveActor(const WVHAction& action, const std::string& name) {
    WVHLevelBase* level = PlacementOwnerLevel(action);
    return level ? level->FindActor(names::HashedName(name), false) : nullptr;
}

// A waypoint of the list chosen with rand(); null for an empty list.
const WVHWPBase* RandomWaypoint(const WVHWPList& list) {
    if (list.empty()) return nullptr;
    // The empty test above keeps this remainder from dividing by zero.
    return list[static_cast<size_t>(std::rand()) % list.size()].get();
}

}  // namespace

bool WVHFlipAnimation::OnStart() {
    // The flag is set, not toggled, so a second run leaves the actor mirrored.
    GetOwner()->SetMirroredFlag(true);
    return FinishPlacement(*this, true);
}

void WVHSetActorState::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(MakeActionParam("State to set (blank for reset)", "state", true));
}

bool WVHSetActorState::OnStart() {
    // The text is passed on even when it is empty, which is how the blank form reaches SetState as
    // a reset.
    if (GetOwner()) GetOwner()->SetState(GetParamText());
    return FinishPlacement(*this, true);
}

void WVHCopyActorState::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(MakeActionParam("Actor to copy state from", "actor", true));
}

bool WVHCopyActorState::OnStart() {
    WVHActor* source = FindLiveActor(*this, GetParamText());
    if (source && GetOwner()) {
        // A copy: setting the owner's state must not read from the string it replaces.
        const std::string state = source->GetState().name;
        GetOwner()->SetState(state);
    } else {
        LOG_BADDATA << "Failed to copy actor state, invalid actor!";
    }
    return FinishPlacement(*this, true);
}

void WVHGlow::DescribeParams() {
    m_Params.clear();
    WVHActionParam param = MakeActionParam("Glow duration", "time", true);
    param.defaultSeconds = kDefaultSeconds;
    m_Params.push_back(param);
}

bool WVHGlow::OnStart() {
    float seconds = static_cast<float>(std::atof(GetParamText().c_str()));
    // Empty text, words, zero and negative numbers all land below 0.01 and take the default; 2.5
    // is used as written.
    if (seconds < 0.01f) seconds = kDefaultSeconds;
    GetOwner()->Glow(1, seconds);
    return FinishPlacement(*this, true);
}

void WVHSetVisibleActor::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(MakeActionParam("Actor", "actor", false));
}

bool WVHSetVisibleActor::OnStart() {
    const std::string& name = GetParamText();
    // The word "me", in any letter case, means the owner and skips the level lookup, so it works
    // without a level too.
    WVHActor* target = strcasecmp(name.c_str(), "me") == 0 ? GetOwner() : FindLiveActor(*this, name);
    if (target) {
        target->SetVisible(m_Visible);
    } else {
        LOG_BADDATA << "Actor " << name << " not found for show/hide actor";
    }
    return FinishPlacement(*this, true);
}

void WVHSetWalkSpeed::DescribeParams() {
    m_Params.clear();
    WVHActionParam param = MakeActionParam("Walk speed %", "integer", false);
    param.defaultInt = 100;
    m_Params.push_back(param);
}

bool WVHSetWalkSpeed::OnStart() {
    if (GetParamText().empty()) {
        LOG_BADDATA << "Need a param for set_walk_speed[x]";
        return FinishPlacement(*this, false);
    }
    // A percentage becomes a factor: 150 gives 1.5 and 75 gives 0.75. Text that is no number reads
    // as 0 and gives a factor of 0.
    GetOwner()->SetWalkSpeedFactor(static_cast<float>(std::atoi(GetParamText().c_str())) / 100.0f);
    return FinishPlacement(*this, true);
}

bool WVHSetPositionWP::OnStart() {
    WVHLevelBase* level = PlacementOwnerLevel(*this);
    const WVHWPBase* found = nullptr;
    if (level) {
        const WVHWPList& list = level->GetWaypoints(names::HashedName("CUTSCENE"));
        // An empty parameter with an empty list goes to the else branch, whose loop has nothing to
        // visit, so it ends in the message below.
        if (GetParamText().empty() && !list.empty()) {
            found = RandomWaypoint(list);
        } else {
            // The last waypoint of that number wins.
            const int32_t number = std::atoi(GetParamText().c_str());
            // Walking backwards and stopping at the first match picks the last one: with numbers
            // 3, 5, 3 in the list, 3 selects the third entry.
            for (auto it = list.rbegin(); it != list.rend() && !found; ++it) {
                if ((*it)->GetNumber() == number) found = it->get();
            }
        }
    }
    // Answering false drops the rest of the set, so later actions do not run with the actor still
    // at its old place.
    if (!found) {
        LOG_BADDATA << "Could not find waypoint #" << GetParamText() << " in cutscene waypoints";
        return FinishPlacement(*this, false);
    }
    GetOwner()->SetTilePosition(found->GetTileX(), found->GetTileY());
    return FinishPlacement(*this, true);
}

bool WVHSetPositionExit::OnStart() {
    WVHLevelBase* level = PlacementOwnerLevel(*this);
    if (level && GetParamText().empty()) {
        // An empty exits list gives null; the actor then stays where it is and the set still goes
        // on.
        if (const WVHWPBase* exit = RandomWaypoint(level->GetWaypoints(names::HashedName("EXITS")))) {
            GetOwner()->SetTilePosition(exit->GetTileX(), exit->GetTileY());
        }
    }
    return FinishPlacement(*this, true);
}

bool WVHSetPosition::OnStart() {
    names::HashedNameList numbers;
    numbers.Parse(GetParamText());
    if (numbers.size() != 2) {
        LOG_BADDATA << "spawn_pos[x,y] requires 2 parameters";
        return FinishPlacement(*this, false);
    }
    GetOwner()->SetTilePosition(std::atoi(numbers[0].name.c_str()), std::atoi(numbers[1].name.c_str()));
    return FinishPlacement(*this, true);
}

bool WVHRemoveActor::OnStart() {
    GetOwner()->RequestRemove();
    return FinishPlacement(*this, true);
}

void WVHActionSetDecoImg::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(MakeActionParam("New image", "string", false));
}

bool WVHActionSetDecoImg::OnStart() {
    names::HashedNameList items;
    items.Parse(GetParamText());
    // Unlike spawn_pos, a wrong count here does not hold back the rest of the set.
    if (items.size() != 2) {
        LOG_BADDATA << "set_deco_image[deco, image] requires 2 parameters";
        return FinishPlacement(*this, true);
    }
    if (WVHLevelBase* level = PlacementOwnerLevel(*this)) {
        std::vector<WVHDeco*> decos;
        level->FindDecosByName(items[0], decos);
        // Several decos can share the name and each gets the image; when none has it, nothing
        // changes and nothing is logged.
        for (WVHDeco* deco : decos) deco->SetImage(items[1].name);
    }
    return FinishPlacement(*this, true);
}

bool WVHActionSetPropShader::OnStart() {
    WVHProp* prop = GetProp();
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    // Each run asks for a new clone, and both the prop and the graphics instance must exist before
    // it is made.
    if (prop && renderer) prop->SetShader(renderer->CloneShaderPackage(GetParamText()));
    return FinishPlacement(*this, true);
}

namespace {

// Makes the bool part of the function, since a maker receives just the owner.
template <bool Visible>
std::unique_ptr<WVHAction> MakeSetVisible(WVHActor* owner) {
    return std::make_unique<WVHSetVisibleActor>(owner, Visible);
}

}  // namespace

void RegisterPlacementActions(num::MetaFactory1<WVHAction, WVHActor*>& factory) {
    factory.Register("spawn_wp", &MakeAction<WVHSetPositionWP>);
    factory.Register("spawn_exit", &MakeAction<WVHSetPositionExit>);
    factory.Register("remove_actor", &MakeAction<WVHRemoveActor>);
    factory.Register("hide_actor", &MakeSetVisible<false>);
    factory.Register("show_actor", &MakeSetVisible<true>);
    factory.Register("glow", &MakeAction<WVHGlow>);
    factory.Register("set_state", &MakeAction<WVHSetActorState>);
    factory.Register("copy_state", &MakeAction<WVHCopyActorState>);
    factory.Register("set_walk_speed", &MakeAction<WVHSetWalkSpeed>);
    factory.Register("spawn_pos", &MakeAction<WVHSetPosition>);
    factory.Register("delete", &MakeAction<WVHDeleteObject>);
    factory.Register("create", &MakeAction<WVHCreateObject>);
    factory.Register("force_flip_animation", &MakeAction<WVHFlipAnimation>);
    factory.Register("set_deco_image", &MakeAction<WVHActionSetDecoImg>);
    factory.Register("set_prop_shader", &MakeAction<WVHActionSetPropShader>);
}

}  // namespace wvh
