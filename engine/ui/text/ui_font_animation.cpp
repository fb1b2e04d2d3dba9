/*
 * Wraps a glyph animation made from a keyword and its parameter as a text block's animation,
 * passing null on when the keyword yields none.
 */
#include "engine/ui/text/ui_font_animation.h"

namespace ui {

UITextAnimationFactory MakeFontAnimationFactory() {
    return [](const std::string& kind, const std::string& parameter) -> std::unique_ptr<UITextAnimation> {
        std::unique_ptr<fonts::FontAnimation> animation = fonts::FontAnimationFactory::Instance().Create(kind, parameter);
        if (!animation) return nullptr;
        animation->SetKeyword(kind);
        return std::make_unique<UIFontAnimation>(std::move(animation));
    };
}

}  // namespace ui
