#pragma once
// Actions that show the player something other than speech; each finishes in the frame in
// which it starts:
//   "emote", "emote_noheart" [emote, timeout]: an emote bubble over the owner, or over its
//        customer group, with the group's hearts (none for "emote_noheart");
//   "emote_end": closes that emote bubble;
//   "prop_alert", "alert" / "prop_stop_alert", "stop_alert": puts a prompt bubble on the
//        issuing prop (or on the owner when there is none) / takes it off again;
//   "floater" [text key, r, g, b, a]: a floating text in that colour over the owner;
//   "trigger_tip" [tip], "end_tip": opens and closes the level's tip popup;
//   "set_attention" [object]: moves the attention marker (an empty name switches it off);
//   "force_show_gamescreen_ui": shows the HUD's panel.
// Registered with the dialogs (RegisterDialogActions, wvh_dialog_actions.h).

#include "wvh/objects/actions/wvh_action.h"

namespace wvh {

class WVHEmote : public WVHAction {
public:
    WVHEmote(WVHActor* owner, bool hideHearts) : WVHAction(owner), m_HideHearts(hideHearts) {}

    void DescribeParams() override;
    bool OnStart() override;
    bool HidesHearts() const { return m_HideHearts; }

private:
    bool m_HideHearts;
};

class WVHEmoteStop : public WVHAction {
public:
    using WVHAction::WVHAction;
    bool OnStart() override;
};

class WVHAlert : public WVHAction {
public:
    static constexpr const char* kEmote = "emote_prompt";
    static constexpr float kScale = 0.7f;

    WVHAlert(WVHActor* owner, bool start) : WVHAction(owner), m_Start(start) {}
    bool OnStart() override;
    bool IsStart() const { return m_Start; }

private:
    bool m_Start;
};

class WVHDoFloater : public WVHAction {
public:
    using WVHAction::WVHAction;
    // A floating text is no behaviour of the actor's own.
    bool IsBehaviour() override { return false; }
    bool OnStart() override;
};

class WVHTriggerTip : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    bool OnStart() override;
};

class WVHEndTip : public WVHAction {
public:
    using WVHAction::WVHAction;
    bool OnStart() override;
};

class WVHSetAttention : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    bool OnStart() override;
};

class WVHShowGamescreenUI : public WVHAction {
public:
    using WVHAction::WVHAction;
    bool OnStart() override;
};

}  // namespace wvh
