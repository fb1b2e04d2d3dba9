/*
 * Shows queued full-height pictures in a popup panel, at most one per call of DoShowAds. That
 * method tests the head of the queue against the frame clock, takes it off and hands it to ShowAd,
 * which fits the picture, wires the close button and shows the panel. The queue and the last ad
 * time live in one process-wide state that the static methods share.
 */
#include "demos/wv1/ui/wv1_analytics.h"

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/time/clock.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/graphics/images/image.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"

namespace wv1 {

namespace {

struct AdState {
    std::deque<WV1AdRecord> queue;
    float lastAdTime = 0.0f;
};

AdState& State() {
    // Allocated and never deleted, so no destructor runs at exit and code that runs late in the
    // shutdown can still reach the queue.
    static AdState& state = *new AdState();
    return state;
}

float ClockTime() { return gameflow::GameFlowManager::Instance().GetClock().GetTime(); }

}  // namespace

ui::UIWidget* WV1Analytics::LoadAdPanel() {
    gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().GetPopup(kAdPanel, false, true);
    return popup ? popup->GetPanel() : nullptr;
}

void WV1Analytics::DoShowAds() {
    AdState& state = State();
    if (state.queue.empty() || !state.queue.front().enabled) return;
    const float now = ClockTime();
    // The last time starts at 0, so the first ad waits too: with an interval of 60 nothing shows
    // until the clock reads 60. After an ad at 100 the next such ad is due at 160.
    if (now - state.lastAdTime < state.queue.front().interval) return;
    state.lastAdTime = now;

    // Copied, because pop_front destroys the element. It leaves the queue before the checks below,
    // so an ad that can't be shown isn't tried again.
    const WV1AdRecord ad = state.queue.front();
    state.queue.pop_front();
    if (!gameflow::UIPopupManager::Instance().GetPopup(kAdPanel, false, false)) {
        LOG_COMMENT << kNoUIMessage;
        return;
    }
    if (ui::UIWidget* panel = ui::UIManager::GetInstance().GetPanel(kAdPanel)) ShowAd(*panel, ad);
}

bool WV1Analytics::ShowAd(ui::UIWidget& panel, const WV1AdRecord& ad) {
    ui::UIWidget* image = panel.FindChild(kAdImage);
    if (!image) {
        LOG_WARNING << "The ad panel has no \"" << kAdImage << "\"; ad \"" << ad.id << "\" dropped";
        return false;
    }
    image->SetSpriteImage(0, ad.image);
    ui::UISprite& sprite = image->GetSprite(0);
    const graphics::Image* texture = sprite.GetImage();
    // The picture fills the screen's height: a picture without height cannot be scaled.
    if (!texture || texture->GetWidth() == 0 || texture->GetHeight() == 0) {
        LOG_WARNING << "Couldn't load the ad picture \"" << ad.image << "\"; ad \"" << ad.id << "\" dropped";
        return false;
    }
    // The engine's images have their picture's own pixel size: the picture covers its
    // whole texture.
    sprite.SetUV(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
    math::Vec2 size;
    // One factor, taken from the height, scales both sides and so keeps the picture's proportions.
    sprite.GetSize(size, math::GetScreenMetrics().height / static_cast<float>(texture->GetHeight()));
    image->SetSize(size);
    // The screen is 1 wide in these units: a width of 0.8 starts at 0.1, and a width of 1.2 at
    // -0.1, overhanging both sides equally.
    image->SetPos(math::Vec2((1.0f - size.x) * 0.5f, 0.0f));

    SetUpCloseButton(panel);
    ui::UIManager::GetInstance().SortPanelByLayer(&panel);
    panel.Show();
    return true;
}

void WV1Analytics::SetUpCloseButton(ui::UIWidget& panel) {
    ui::UIWidget* button = panel.FindChild(kCloseButton);
    if (!button) return;
    for (int32_t state = 0; state < 3; ++state) button->SetSpriteImage(state, kCloseImages[state]);
    // The handler gets no user data; it looks the panel up by name at the click and so holds no
    // pointer to it.
    button->SetEventHandler(ui::kEventLmbRelease, {&WV1Analytics::OnCloseReleased, nullptr});
    button->SetVisible(true);
}

bool WV1Analytics::OnCloseReleased(void*, int32_t, ui::UIWidget*) {
    if (ui::UIWidget* panel = ui::UIManager::GetInstance().GetPanel(kAdPanel)) panel->Hide();
    return true;
}

void WV1Analytics::QueueAd(const WV1AdRecord& ad) { State().queue.push_back(ad); }

const std::deque<WV1AdRecord>& WV1Analytics::GetQueue() { return State().queue; }

float WV1Analytics::GetLastAdTime() { return State().lastAdTime; }

// Ends a running wait as well: with the clock at 500 and an interval of 60, an ad queued after
// this is due at once.
void WV1Analytics::Reset() {
    State().queue.clear();
    State().lastAdTime = 0.0f;
}

}  // namespace wv1
