#include "demos/wv1/devtools/wv1_media_page.h"

#include "demos/wv1/devtools/wv1_lists.h"
#include "demos/wv1/wv1_states.h"
#include "engine/anim/bones/vanim_instance.h"
#include "engine/anim/widgets/ui_vanim_widget.h"
#include "engine/core/log/logger.h"
#include "engine/gameflow/flow/game_flow_manager.h"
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

MediaPageState::MediaPageState(camera::AbstractCamera* camera) : UIState(camera, kMediaPanel) {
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
    return UIState::OnEnterUI();
}

bool MediaPageState::Tick(float dt) {
    const bool ticked = UIState::Tick(dt);
    ReportButtonAnimation();
    return ticked;
}

void MediaPageState::ReportButtonAnimation() {
    const auto* button = dynamic_cast<const ui::UIVAnimWidget*>(GetWidget("CatButton"));
    if (!button) return;
    const std::string& playing = button->GetPlayer().GetAnimationName();
    if (playing.empty() || playing == m_buttonAnimation) return;
    m_buttonAnimation = playing;
    LOG_COMMENT << "Media: button plays " << playing;
}

}  // namespace wv1
