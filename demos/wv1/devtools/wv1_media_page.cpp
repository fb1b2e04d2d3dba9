/*
 * Wires the Media page's back and cat buttons in the constructor, then polls its widgets on each
 * tick. The base state's tick runs first; the two report methods then compare what the widgets
 * play with the name last logged and log only a change. Entering the page clears those names and
 * the step timer, so a later visit logs and reports afresh.
 */
#include "demos/wv1/devtools/wv1_media_page.h"

#include <utility>

#include "demos/wv1/devtools/wv1_lists.h"
#include "demos/wv1/wv1_states.h"
#include "engine/anim/bones/vanim_instance.h"
#include "engine/anim/widgets/ui_vanim_widget.h"
#include "engine/core/log/logger.h"
#include "engine/cutscene/entries/vfx_entry.h"
#include "engine/cutscene/widgets/ui_video_widget.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/transition_runner.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"

namespace wv1 {

namespace {

constexpr const char* kMediaPanel = "ui/media.ui";

bool MediaBackToLists(void*, int32_t, ui::UIWidget*) {
    gameflow::GameFlowManager::Instance().StartTransition(kScreenTransition, kListsState, "");
    return true;
}

bool OnButtonClick(void*, int32_t, ui::UIWidget*) {
    LOG_COMMENT << "Media: button clicked";
    return true;
}

}  // namespace

MediaPageState::MediaPageState(camera::AbstractCamera* camera, StepListener onStep)
    : UIState(camera, kMediaPanel), m_onStep(std::move(onStep)) {
    SetBackState(kListsState);
    ui::UIWidget::EventHandler handler;
    handler.callback = &MediaBackToLists;
    SetWidgetHandler("BackButton", ui::kEventLmbRelease, handler);
    handler.callback = &OnButtonClick;
    SetWidgetHandler("CatButton", ui::kEventLmbClick, handler);
}

MediaPageState::~MediaPageState() = default;

bool MediaPageState::OnEnterUI() {
    m_buttonAnimation.clear();
    m_videoShown.clear();
    m_stepReported = false;
    m_settledTime = 0.0f;
    return UIState::OnEnterUI();
}

bool MediaPageState::Tick(float dt) {
    const bool ticked = UIState::Tick(dt);
    ReportButtonAnimation();
    ReportVideo();
    const gameflow::TransitionRunner* runner = gameflow::GameFlowManager::Instance().GetTransitionRunner();
    // Time counts only while no transition is active, so the delay starts once the page has come
    // in. With a dt of 0.25 the fourth such tick reaches 1.0 and reports the step.
    if (!runner || !runner->IsActive()) m_settledTime += dt;
    if (!m_stepReported && m_settledTime >= kStepDelay) {
        m_stepReported = true;
        if (m_onStep) m_onStep("media");
    }
    return ticked;
}

void MediaPageState::ReportButtonAnimation() {
    const auto* button = dynamic_cast<const ui::UIVAnimWidget*>(GetWidget("CatButton"));
    if (!button) return;
    const std::string& playing = button->GetPlayer().GetAnimationName();
    // An empty name leaves the remembered one in place, so an animation that stops and resumes
    // under the same name is not logged twice.
    if (playing.empty() || playing == m_buttonAnimation) return;
    m_buttonAnimation = playing;
    LOG_COMMENT << "Media: button plays " << playing;
}

void MediaPageState::ReportVideo() {
    const auto* video = dynamic_cast<const ui::UIVideoWidget*>(GetWidget("Scene"));
    // A missing widget, or one of another type, ends up as a null entry, and nothing is logged.
    const cutscene::VFXEntry* entry = video ? video->GetEntry() : nullptr;
    if (!entry || entry->GetFileName() == m_videoShown) return;
    m_videoShown = entry->GetFileName();
    LOG_COMMENT << "Media: video shows " << m_videoShown;
}

}  // namespace wv1
