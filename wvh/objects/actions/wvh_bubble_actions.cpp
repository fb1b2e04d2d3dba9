/*
 * Shows the player emote and prompt bubbles, floating text, tips, the attention marker and the HUD
 * panel. Each OnStart reads its parameter text or flag, passes the request to the group, prop,
 * owner, level or HUD, and leaves through Finish. The emote actions share the lookup of the
 * owner's customer group, which decides whether the group's bubble or the actor's own is used. An
 * action that needs a level or HUD and has none still finishes, without an effect.
 */
#include "wvh/objects/actions/wvh_bubble_actions.h"

#include <cstdlib>
#include <memory>

#include "engine/core/log/logger.h"
#include "engine/core/names/hashed_lists.h"
#include "engine/text/localization/strman.h"
#include "wvh/objects/interfaces/wvh_bubble_base.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {
namespace {

// Null when the owner has no level, the level no controller, or the controller no group for the
// owner; the emote actions then turn to the actor's own bubble.
WVHCustomerGroupBase* BubbleOwnerGroup(const WVHAction& action) {
    WVHLevelBase* level = action.GetOwner()->GetLevel();
    WVHControllerBase* controller = level ? level->GetController() : nullptr;
    return controller ? controller->FindGroupOfActor(action.GetOwner()) : nullptr;
}

// The caller owns the bubble and must test for null, which is the result without a level.
std::unique_ptr<WVHBubbleBase> NewBubble(const WVHAction& action) {
    WVHLevelBase* level = action.GetOwner()->GetLevel();
    return level ? level->CreateBubble() : nullptr;
}

// Every action here finishes in the frame in which it starts.
bool Finish(WVHAction& action) {
    action.SetDone(true);
    return true;
}

// The low eight bits of the item read as an integer.
uint32_t ColourByte(const names::HashedName& item) { return static_cast<uint32_t>(std::atoi(item.name.c_str())) & 0xFFu; }

}  // namespace

// ---- Emotes ------------------------------------------------------------------------------

void WVHEmote::DescribeParams() {
    // Cleared first, so a repeated call does not list the parameter twice.
    m_Params.clear();
    WVHActionParam timeout;
    timeout.label = "Timeout";
    timeout.type = "time";
    timeout.optional = 1;
    // The same -1 that OnStart uses when the list has no second item.
    timeout.defaultSeconds = -1.0f;
    m_Params.push_back(timeout);
}

bool WVHEmote::OnStart() {
    names::HashedNameList items;
    items.Parse(GetParamText());
    if (items.empty()) {
        // Nothing to show: no bubble is made and the owner's bubble stays.
        LOG_BADDATA << "emote needs an emote name";
        return Finish(*this);
    }
    std::unique_ptr<WVHBubbleBase> bubble = NewBubble(*this);
    if (!bubble) return Finish(*this);
    // atoi drops a fraction and reads text without leading digits as 0, so "2.5" gives 2 and "abc"
    // gives 0, not -1.
    const int32_t timeout = items.size() > 1 ? std::atoi(items[1].name.c_str()) : -1;
    // Emote bubbles go with the owner's cleared actions.
    bubble->SetEmote(items[0].name, timeout, m_HideHearts, true);
    if (WVHCustomerGroupBase* group = BubbleOwnerGroup(*this)) {
        if (m_HideHearts)
            bubble->SetHearts(0, 0.0f);
        else
            bubble->SetHearts(group->GetHearts(), group->GetTimeToNextHeart());
        // The hearts must be set before this line, since the move leaves the local pointer null.
        group->SetBubble(std::move(bubble), false);
    } else {
        // Without a group there is no heart count to read, so none are shown whatever m_HideHearts
        // says.
        bubble->SetHearts(0, 0.0f);
        GetOwner()->SetBubble(std::move(bubble));
    }
    return Finish(*this);
}

bool WVHEmoteStop::OnStart() {
    WVHCustomerGroupBase* group = BubbleOwnerGroup(*this);
    // Mirrors the choice made in WVHEmote::OnStart. A group without a bubble does not fall back to
    // the owner's bubble.
    WVHBubbleBase* bubble = group ? group->GetBubble() : GetOwner()->GetEmoteBubble();
    if (bubble) bubble->SetState(WVHBubbleBase::kClosing);
    return Finish(*this);
}

// ---- Alerts ------------------------------------------------------------------------------

bool WVHAlert::OnStart() {
    WVHProp* prop = GetProp();
    std::unique_ptr<WVHBubbleBase> bubble;
    // For a stop the pointer stays null, and handing over that null is what takes the bubble off.
    if (m_Start) {
        bubble = NewBubble(*this);
        // A failed start must leave here: going on with null would act as a stop and remove the
        // bubble now shown.
        if (!bubble) return Finish(*this);
        bubble->SetEmote(kEmote, -1, true, true);
        bubble->SetScale(kScale);
    }
    // The new bubble (or none, to stop) replaces the target's bubble.
    if (prop)
        prop->SetBubble(std::move(bubble));
    else
        GetOwner()->SetBubble(std::move(bubble));
    return Finish(*this);
}

// ---- Floating text -----------------------------------------------------------------------

bool WVHDoFloater::OnStart() {
    names::HashedNameList items;
    items.Parse(GetParamText());
    if (items.size() != 5) {
        LOG_BADDATA << "floater[text, r, g, b, a] needs 5 params";
        return Finish(*this);
    }
    const std::string& key = items[0].name;
    // The key is also handed in as the fallback text.
    const std::u16string text = lang::StrMan::Instance().GetWithFallback(key, key);
    // Packs alpha, red, green and blue from the top byte down, while the list has alpha last: r
    // 255, g 128, b 0, a 255 gives 0xFFFF8000. Values outside 0 to 255 wrap, so 256 becomes 0 and
    // -1 becomes 255.
    const uint32_t argb =
        ColourByte(items[4]) << 24 | ColourByte(items[1]) << 16 | ColourByte(items[2]) << 8 | ColourByte(items[3]);
    GetOwner()->AddFloatingText(text, argb, 0, false);
    return Finish(*this);
}

// ---- Tips, attention marker, HUD -----------------------------------------------------------

void WVHTriggerTip::DescribeParams() {
    m_Params.clear();
    WVHActionParam tip;
    tip.label = "Tip name";
    tip.type = "string";
    m_Params.push_back(tip);
}

bool WVHTriggerTip::OnStart() {
    if (WVHLevelBase* level = GetOwner()->GetLevel()) {
        // The whole parameter text is the tip name; it is not split as a list.
        level->TriggerTipPopup(GetParamText(), true, nullptr, nullptr, nullptr, GetOwner());
    }
    return Finish(*this);
}

bool WVHEndTip::OnStart() {
    if (WVHLevelBase* level = GetOwner()->GetLevel()) level->EndTip();
    return Finish(*this);
}

void WVHSetAttention::DescribeParams() {
    m_Params.clear();
    WVHActionParam object;
    object.label = "Object (blank to stop)";
    object.type = "prop";
    // Optional because a blank name has a meaning of its own, so OnStart passes it on without a
    // test.
    object.optional = 1;
    m_Params.push_back(object);
}

bool WVHSetAttention::OnStart() {
    if (WVHLevelBase* level = GetOwner()->GetLevel()) level->SetAttention(GetParamText());
    return Finish(*this);
}

bool WVHShowGamescreenUI::OnStart() {
    WVHLevelBase* level = GetOwner()->GetLevel();
    if (WVHGameUIBase* hud = level ? level->GetHUD() : nullptr) hud->SetVisible(true);
    return Finish(*this);
}

}  // namespace wvh
