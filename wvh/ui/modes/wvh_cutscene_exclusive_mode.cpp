/*
 * Brackets a triggered cutscene between OnEnter, which stops the scene and plays the trigger, and
 * OnExit, which brings the HUD and the objects back. Tick ends the mode once the level reports no
 * cutscene playing, and RenderOverlay draws the optional fade. m_Played links the two ends: it is
 * set only when the trigger started something, and without it OnExit leaves the HUD and the
 * objects alone.
 */
#include "wvh/ui/modes/wvh_cutscene_exclusive_mode.h"

#include <vector>

#include "engine/anim/vfx/system/vfx_system.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/modes/wvh_mode_support.h"

namespace wvh {

namespace {

// The scene's objects as they stand now: stopping or resuming one may add or remove objects.
std::vector<WVHObj*> SceneObjects(WVHLevel& level) {
    std::vector<WVHObj*> objects;
    for (WVHObj* object : level.GetObjects()) objects.push_back(object);
    return objects;
}

}  // namespace

WVHCutsceneExclusiveMode::WVHCutsceneExclusiveMode(WVHLevel* level, const std::string& triggerName, bool fadeIn)
    : WVHLevelMode(level, kName), m_TriggerName(triggerName), m_FadeIn(fadeIn) {}

WVHCutsceneExclusiveMode::~WVHCutsceneExclusiveMode() = default;

void WVHCutsceneExclusiveMode::OnEnter() {
    m_Played = false;
    m_Fading = false;
    WVHCutsceneManager* manager = m_Level ? m_Level->GetCutsceneManager() : nullptr;
    if (!manager) {
        SetFinished(true);
        return;
    }
    vfx::VFXSystem::Instance().Reset();
    // Objects are stopped before the trigger plays, so PlayTrigger starts from a scene already at
    // rest. If it plays nothing, ResumeObjects below undoes this.
    StopObjects();
    WVHGameUI* hud = GetModeHud(m_Level);
    if (hud) hud->DropAutoFormBubble();
    if (WVHController* controller = WVHController::Of(m_Level)) controller->OnCleaningEvents();
    m_Played = manager->PlayTrigger(m_Level, m_TriggerName);
    if (!m_Played) {
        // Nothing of this trigger plays here: the stopped shop goes on as it was.
        ResumeObjects();
        SetFinished(true);
        return;
    }
    std::vector<WVHProp*> hidden;
    m_Level->GetCutsceneHiddenProps(hidden);
    const bool hide = manager->ShouldHideProps();
    // The props are set either way: a trigger that does not hide them makes them visible.
    for (WVHProp* prop : hidden) prop->SetVisible(!hide);
    SetHudPanelVisible(false);
    if (m_FadeIn) {
        m_Fading = true;
        m_FadeTimer.Start(kFadeSeconds);
    }
    m_Level->Resume();
    if (hud) hud->SetPauseButtonVisible(false);
}

void WVHCutsceneExclusiveMode::OnExit() {
    if (!m_Level) return;
    m_Level->SetAttention("");
    // Nothing to undo: OnEnter either stopped no objects or has already resumed them, and it had
    // not yet hidden the HUD.
    if (!m_Played) return;
    SetHudPanelVisible(true);
    if (WVHGameUI* hud = GetModeHud(m_Level)) hud->SetPauseButtonVisible(true);
    WVHCutsceneManager* manager = m_Level->GetCutsceneManager();
    if (!manager) return;
    // A skipped cutscene left its actors where it stopped them: they go back to their places.
    if (manager->ShouldResetActors()) m_Level->ResetActors(manager->GetResult());
    // Resuming comes after the reset, so the actors carry on from their restored places.
    ResumeObjects();
}

void WVHCutsceneExclusiveMode::Tick(float& step) {
    AdvanceModeEffects(m_Level, step);
    if (m_Fading) {
        m_FadeTimer.Tick(step);
        if (m_FadeTimer.IsDone()) m_Fading = false;
    }
    // The fade does not hold the mode open: a cutscene shorter than a second finishes it while
    // m_Fading is still true.
    SetFinished(!m_Level || !m_Level->IsCutscenePlaying());
}

void WVHCutsceneExclusiveMode::RenderOverlay(const math::Vec2&, float) {
    // The black thins out as the timer runs: 0.75 after a quarter of the fade.
    if (m_Fading) RenderBlackScreen(1.0f - m_FadeTimer.GetProgress());
}

// Needs a level, as does ResumeObjects; both callers have checked it. Objects that are neither
// actor nor prop are left running.
void WVHCutsceneExclusiveMode::StopObjects() {
    for (WVHObj* object : SceneObjects(*m_Level)) {
        if (auto* actor = dynamic_cast<WVHActor*>(object)) {
            actor->StopAllEffects();
            actor->OnStartCutscene();
        } else if (auto* prop = dynamic_cast<WVHProp*>(object)) {
            prop->StopAllEffects();
            prop->OnStartCutscene();
        }
    }
}

void WVHCutsceneExclusiveMode::ResumeObjects() {
    for (WVHObj* object : SceneObjects(*m_Level))
        if (dynamic_cast<WVHActor*>(object) || dynamic_cast<WVHProp*>(object)) object->OnEndCutscene();
}

// With an inventory bar that is not horizontal the panel keeps its visibility, both on entry and
// on exit.
void WVHCutsceneExclusiveMode::SetHudPanelVisible(bool visible) {
    WVHGameUI* hud = GetModeHud(m_Level);
    if (hud && hud->IsInventoryHorizontal()) hud->SetVisible(visible);
}

}  // namespace wvh
