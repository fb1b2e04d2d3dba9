#pragma once
// The tags that show a UI sprite inside a text, loaded by the file name given as the tag's
// argument ("!:sprite(coin.png)!") and cached per tag object:
// - "sprite": scaled to the font's height keeping its aspect, tinted with the text colour;
// - "fsprite": the same size, drawn white with only the text's alpha (flat);
// - "fxsprite": flat, at the picture's own size, halved until it fits twice the line height.
// A picture that does not load, or has no size, stays cached as invalid: it is looked up
// once, measures (0, 0) and draws nothing.

#include <string>

#include "engine/core/containers/named_set.h"
#include "engine/core/math/vector.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/text/font_custom_draw.h"

namespace ui {

class FontCustomSpriteObj : public FontCustomDrawObj {
public:
    struct CustomSpriteEntry {
        ui::UISprite sprite;
        // The picture's size in screen units at scale 1.
        math::Vec2 size;
        // 1 / size.y; 1 while invalid.
        float inverseHeight = 1.0f;
        bool valid = false;
    };

    std::string GetTag() const override { return "sprite"; }
    void Measure(math::Vec2& size, fonts::Font* font, const std::string& argument) override;
    void Draw(fonts::Font* font, const std::string& argument, graphics::Vertex2D* vertices) override;
    // Lets go of every cached sprite's picture; the entries stay.
    void ReleaseAll() override;

    // White with the text's alpha instead of the text colour.
    virtual bool IsFlat() const { return false; }
    // The picture's own size instead of the font's height.
    virtual bool IsFixed() const { return false; }

    // The valid cache entry for the name (case-insensitive), or null. With create, a name
    // not cached yet is loaded and cached, valid or not; an empty name never is.
    CustomSpriteEntry* GetSprite(const std::string& name, bool create);

private:
    num::NamedSet<CustomSpriteEntry> m_sprites{true, true, false};
};

class FontCustomFlatSpriteObj : public FontCustomSpriteObj {
public:
    std::string GetTag() const override { return "fsprite"; }
    bool IsFlat() const override { return true; }
};

class FontCustomFixedSpriteObj : public FontCustomSpriteObj {
public:
    std::string GetTag() const override { return "fxsprite"; }
    bool IsFlat() const override { return true; }
    bool IsFixed() const override { return true; }
};

}  // namespace ui
