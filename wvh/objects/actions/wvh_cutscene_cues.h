#pragma once
// The cues that scripted cutscenes exchange with their actors. Each finishes in the frame in
// which it starts:
//   "~~endcsline"    queued by the cutscene after each actor line: tells the playing cutscene
//                    that the owner's line is over (nothing outside a cutscene);
//   "continue"       ends the dialogs of the playing cutscene's actors;
//   "show_continue", "hide_continue"   show or hide the cutscene's continue button.

#include <memory>

#include "engine/core/containers/meta_factory.h"
#include "wvh/objects/actions/wvh_action.h"

namespace wvh {

class WVHCutsceneManager;

class WVHActionEndCSLine : public WVHAction {
public:
    using WVHAction::WVHAction;
    // The cue is no behaviour of the actor's own.
    bool IsBehaviour() override { return false; }
    bool OnStart() override;
};

class WVHContinueDialog : public WVHAction {
public:
    using WVHAction::WVHAction;
    bool OnStart() override;
};

class WVHHideShowContinue : public WVHAction {
public:
    WVHHideShowContinue(WVHActor* owner, bool show) : WVHAction(owner), m_Show(show) {}
    bool OnStart() override;
    bool IsShow() const { return m_Show; }

private:
    bool m_Show;
};

// Registers the four cue keywords (keep semantics: existing entries stay).
void RegisterCutsceneCueActions(num::MetaFactory1<WVHAction, WVHActor*>& factory);

}  // namespace wvh
