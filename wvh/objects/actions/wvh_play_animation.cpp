/*
 * Plays an actor's animation with a facing prefix and an optional sound, once or in a loop, and
 * builds the customer stages on top of that. Init splits the bracket text, OnStart settles the
 * facing and starts the animation, and the animation's end comes back through OnAnimationFinished,
 * which marks the action done or plays the name again. Tick keeps the sound going and, for a
 * working customer, also runs down the work timer. The customer stages first tell the owner's
 * group about the new state, then reuse the prefix, name and channel held in the base class.
 */
#include "wvh/objects/actions/wvh_play_animation.h"

#include <cstdlib>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/random.h"
#include "wvh/objects/actions/action_list.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wvh {

namespace {

// Matched together with a following underscore, so "rightface_bow" carries a facing and
// "rightfacebow" does not.
const char* const kFacingWords[] = {"rightface", "leftface", "backface", "frontface"};

std::vector<std::string> AnimationItems(const std::string& params) {
    std::vector<std::string> items;
    SplitActionList(params, items);
    return items;
}

}  // namespace

// ---- WVHPlayAnimation --------------------------------------------------------------------

WVHPlayAnimation::~WVHPlayAnimation() { StopSound(); }

// The whole text is the name until a second item turns up: "bow" alone leaves the sound empty,
// "bow|hum" gives "bow" and "hum". The facing prefix is not touched here.
bool WVHPlayAnimation::Init(const std::string& params, WVHProp* prop) {
    WVHAction::Init(params, prop);
    m_AnimText = params;
    m_Sound.clear();
    const std::vector<std::string> items = AnimationItems(params);
    // With a sound in the list the animation is the first item: the whole text would name
    // no animation.
    if (items.size() >= 2) {
        m_AnimText = items[0];
        m_Sound = items[1];
    }
    return true;
}

std::string WVHPlayAnimation::GetAnimationName() { return m_AnimText; }

// Null when the level, its controller or the group is missing; callers take that as an owner
// without a group.
WVHCustomerGroupBase* WVHPlayAnimation::FindGroup() const {
    WVHLevelBase* level = GetOwner() ? GetOwner()->GetLevel() : nullptr;
    WVHControllerBase* controller = level ? level->GetController() : nullptr;
    return controller ? controller->FindGroupOfActor(GetOwner()) : nullptr;
}

bool WVHPlayAnimation::OnStart() {
    StartAnimation();
    return true;
}

// The facing is settled only while the prefix is empty, so later rounds of a loop keep the one
// found first. If the actor answers an empty facing, the prefix stays empty and the next start
// asks again.
void WVHPlayAnimation::StartAnimation() {
    // A prefix set beforehand, as WVHWaitingForService does, skips the block below, so an empty
    // text has to take the default name here.
    if (m_AnimText.empty()) m_AnimText = GetAnimationName();
    if (m_Prefix.empty()) {
        const std::string name = GetAnimationName();
        bool found = false;
        for (const char* word : kFacingWords) {
            const std::string prefix = std::string(word) + "_";
            if (name.rfind(prefix, 0) == 0) {
                // The word moves from the name into the prefix: "rightface_bow" becomes
                // "rightface_" and "bow". PlayWithFacing joins them again, so a name left whole
                // would ask for "rightface_rightface_bow".
                m_Prefix = prefix;
                m_AnimText = name.substr(prefix.size());
                m_Mirror = 0;
                found = true;
                break;
            }
        }
        if (!found) {
            m_AnimText = name;
            bool mirrored = false;
            // The issuing prop's facing needs the prop as a scene object; without the prop
            // class in this layer the actor's default facing is used.
            std::string word = GetOwner()->GetFacingForProp(nullptr, mirrored);
            if (!word.empty()) word += "_";
            m_Prefix = word;
            m_Mirror = mirrored ? 1 : 0;
        }
    }
    PlayWithFacing(m_AnimText);
    if (!m_Sound.empty()) StartSound();
}

void WVHPlayAnimation::PlayWithFacing(const std::string& name) {
    GetOwner()->PlayAnimation(m_Prefix + name, false, true);
    GetOwner()->GetFigure().SetXFacing(m_Mirror != 0);
}

