/*
 * Passes cues from an actor's action list to the cutscene manager of the actor's level. The work
 * happens in OnStart, which also marks the action done, so no cue carries state into a later
 * frame. With no level or no manager the cue does nothing but still finishes and answers true.
 */
#include "wvh/objects/actions/wvh_cutscene_cues.h"

#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wvh {

namespace {

// Null when the action has no owner or the owner no level, so callers need just one check.
WVHCutsceneManager* ManagerOf(const WVHAction& action) {
    WVHLevelBase* level = action.GetOwner() ? action.GetOwner()->GetLevel() : nullptr;
    return level ? level->GetCutsceneManager() : nullptr;
}

}  // namespace

bool WVHActionEndCSLine::OnStart() {
    WVHLevelBase* level = GetOwner()->GetLevel();
    if (level && level->IsCutscenePlaying()) {
        if (WVHCutsceneManager* manager = level->GetCutsceneManager()) manager->OnEndCSLine(GetOwner());
    }
    SetDone(true);
    return true;
}

bool WVHContinueDialog::OnStart() {
    if (WVHCutsceneManager* manager = ManagerOf(*this)) manager->Continue();
    SetDone(true);
    return true;
}

bool WVHHideShowContinue::OnStart() {
    if (WVHCutsceneManager* manager = ManagerOf(*this)) manager->SetContinueVisible(m_Show);
    SetDone(true);
    return true;
}

namespace {

// A creator receives the owner alone, so the show flag is fixed as a template argument.
template <bool Show>
std::unique_ptr<WVHAction> MakeHideShow(WVHActor* owner) {
    return std::make_unique<WVHHideShowContinue>(owner, Show);
}

}  // namespace

void RegisterCutsceneCueActions(num::MetaFactory1<WVHAction, WVHActor*>& factory) {
    factory.Register("~~endcsline", &MakeAction<WVHActionEndCSLine>);
    factory.Register("show_continue", &MakeHideShow<true>);
    factory.Register("hide_continue", &MakeHideShow<false>);
    factory.Register("continue", &MakeAction<WVHContinueDialog>);
}

}  // namespace wvh
