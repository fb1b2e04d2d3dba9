/*
 * Supplies the timer-driven life of a text animation and the keyword factory that creates the
 * concrete kinds. A running timer ends either in a repeat or in Finish, which derived classes with
 * their own timing call as well.
 */
#include "engine/text/anim/font_animation.h"

#include "engine/text/anim/font_anim_kinds.h"

namespace fonts {

void FontAnimation::Reset() { m_timer.m_remaining = m_timer.m_duration; }

void FontAnimation::Tick(float dt) {
    if (!IsActive()) return;
    m_timer.Advance(dt);
    if (m_timer.m_remaining >= 0.0f) return;
    if (IsRepeating()) {
        // The timer goes back to its full duration, so any time past the end is dropped, not
        // carried into the next round.
        m_timer.m_remaining = m_timer.m_duration;
        OnRepeat();
    } else {
        Finish();
    }
}

void FontAnimation::Finish() {
    if (m_finished) return;
    // Set before the notifications, so a Finish called from inside one of them returns at once.
    m_finished = true;
    OnFinished();
    if (m_finishedCallback) m_finishedCallback(*this, m_userData);
}

namespace {

template <typename T>
std::unique_ptr<FontAnimation> Make(std::string parameters) {
    return std::make_unique<T>(std::move(parameters));
}

// The creators registered below take just the parameter string, so each flip direction has its own
// function to supply the extra argument.
std::unique_ptr<FontAnimation> MakeFlipH(std::string parameters) {
    return std::make_unique<FontAnimFlip>(std::move(parameters), true);
}

std::unique_ptr<FontAnimation> MakeFlipV(std::string parameters) {
    return std::make_unique<FontAnimFlip>(std::move(parameters), false);
}

}  // namespace

void FontAnimation::RegisterTypes(FontAnimationFactory& factory) {
    factory.Register("bounce", &Make<FontAnimBounce>);
    factory.Register("drop", &Make<FontAnimDrop>);
    factory.Register("scale", &Make<FontAnimScale>);
    factory.Register("flip_h", &MakeFlipH);
    factory.Register("flip_v", &MakeFlipV);
}

FontAnimationFactory& FontAnimationFactory::Instance() {
    static FontAnimationFactory* factory = [] {
        // Allocated and never deleted, so it outlasts the destruction of other statics at exit.
        // RegisterTypes receives it as an argument because calling Instance here would re-enter
        // this initialisation.
        static FontAnimationFactory& made = *new FontAnimationFactory();
        FontAnimation::RegisterTypes(made);
        return &made;
    }();
    return *factory;
}

}  // namespace fonts
