/*
 * Runs the timed life of a boot page on three counters that take turns, with a sound counter
 * running beside them. Tick advances the first phase that still runs, and GetAlpha tests the
 * phases in the same order to turn them into a brightness. Ending a phase early means setting its
 * remaining time to -1, which is how a skip works. Derived pages build on these counters and add
 * the drawing.
 */
#include "engine/gameflow/boot/boot_loader_state.h"

#include "engine/audio/audio.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/colour.h"
#include "engine/gameflow/boot/boot_state_factory.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"

namespace gameflow {

namespace {

constexpr float kDefaultPhaseSeconds = 1.0f;

// A negative remaining time marks a phase as over; exactly zero still counts as running.
bool IsRunning(const math::Counter& counter) { return counter.m_remaining >= 0.0f; }

}  // namespace

std::unique_ptr<BootLoaderState> BootLoaderState::CreateFromName(const std::string& kind, BootLoader& owner) {
    std::unique_ptr<BootLoaderState> state = BootStateFactory::Instance().Create(kind, owner);
    if (!state) {
        LOG_ERROR << "unable to create Visual object object " << kind;
        return nullptr;
    }
    state->SetKindName(kind);
    return state;
}

BootLoaderState::BootLoaderState(BootLoader& owner) : m_owner(owner) {
    m_fadeIn.Start(kDefaultPhaseSeconds);
    m_stay.Start(kDefaultPhaseSeconds);
    m_fadeOut.Start(kDefaultPhaseSeconds);
}

BootLoaderState::~BootLoaderState() {
    if (m_soundChannel != 0) audio::Audio::Instance().StopChannel(m_soundChannel);
}

void BootLoaderState::SetTimes(float stay, float fadeIn, float fadeOut) {
    m_stay.Start(stay);
    m_fadeIn.Start(fadeIn);
    m_fadeOut.Start(fadeOut);
}

void BootLoaderState::SetSound(const std::string& name, float soundTime) {
    m_soundName = name;
    // The default delay is copied from the fade-in's duration at this moment, so SetTimes has to
    // come before SetSound for a changed fade-in to count.
    m_soundCounter.Start(soundTime >= 0.0f ? soundTime : m_fadeIn.m_duration);
}

// One call advances one phase, and time left over at its end is not carried into the next. Done is
// set by a later tick than the one that ends the fade-out.
void BootLoaderState::Tick(float dt) {
    if (IsRunning(m_fadeIn)) {
        m_fadeIn.Tick(dt);
    } else if (IsRunning(m_stay)) {
        m_stay.Tick(dt);
    } else if (IsRunning(m_fadeOut)) {
        m_fadeOut.Tick(dt);
    } else {
        m_done = true;
    }

    if (!m_soundName.empty() && !m_soundCounter.IsDone()) {
        m_soundCounter.Tick(dt);
        if (m_soundCounter.IsDone()) m_soundChannel = audio::Audio::Instance().PlaySound(m_soundName, 1.0f, 0.0f);
    }
}

float BootLoaderState::GetAlpha() const {
    if (IsRunning(m_fadeIn)) return m_fadeIn.GetProgress();
    if (IsRunning(m_stay)) return 1.0f;
    return 1.0f - m_fadeOut.GetProgress();
}

void BootLoaderState::DrawFadeQuad() const {
    if (!IsRunning(m_fadeIn) && IsRunning(m_stay)) return;
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!renderer) return;
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    const uint32_t colour = ColorFromFloats(0.0f, 0.0f, 0.0f, 1.0f - GetAlpha());
    const uint32_t count =
        BuildQuad(math::Vec2{0.0f, 0.0f}, math::Vec2{1.0f, 1.0f}, math::Vec2{0.0f, 0.0f}, math::Vec2{1.0f, 1.0f},
                  colour, vertices);
    renderer->SetTexture(0, nullptr);
    renderer->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
}

void BootLoaderState::SkipToFadeOut() {
    // With the fade-in at 0.25 and a fade-out of 2 s, 0.5 s of fade-out remains; that is progress
    // 0.75, so the brightness is 0.25 again. Once the fade-in is over, the fade-out counter is
    // left alone, so a repeated skip does not restart it.
    if (IsRunning(m_fadeIn)) {
        // The fade-out starts where the fade-in got to, so the picture does not flash.
        m_fadeOut.m_remaining = m_fadeIn.GetProgress() * m_fadeOut.m_duration;
        m_fadeIn.m_remaining = -1.0f;
    }
    m_stay.m_remaining = -1.0f;
}

}  // namespace gameflow
