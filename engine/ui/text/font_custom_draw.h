#pragma once
// Inline tags: a text carries "!:" name(argument) "!" and the font engine asks the
// installed tag handler how much room the tag takes and, once the glyphs of its batch are
// drawn, to draw it over the six vertices it reserved. FontCustomDrawManager is that
// handler: a registry of tag objects by name (case-insensitive); the name selects the object
// and the argument goes to it. The sprite tags it registers on construction live in
// font_custom_draw_sprite.h.
//
// The application installs Instance() as the font engine's tag handler at start-up and calls
// Clear at shutdown. Main thread only; nothing is locked.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/containers/named_set.h"
#include "engine/core/math/vector.h"
#include "engine/text/fonts/font_draw_hooks.h"

namespace fonts { class Font; }
namespace graphics { struct Vertex2D; }

namespace ui {

// One kind of inline tag.
class FontCustomDrawObj {
public:
    virtual ~FontCustomDrawObj() = default;

    // The name under which the object registers.
    virtual std::string GetTag() const = 0;
    // The room the tag takes in pixels: the width advances the pen, a height above the line
    // height raises the tag. (0, 0) when there is nothing to show.
    virtual void Measure(math::Vec2& size, fonts::Font* font, const std::string& argument) = 0;
    // Draws over the six vertices the layout reserved for the tag (glyph corner order,
    // positions already placed, the text colour in every vertex).
    virtual void Draw(fonts::Font* font, const std::string& argument, graphics::Vertex2D* vertices) = 0;
    // Frees cached resources; the next use loads them again where the object can.
    virtual void ReleaseAll() {}
};

class FontCustomDrawManager : public fonts::FontTagHandler {
public:
    struct CustomDrawEntry {
        explicit CustomDrawEntry(std::unique_ptr<FontCustomDrawObj> object) : obj(std::move(object)) {}
        std::unique_ptr<FontCustomDrawObj> obj;
    };

    // The process's registry, made on first use.
    static FontCustomDrawManager& Instance();

    // Registers the sprite tags: "sprite", "fsprite" and "fxsprite", in that order.
    FontCustomDrawManager();
    // Entries still registered mean the application skipped Clear: logged as an error.
    ~FontCustomDrawManager() override;
    FontCustomDrawManager(const FontCustomDrawManager&) = delete;
    FontCustomDrawManager& operator=(const FontCustomDrawManager&) = delete;

    // Takes the object under its own tag name. False when the name is taken: the object is
    // then deleted (nobody else holds it).
    bool Register(std::unique_ptr<FontCustomDrawObj> object);
    // Splits tag text "name(argument)" and answers the object registered for the name, or
    // null. Without "(" (or with ")" before it) the whole text is the name and the argument
    // is empty.
    FontCustomDrawObj* Find(const std::string& tag, std::string& argument) const;
    // (0, 0) without a font, for an empty tag or an unknown name; else the object's measure.
    void Measure(const std::string& tag, fonts::Font* font, math::Vec2& size) const;
    // Deletes every entry and its object.
    void Clear();
    size_t GetCount() const { return m_entries.Count(); }

    // The font engine's side.
    math::Vec2 MeasureTag(const std::string& tag, fonts::Font* font) override;
    void DrawTag(const std::string& tag, fonts::Font* font, graphics::Vertex2D* vertices) override;

private:
    num::NamedSet<CustomDrawEntry> m_entries{true, true, false};
};

}  // namespace ui