// Does nothing while the held channel still plays, so Tick can call it every frame without
// stacking sounds. Channel 0 means that none is held.
void WVHPlayAnimation::StartSound() {
    if (m_Sound.empty()) return;
    audio::Audio& audio = audio::Audio::Instance();
    if (m_Channel != 0 && audio.IsChannelActive(m_Channel)) return;
    m_Channel = audio.PlaySound(m_Sound, 1.0f, 0.0f);
}

// Clearing the channel makes a second call harmless: OnEnd and the destructor may both come here.
void WVHPlayAnimation::StopSound() {
    if (m_Channel == 0) return;
    audio::Audio& audio = audio::Audio::Instance();
    if (audio.IsChannelActive(m_Channel)) audio.StopChannel(m_Channel);
    m_Channel = 0;
}

void WVHPlayAnimation::OnEnd() { StopSound(); }

bool WVHPlayAnimation::OnAnimationFinished() {
    SetDone(true);
    return false;
}

void WVHPlayAnimation::Tick(float dt) {
    // Pause has stopped the channel; without the pause check the next Tick would start the sound
    // again.
    if (!m_Sound.empty() && !IsPaused()) StartSound();
}

void WVHPlayAnimation::Pause() {
    WVHAction::Pause();
    StopSound();
}

void WVHPlayAnimation::Resume() {
    // Without a pause before it, a resume would start the running animation over.
    if (!IsPaused()) return;
    WVHAction::Resume();
    PlayWithFacing(GetAnimationName());
    StartSound();
}

// ---- WVHPlayAnimationLoop ----------------------------------------------------------------

bool WVHPlayAnimationLoop::Init(const std::string& params, WVHProp* prop) {
    // Skips WVHPlayAnimation::Init, which would read the second item as the sound. Here
    // "bow|3|hum" means the name "bow", a count of 3 and the sound "hum".
    WVHAction::Init(params, prop);
    const std::vector<std::string> items = AnimationItems(params);
    SetAnimText(items.empty() ? std::string() : items[0]);
    // atoi also gives 0 for text that is no number, and a count of 0 or below loops without end.
    m_LoopCount = items.size() > 1 ? std::atoi(items[1].c_str()) : 0;
    SetSoundName(items.size() > 2 ? items[2] : std::string());
    m_PlayCount = 0;
    return true;
}

void WVHPlayAnimationLoop::Restart() {
    SetDone(false);
    SetInterrupted(false);
    // The name has lost its facing word by now, but the prefix is kept: "rightface_bow|3|hum"
    // comes back as "bow|3|hum" and still faces right.
    const std::string params = GetAnimParams() + "|" + std::to_string(m_LoopCount) + "|" + GetSoundName();
    // The loop's own Init: a random loop keeps the count it drew.
    WVHPlayAnimationLoop::Init(params, GetProp());
}

// The count is of repeats after the first play: with 2, the first and second finish start the
// animation again and the third ends the action, after three plays. True is answered even then, so
// the actor does not go to its fallback animation.
bool WVHPlayAnimationLoop::OnAnimationFinished() {
    ++m_PlayCount;
    if (m_LoopCount > 0 && m_PlayCount > m_LoopCount) {
        SetDone(true);
    } else {
        StartAnimation();
    }
    return true;
}

// ---- WVHPlayAnimationLoopRand ------------------------------------------------------------

bool WVHPlayAnimationLoopRand::Init(const std::string& params, WVHProp* prop) {
    // Sets the name and clears the play count. It also takes the minimum as the count and the
    // maximum as the sound, so both must be overwritten below.
    WVHPlayAnimationLoop::Init(params, prop);
    const std::vector<std::string> items = AnimationItems(params);
    int32_t minimum = 1;
    int32_t maximum = 5;
    if (items.size() >= 3) {
        minimum = std::atoi(items[1].c_str());
        maximum = std::atoi(items[2].c_str());
    }
    SetSoundName(items.size() > 3 ? items[3] : std::string());
    // The draw is minimum + random % (maximum - minimum); with no room above the minimum
    // there is nothing to draw (and the modulo would divide by zero).
    int32_t count = minimum;
    if (maximum > minimum) {
        const uint32_t span = static_cast<uint32_t>(maximum - minimum);
        // With 2 and 5 the span is 3, the remainder 0 to 2 and the count 2 to 4.
        count = minimum + static_cast<int32_t>(math::Random::Instance().Next() % span);
    }
    SetLoopCount(count);
    return true;
}

