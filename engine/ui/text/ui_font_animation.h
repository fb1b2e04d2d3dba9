#pragma once
// ui::UIFontAnimation: a text block's animation (ui::UITextAnimation) played by one of the
// text engine's glyph animations (FontAnimation). MakeFontAnimationFactory makes them by
// keyword; the application installs it with ui::SetUITextAnimationFactory.

#include <memory>
#include <string>

#include "engine/text/anim/font_animation.h"
#include "engine/ui/text/ui_text_animation.h"

namespace ui {

class UIFontAnimation : public UITextAnimation {
public:
    explicit UIFontAnimation(std::unique_ptr<fonts::FontAnimation> animation) : m_animation(std::move(animation)) {}

    void SetText(const std::u16string& text) override { m_animation->SetText(text); }
    void Start() override { m_animation->Init(); }
    void Update(float dt) override { m_animation->Tick(dt); }
    bool IsFinished() const override { return m_animation->IsFinished(); }
    // A repeating animation never completes.
    bool IsComplete() const override { return m_animation->IsFinished(); }

    void AnimateGlyph(fonts::Font* font, fonts::FontGlyph* glyph, const fonts::Font::Line* lines, int32_t lineIndex, int32_t glyphIndex,
                      graphics::Vertex2D* vertices, uint32_t& vertexCount) override {
        m_animation->AnimateGlyph(font, glyph, lines, lineIndex, glyphIndex, vertices, vertexCount);
    }
    void ProcessBatch(fonts::Font* font, const math::Vec2& inkMin, const math::Vec2& inkMax, graphics::Vertex2D* vertices,
                      uint32_t& vertexCount) override {
        m_animation->ProcessBatch(font, inkMin, inkMax, vertices, vertexCount);
    }

    fonts::FontAnimation& GetAnimation() { return *m_animation; }

private:
    std::unique_ptr<fonts::FontAnimation> m_animation;
};

// Creates through FontAnimationFactory and stores the keyword in the animation; null for an
// unknown keyword.
UITextAnimationFactory MakeFontAnimationFactory();

}  // namespace ui
