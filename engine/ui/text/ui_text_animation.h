#pragma once
// ui::UITextAnimation: a per-glyph animation a text block queues and hands to its font for
// each draw ("bounce[0.5]", "drop[1]", ...). The module that defines the animation kinds
// installs a factory; until then no kind exists and AddFontAnimation answers null.

#include <functional>
#include <memory>
#include <string>

#include "engine/text/fonts/font_draw_hooks.h"

namespace ui {

class UITextAnimation : public fonts::FontGlyphAnimator {
public:
    // The text the animation runs over; given before it starts and again on every tick.
    virtual void SetText(const std::u16string& text) = 0;
    virtual void Start() = 0;
    // Advances by dt seconds.
    virtual void Update(float dt) = 0;
    // True once the animation has run its course and may be dropped from the queue.
    virtual bool IsFinished() const = 0;
    // The completion query: false while the animation still has something to show.
    virtual bool IsComplete() const = 0;
};

// Makes an animation of the kind (the part of the name before "[") with its parameter (the
// part between the brackets, possibly empty); null for an unknown kind.
using UITextAnimationFactory =
    std::function<std::unique_ptr<UITextAnimation>(const std::string& kind, const std::string& parameter)>;

// Replaces the installed factory; an empty one removes it.
void SetUITextAnimationFactory(UITextAnimationFactory factory);
const UITextAnimationFactory& GetUITextAnimationFactory();

}  // namespace ui