// ---- WVHWorking --------------------------------------------------------------------------

std::string WVHWorking::GetAnimationName() {
    // The issuing prop's state record would name the service animation; props are not part
    // of this layer, so the default is played.
    return "work";
}

// The name is set to "work" whatever the bracket text said. Each member that starts this action
// sets the state of the whole group, but runs its own timer over the group's work time.
bool WVHWorking::OnStart() {
    SetAnimText(GetAnimationName());
    if (WVHCustomerGroupBase* group = FindGroup()) {
        group->SetAllMembersState(names::HashedName("WORKING"));
        m_WorkTimer.Start(group->GetWorkTime());
    }
    StartAnimation();
    return true;
}

void WVHWorking::Tick(float dt) {
    WVHPlayAnimation::Tick(dt);
    m_WorkTimer.Advance(dt);
    // The timer ends the action in the middle of an animation if need be; a positive loop count
    // can end it earlier through OnAnimationFinished.
    if (m_WorkTimer.IsDone()) SetDone(true);
}

// The base OnEnd is not called, so the channel stays held and the destructor stops it at the
// latest.
void WVHWorking::OnEnd() {
    // The service sound may go on over the group's next step: it is not stopped here.
    if (WVHCustomerGroupBase* group = FindGroup()) group->OnWorkComplete(GetOwner());
}

// ---- WVHWaitingForService ----------------------------------------------------------------

std::string WVHWaitingForService::GetAnimationName() { return "idle1"; }

// The prefix is fixed before StartAnimation so that the forced facing wins over the actor's
// default. "leftface" plays "rightface_" mirrored, and no forced facing gives "frontface_".
// Without a group the usual search for a facing applies.
bool WVHWaitingForService::OnStart() {
    if (WVHCustomerGroupBase* group = FindGroup()) {
        group->SetMemberState(GetOwner(), "waiting");
        std::string facing = GetOwner()->GetForcedFacing();
        bool mirror = false;
        if (facing == "leftface") {
            facing = "rightface";
            mirror = true;
        } else if (facing.empty()) {
            facing = "frontface";
        }
        SetFacingPrefix(facing + "_", mirror);
    }
    StartAnimation();
    return true;
}

// ---- WVHWaitingToPay ---------------------------------------------------------------------

bool WVHWaitingToPay::OnStart() {
    WVHCustomerGroupBase* group = FindGroup();
    if (!group) {
        LOG_ERROR << "Couldn't associate a customer with their customer group?";
        return true;
    }
    group->SetAllMembersState(names::HashedName("WAITING_TO_PAY"));
    // Not checked for null: FindGroup found a group only by way of this owner, level and
    // controller.
    WVHControllerBase* controller = GetOwner()->GetLevel()->GetController();
    WVHTableGroup* table = controller->FindNearestFreeTable(GetOwner());
    if (!table) {
        LOG_ERROR << "No valid takeout tables to animate to - animations will be broken for this stage.";
        return false;
    }
    // No animation is started here. The inherited OnAnimationFinished calls StartAnimation when
    // the current one ends, and that takes the name "idle1".
    SetProp(table->m_Table);
    return true;
}

// ---- Registration --------------------------------------------------------------------------

void RegisterAnimationActions(num::MetaFactory1<WVHAction, WVHActor*>& factory) {
    factory.Register("play_anim", &MakeAction<WVHPlayAnimation>);
    factory.Register("loop_anim", &MakeAction<WVHPlayAnimationLoop>);
    factory.Register("loop_anim_random", &MakeAction<WVHPlayAnimationLoopRand>);
    factory.Register("working", &MakeAction<WVHWorking>);
    factory.Register("service", &MakeAction<WVHWaitingForService>);
    factory.Register("paying", &MakeAction<WVHWaitingToPay>);
}

}  // namespace wvh
