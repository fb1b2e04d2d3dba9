#pragma once
// FontAnimation: a text animation that runs glyph by glyph. The owner creates one by keyword
// through FontAnimationFactory ("bounce", "drop", "scale", "flip_h", "flip_v", each with a
// parameter string such as "time[0.5], delay[0.2], norepeat"), gives it the text, advances
// it every frame and attaches it to the font for the duration of a draw; the font calls
// AnimateGlyph for every glyph quad it writes.
//
// The owner's calling order: create, SetKeyword; SetText then Init to start; every frame
// SetText (current text) and Tick (dt seconds, 0 while paused); delete it once IsFinished.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/containers/meta_factory.h"
#include "engine/core/math/counter.h"
#include "engine/text/fonts/font_draw_hooks.h"

namespace fonts {

class FontAnimationFactory;

class FontAnimation : public FontGlyphAnimator {
public:
    // Called once, when the animation finishes.
    using FinishedCallback = void (*)(FontAnimation& animation, void* userData);

    explicit FontAnimation(std::string parameters) : m_parameters(std::move(parameters)) {}
    ~FontAnimation() override = default;
    FontAnimation(const FontAnimation&) = delete;
    FontAnimation& operator=(const FontAnimation&) = delete;

    // Reads the parameter string given at construction.
    virtual void Init() = 0;
    virtual void OnFinished() {}
    virtual void OnRepeat() {}
    // Starts over: the base restarts its timer.
    virtual void Reset();
    // Advances by dt seconds. The base runs its own timer while IsActive.
    virtual void Tick(float dt);
    virtual void SetText(const std::u16string& text) { m_text = text; }
    // The timer of the base runs when its duration is above 0.
    virtual bool IsActive() const { return m_timer.m_duration > 0.0f; }
    virtual bool IsRepeating() const { return false; }

    // Fills the factory with the kinds of animation; keywords already there stay.
    static void RegisterTypes(FontAnimationFactory& factory);

    const std::u16string& GetText() const { return m_text; }
    const std::string& GetKeyword() const { return m_keyword; }
    void SetKeyword(const std::string& keyword) { m_keyword = keyword; }
    const std::string& GetParameters() const { return m_parameters; }
    bool IsFinished() const { return m_finished; }
    void SetFinishedCallback(FinishedCallback callback, void* userData) {
        m_finishedCallback = callback;
        m_userData = userData;
    }
    math::Counter& GetTimer() { return m_timer; }

protected:
    // Marks the animation finished and tells OnFinished and the callback; only the first
    // call does anything.
    void Finish();

    std::u16string m_text;
    std::string m_keyword;
    std::string m_parameters;
    math::Counter m_timer;
    bool m_finished = false;
    FinishedCallback m_finishedCallback = nullptr;
    void* m_userData = nullptr;
};

// The process's keyword factory of animations; keywords ignore case, an unknown one makes
// nothing. The creators take the parameter string.
class FontAnimationFactory : public num::MetaFactory1<FontAnimation, std::string> {
public:
    // Filled with FontAnimation::RegisterTypes on first use.
    static FontAnimationFactory& Instance();

private:
    FontAnimationFactory() = default;
};

}  // namespace fonts
