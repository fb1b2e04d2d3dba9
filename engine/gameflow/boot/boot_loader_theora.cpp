/*
 * Plays a clip as a boot page, with a UI panel over it. SetImage opens the stream and holds it
 * paused, the first Tick releases it, and the base class's counters decide the phase while the end
 * of the clip can cut the stay short. The panel is used between OnStart and OnEnd; its button
 * keeps a raw pointer to the page, so the handler must be unbound before the page goes.
 */
#include "engine/gameflow/boot/boot_loader_theora.h"

#include "engine/core/log/logger.h"
#include "engine/graphics/video/theora_stream.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/video/video_fit.h"
#include "engine/ui/widget/widget.h"

namespace gameflow {

BootLoaderTheora::BootLoaderTheora(BootLoader& owner) : BootLoaderState(owner) {}

BootLoaderTheora::~BootLoaderTheora() {
    // A page ended by the boot loader's end, not by OnEnd, leaves no handler behind.
    if (ui::UIWidget* button = FindSkipButton()) button->SetEventHandler(ui::kEventLmbRelease, {});
}

void BootLoaderTheora::SetImage(const std::string& name) {
    BootLoaderState::SetImage(name);
    m_stream = ui::OpenVideo(name);
    if (!m_stream) return;
    m_stay.Start(m_stream->GetDuration());
    m_stream->SetLoop(false);
    m_stream->Tick();
    // Time spent between opening the clip and the page's first tick does not run it, because Tick
    // lifts this pause.
    m_stream->SetPaused(true);
    m_waitingToStart = true;
}

bool BootLoaderTheora::IsValid() { return m_stream != nullptr; }

void BootLoaderTheora::OnStart() {
    ui::UIManager& manager = ui::UIManager::GetInstance();
    m_panel = manager.AddPanelEx(kPanelFile);
    // Without a panel the clip still plays. The UI is then not turned on, and OnEnd returns early
    // in the same case, so it does not turn off what was not turned on here.
    if (!m_panel) return;
    manager.SetEnabled(true);
    manager.SortPanelByLayer(m_panel);
    m_panel->Show();
    if (ui::UIWidget* button = FindSkipButton()) button->SetEventHandler(ui::kEventLmbRelease, {&OnSkipButton, this});
}

void BootLoaderTheora::OnEnd() {
    if (!m_panel) return;
    ui::UIManager::GetInstance().SetEnabled(false);
    // Unbinding has to come before m_panel is cleared, since FindSkipButton reaches the button
    // through it.
    if (ui::UIWidget* button = FindSkipButton()) button->SetEventHandler(ui::kEventLmbRelease, {});
    if (ui::UIManager::GetInstance().IsPanel(m_panel)) m_panel->Hide();
    m_panel = nullptr;
}

ui::UIWidget* BootLoaderTheora::FindSkipButton() const {
    if (!m_panel || !ui::UIManager::GetInstance().IsPanel(m_panel)) return nullptr;
    return m_panel->FindChild(kSkipButton);
}

// The first argument is the page pointer bound in OnStart. The call goes straight to
// SkipToFadeOut, not through BootLoader::Skip, so m_allowSkip is not consulted.
bool BootLoaderTheora::OnSkipButton(void* page, int32_t /*eventId*/, ui::UIWidget* /*widget*/) {
    auto* self = static_cast<BootLoaderTheora*>(page);
    if (self->m_stream)
        LOG_COMMENT << "Boot clip skipped by its button at " << self->m_stream->GetLastTime() << " of "
                    << self->m_stream->GetDuration() << " s";
    self->SkipToFadeOut();
    return true;
}

void BootLoaderTheora::Tick(float dt) {
    // The base moves the phases first, so the stay test below sees this tick's state.
    BootLoaderState::Tick(dt);
    if (!m_stream) return;
    if (m_waitingToStart) {
        m_stream->SetPaused(false);
        m_waitingToStart = false;
    }
    const bool playing = !m_stay.IsDone() && (m_fadeIn.IsDone() || m_playDuringFadeIn);
    // The end of the clip starts the fade-out.
    if (playing && m_stream->IsDone()) m_stay.m_remaining = -1.0f;
    m_stream->Tick();
}

void BootLoaderTheora::Render() {
    if (!m_stream) return;
    const math::Vec2 uv = m_stream->GetUVScale();
    math::Vec2 position{0.0f, 0.0f};
    math::Vec2 size{1.0f, 1.0f};
    // A valid fraction of 0.75 by 0.5 gives a picture of that size at 0.125, 0.25, which leaves
    // equal margins on opposite sides.
    if (!m_fullscreen) {
        size = uv;
        position = math::Vec2{(1.0f - uv.x) / 2.0f, (1.0f - uv.y) / 2.0f};
    }
    ui::DrawVideoQuad(*m_stream, position, size, math::Vec2{0.0f, 0.0f}, uv, 0xFFFFFFFFu);
    if (m_panel) ui::UIManager::GetInstance().Render(math::Vec2{0.0f, 0.0f}, 1.0f);
    DrawFadeQuad();
}

}  // namespace gameflow
