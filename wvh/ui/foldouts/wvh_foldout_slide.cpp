/*
 * Slides a menu's panel sideways and cross-fades the pages on its holders, both driven by one
 * timer. OpenSubpanel only records which holder comes in and which goes out and starts the timer;
 * Tick then moves the panel, sets the fades and settles the open state at the end. Fade shaders
 * are owned by m_FadeShaders while the widgets keep plain pointers to them, so a widget is always
 * given its new shader before the old one is freed.
 */
#include "wvh/ui/foldouts/wvh_foldout_slide.h"

#include <vector>

#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/ui/widget/widget.h"
#include "wvh/ui/subpanels/wvh_subpanel.h"

namespace wvh {

namespace {

WVHSubpanel* SubpanelOf(ui::UIWidget* holder) { return static_cast<WVHSubpanel*>(holder->GetUserData()); }

}  // namespace

// Widgets still pointing at a shader of the map must let go of it before the map frees it. The
// map's keys may be dead widgets, so they are only compared with the living ones and never
// followed.
WVHFoldoutSlide::~WVHFoldoutSlide() {
    if (m_FadeShaders.empty()) return;
    // The popup manager may have dropped the panel already: only holders still inside it are
    // touched.
    gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup(m_PopupName);
    ui::UIWidget* panel = popup ? popup->GetPanel() : nullptr;
    if (!panel) return;
    std::vector<ui::UIWidget*> alive;
    panel->GetChildren(alive, true);
    alive.push_back(panel);
    for (ui::UIWidget* widget : alive) {
        auto it = m_FadeShaders.find(widget);
        // A widget that has since been given another shader keeps it.
        if (it != m_FadeShaders.end() && widget->GetShader() == it->second.get()) widget->SetShader(nullptr, false);
    }
}

// The fade shaders stay in the map, since holders may still point at them.
void WVHFoldoutSlide::Reset(ui::UIWidget* buttonsHolder) {
    m_ButtonsHolder = buttonsHolder;
    m_Open = m_SlidingIn = false;
    m_FadingOut = m_FadingIn = m_Current = nullptr;
    m_Placed = false;
}

// Requests during an animation are ignored, not queued. Closed with a holder means slide in; open
// with another holder means a cross-fade in place; open with null means slide out.
void WVHFoldoutSlide::OpenSubpanel(ui::UIWidget* holder) {
    if (IsAnimating() || holder == m_Current) return;
    if (!m_Open) {
        if (!holder) return;
        m_FadingIn = m_Current = holder;
        m_SlidingIn = true;
        m_FadingOut = nullptr;
        m_SlideTimer.Start(kSlideSeconds);
        if (WVHSubpanel* page = SubpanelOf(holder)) page->Init();
        // Starts at alpha 0 before Show, so the page does not flash at full strength for a frame.
        GiveFadeShader(holder, 0.0f);
        holder->Show();
        return;
    }
    ui::UIWidget* previous = m_Current;
    m_SlidingIn = false;
    m_FadingOut = previous;
    m_Current = m_FadingIn = holder;
    m_SlideTimer.Start(kSlideSeconds);
    if (holder) {
        if (WVHSubpanel* page = SubpanelOf(holder)) page->Init();
        GiveFadeShader(holder, 0.0f);
        holder->Show();
    }
    if (previous) GiveFadeShader(previous, 1.0f);
}

void WVHFoldoutSlide::Tick(float dt, gameflow::UIPopup* popup) {
    ui::UIWidget* root = popup ? popup->GetPanel() : nullptr;
    if (!m_Placed) {
        m_Placed = true;
        if (m_ButtonsHolder && root) {
            // Moves the panel so that the button column starts at the left edge: with the column
            // 300 inside the panel, the panel goes to -300.
            root->SetPos({-ButtonsX(), 0.0f});
            // A tick of zero seconds lets the opening transition see the new position without
            // using up time.
            if (gameflow::UIPopupTransition* opening = popup->GetTransition()) opening->Tick(0.0f, *popup);
        }
    }
    if (!IsAnimating()) return;
    m_SlideTimer.Tick(dt);
    const float p = m_SlideTimer.GetProgress();
    const bool done = m_SlideTimer.IsDone();
    if (root && m_ButtonsHolder) {
        const float x = ButtonsX();
        // With an offset of 300 and progress 0.25, closing puts the panel at -75 and opening at
        // -225. A switch between pages matches neither case, so the panel stays still.
        if (!m_FadingIn && !m_SlidingIn) root->SetPos({p * -x, 0.0f});
        else if (!m_FadingOut && m_SlidingIn) root->SetPos({(1.0f - p) * -x, 0.0f});
    }
    if (m_FadingOut) {
        if (done) {
            GiveFadeShader(m_FadingOut, 0.0f);
            m_FadingOut->Hide();
        } else {
            SetAlpha(m_FadingOut, 1.0f - p);
        }
    }
    if (m_FadingIn) {
        // A fully visible page needs no fade, so it goes back to being drawn without the shader.
        if (done) DropFadeShader(m_FadingIn);
        else SetAlpha(m_FadingIn, p);
    }
    if (!done) return;
    // A finished switch changes nothing here; only a close, with no incoming page, ends the open
    // state.
    if (m_Open) {
        if (!m_FadingIn) m_Open = m_SlidingIn = false;
    } else if (m_FadingIn) {
        m_Open = true;
        m_SlidingIn = false;
    }
}

// If there is no renderer or the clone fails, the holder gets no shader and its map entry goes:
// the page then shows and hides without a fade.
void WVHFoldoutSlide::GiveFadeShader(ui::UIWidget* holder, float alpha) {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    std::unique_ptr<graphics::Shader> shader = renderer ? renderer->CloneShaderPackage(kFadePackage) : nullptr;
    if (shader) shader->SetParameter(kFadeParameter, alpha);
    // Must precede the map change below, which frees the holder's former shader.
    holder->SetShader(shader.get(), false);
    if (shader) m_FadeShaders[holder] = std::move(shader);
    else m_FadeShaders.erase(holder);
}

void WVHFoldoutSlide::DropFadeShader(ui::UIWidget* holder) {
    holder->SetShader(nullptr, false);
    m_FadeShaders.erase(holder);
}

void WVHFoldoutSlide::SetAlpha(ui::UIWidget* holder, float alpha) {
    if (graphics::Shader* shader = holder->GetShader()) shader->SetParameter(kFadeParameter, alpha);
}

// Widget positions are screen positions: the column's offset is taken from its parent's.
float WVHFoldoutSlide::ButtonsX() const {
    if (!m_ButtonsHolder) return 0.0f;
    const ui::UIWidget* parent = m_ButtonsHolder->GetParent();
    // Stays the same while the panel slides: column at 0 and parent at -300 give 300, as do column
    // at 300 and parent at 0.
    return m_ButtonsHolder->GetPos().x - (parent ? parent->GetPos().x : 0.0f);
}

}  // namespace wvh
