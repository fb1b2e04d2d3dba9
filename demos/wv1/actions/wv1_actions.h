#pragma once
// The game's own action keywords and their registration. The classes here finish inside
// OnStart:
//   "tutorial_customer_cash": a payment bubble with five hearts over the actor;
//   "tutorial_customer_request" [item, item, item, item]: an order bubble of the items'
//        sprites; a name containing "teach" makes it a teaching bubble (the "head" variant
//        with the coin icon), other names go through the controller's replacement first;
//   "tutorial_attach_prop_sprite" [sprite]: the issuing prop's item-placement object shows
//        the sprite (an empty text hides it);
//   "emote_help": a bubble showing the head of the "teacher" actor, handed to the actor's
//        customer group;
//   "bastien_next_outfit": the actor's next outfit state, told to its script logic.
// The cat's actions are in wv1_cat_actions.h, the game's "dialog" in wv1_dialog.h.

#include <string>

#include "wvh/objects/actions/wvh_action.h"

namespace wv1 {

class WV1TutorialCashEmote : public wvh::WVHAction {
public:
    using WVHAction::WVHAction;
    bool OnStart() override;
};

class WV1TutorialRequestItem : public wvh::WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    // False (and nothing shown) without any item name.
    bool OnStart() override;
};

class WV1TutorialAttachPropItem : public wvh::WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    bool OnStart() override;
};

class WV1EmoteHelp : public wvh::WVHAction {
public:
    using WVHAction::WVHAction;
    bool OnStart() override;
};

class WV1BastienNextOutfit : public wvh::WVHAction {
public:
    // The outfits in the order they are put on.
    static constexpr const char* kOutfits[] = {"mitten", "mittenvest", "mittenvesthelmet"};

    using WVHAction::WVHAction;
    bool OnStart() override;
};

// How a keyword reaches the action registry; the game passes WVHAction::Register.
using WV1ActionRegistrar = void (*)(const std::string& keyword, wvh::WVHAction::Creator creator);

// Registers the game's nine keywords in their fixed order; "dialog" replaces the framework's.
// Called from the game framework factory's action-registration hook.
void RegisterWV1Actions(WV1ActionRegistrar registrar = &wvh::WVHAction::Register);

}  // namespace wv1
