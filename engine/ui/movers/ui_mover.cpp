/*
 * Runs timed changes on a widget. Tick uses up the delay first, then either finishes an instant
 * mover in a single tick or calls Update until the duration counter drops below zero and Finish
 * follows. Most subclasses set their end state in Finish and then call UIMover::Finish, which runs
 * the script and the callback.
 */
#include "engine/ui/movers/ui_mover.h"

#include <cstdlib>

#include "engine/core/math/random.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/ui/widget/widget.h"

namespace ui {

namespace {
MoverParticlesMaker g_particlesMaker = nullptr;
}  // namespace

// UIPart reads the maker in its constructor, so it must be installed before such movers are
// created.
void SetMoverParticlesMaker(MoverParticlesMaker maker) { g_particlesMaker = maker; }

UIMover::UIMover(UIWidget* widget, float delay, float duration, bool marksDone)
    : m_widget(widget), m_marksDone(marksDone), m_instant(duration <= 0.0f) {
    m_duration.Start(duration);
    m_delay.Start(delay);
}

// For a timed mover the negative remaining time makes the next Tick past the delay report done,
// while m_stopped keeps that Tick from calling Finish.
void UIMover::Stop() {
    m_stopped = true;
    m_duration.m_remaining = -1.0f;
}

void UIMover::Tick(float dt) {
    // The tick that uses up the delay does nothing else, and its leftover time is not passed on to
    // the duration. A counter at exactly 0 still takes one tick.
    if (m_delay.m_remaining >= 0.0f) {
        m_delay.Advance(dt);
        return;
    }
    if (m_instant) {
        Finish();
        m_done = true;
        return;
    }
    // Set before Update and Finish so that a Finish override can take it back, as UIPart does
    // while particles live.
    m_done = m_duration.m_remaining < 0.0f;
    Update(dt);
    if (m_duration.m_duration > 0.0f) {
        m_duration.Advance(dt);
        if (m_duration.m_remaining < 0.0f && !m_stopped) Finish();
    }
}

void UIMover::Finish() {
    if (m_stopped) return;
    if (m_marksDone) m_done = true;
    if (!m_script.empty() && m_widget) {
        // The flag is true only during the call. It is cleared, and the callback read, after the
        // script returns, so the script must not destroy this mover.
        m_runningScript = true;
        m_widget->GetHost().RunScript(m_script);
        m_runningScript = false;
    }
    // User data alone counts as having a callback, so the pointer itself is tested before the
    // call.
    if (HasFinishCallback() && m_callback) m_callback(m_callbackData, this);
}

// ---- UISetImage ----

UISetImage::UISetImage(ui::UIWidget* widget, float delay, const std::string& imageName)
    : UIMover(widget, delay, 0.0f, true), m_imageName(imageName) {}

void UISetImage::Finish() {
    if (m_widget) m_widget->SetStateImage(0, m_imageName);
    UIMover::Finish();
}

// ---- UIXFade ----

UIXFade::UIXFade(ui::UIWidget* widget, float delay, float duration, float alphaFrom, float alphaTo)
    : UIMover(widget, delay, duration, true) {
    // The colour is packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
    // 0x80FF8000 gives 1.0, about 0.5 and 0. Its own alpha is dropped in favour of alphaFrom and
    // alphaTo. Without a widget white is used.
    uint32_t colour = widget ? widget->GetColor() : 0xFFFFFFFFu;
    const float rgb[3] = {((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f};
    for (int i = 0; i < 3; ++i) m_start[i] = m_end[i] = rgb[i];
    m_start[3] = alphaFrom;
    m_end[3] = alphaTo;
}

void UIXFade::Update(float dt) {
    if (!m_widget) return;
    const float p = GetProgress();
    float c[4];
    for (int i = 0; i < 4; ++i) c[i] = m_start[i] + (m_end[i] - m_start[i]) * p;
    m_widget->SetColor(c[0], c[1], c[2], c[3]);
}

void UIXFade::Finish() {
    // Tick calls Update before it advances the counter, so the last Update falls short of the end;
    // this sets the exact final value.
    if (m_widget) m_widget->SetColor(m_end[0], m_end[1], m_end[2], m_end[3]);
    UIMover::Finish();
}

// ---- UIMove ----

UIMove::UIMove(ui::UIWidget* widget, float delay, float duration, const math::Vec2& from, const math::Vec2& to)
    : UIMover(widget, delay, duration, true), m_from(from), m_to(to) {}

void UIMove::Update(float dt) {
    // Linear: from x 0.2 to 0.6 at progress 0.5 gives 0.4.
    if (m_widget) m_widget->SetPos(m_from + (m_to - m_from) * GetProgress());
}

void UIMove::Finish() {
    if (m_widget) m_widget->SetPos(m_to);
    UIMover::Finish();
}

// ---- UIHide ----

UIHide::UIHide(ui::UIWidget* widget) : UIMover(widget, 0.0f, 0.0f, true) {}

void UIHide::Finish() {
    // A second call returns here, so it cannot hide a widget that was shown again in the meantime.
    if (m_done) return;
    m_done = true;
    m_stopped = true;
    if (!m_widget) return;
    m_widget->SetVisible(false);
    if (ui::UIWidget::GetUnloadWhenHidden()) m_widget->UnloadImages();
}

// ---- UIPart ----

UIPart::UIPart(ui::UIWidget* widget, float delay, float duration, const std::string& particleFile)
    : UIMover(widget, delay, duration, false), m_target(widget) {
    if (!particleFile.empty() && ui::g_particlesMaker) m_particles = ui::g_particlesMaker(particleFile);
    if (m_particles && m_particles->GetGroupCount() > 0) m_emission = m_particles->GetEmissionCount(0);
    if (!widget) return;
    // A widget without a visual of its own passes the effect to its first child that has one; if
    // no child has, the widget itself stays the target.
    if (!widget->HasVisual()) {
        for (const auto& entry : widget->GetChildList())
            if (entry.value && entry.value->HasVisual()) {
                m_target = entry.value;
                break;
            }
    }
    m_target->EnableMask();
}

UIPart::~UIPart() = default;

// Emits the full count of each group in one burst at random outline points. The outline is built
// on the first call only, so later size changes of the target do not alter it.
void UIPart::Start() {
    if (!m_particles || !m_target) return;
    if (!m_edgeBuilt) {
        const math::Vec2 size = m_target->GetSize();
        // One side more than 1.5 times the other: 0.3 by 0.1 is elongated, 0.2 by 0.15 is not.
        const bool elongated = size.x > 1.5f * size.y || size.y > 1.5f * size.x;
        m_edge.BuildFromWidget(*m_target, 2.0f, 0.0f, true, elongated ? 0 : 2);
        m_edgeBuilt = true;
    }
    m_started = true;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    math::Random& random = math::Random::Instance();
    const std::vector<math::Vec2>& points = m_edge.GetPoints();
    for (int32_t group = 0; group < m_particles->GetGroupCount(); ++group) {
        const int32_t count = m_particles->GetEmissionCount(group);
        for (int32_t i = 0; i < count; ++i) {
            // The empty test also prevents a modulo by zero; the burst then gathers at the
            // target's position.
            math::Vec2 point = points.empty() ? math::Vec2{0.0f, 0.0f} : points[std::rand() % points.size()];
            // Up to 5 pixels each way, turned into screen fractions.
            math::Vec2 jitter{random.RangeFloat(-5.0f, 5.0f) * screen.invWidth,
                              random.RangeFloat(-5.0f, 5.0f) * screen.invHeight};
            m_particles->Emit(group, m_target->GetPos() + point + jitter);
        }
    }
}

void UIPart::Update(float dt) {
    if (m_stopped) return;
    if (!m_started) Start();
    if (m_particles) m_particles->Advance(dt);
}

void UIPart::Finish() {
    if (!m_stopped) {
        // Finished before its first Update, the mover still emits its burst and stays alive to
        // show it.
        if (m_particles && !m_started) {
            Start();
            m_done = false;
            return;
        }
        // Only group 0 is watched. Returning here skips UIMover::Finish, so script and callback
        // wait until its particles are gone.
        if (m_particles && m_particles->GetGroupCount() > 0 && m_particles->GetLiveCount(0) > 0) {
            m_done = false;
            return;
        }
    }
    UIMover::Finish();
}

void UIPart::PostRender() {
    if (m_particles) m_particles->Draw({0.0f, 0.0f}, 1.0f);
}

}  // namespace ui
