/*
 * Lets text contain tags that are measured and drawn by registered objects instead of as glyphs.
 * The manager keeps those objects in one table keyed by tag name; Measure and DrawTag both go
 * through Find, which separates the name from its argument in parentheses and hands the argument
 * to the object. Tags with no registered object measure as zero and draw nothing.
 */
#include "engine/ui/text/font_custom_draw.h"

#include <utility>

#include "engine/core/log/logger.h"
#include "engine/core/strings/string_util.h"
#include "engine/text/fonts/font.h"
#include "engine/ui/text/font_custom_draw_sprite.h"

namespace ui {

FontCustomDrawManager& FontCustomDrawManager::Instance() {
    // Allocated once and never deleted, so the destructor does not run for it at exit; Clear
    // empties the table instead.
    static FontCustomDrawManager& manager = *new FontCustomDrawManager();
    return manager;
}

FontCustomDrawManager::FontCustomDrawManager() {
    Register(std::make_unique<FontCustomSpriteObj>());
    Register(std::make_unique<FontCustomFlatSpriteObj>());
    Register(std::make_unique<FontCustomFixedSpriteObj>());
}

FontCustomDrawManager::~FontCustomDrawManager() {
    if (!m_entries.IsEmpty()) LOG_ERROR << "FontCustomDrawManager wasn't shutdown properly!!";
    m_entries.Clear();
}

bool FontCustomDrawManager::Register(std::unique_ptr<FontCustomDrawObj> object) {
    if (!object) return false;
    const std::string tag = object->GetTag();
    // The first object registered under a tag stays; a later one is refused and destroyed with its
    // pointer.
    if (m_entries.Find(tag)) return false;
    return m_entries.Add(tag, new CustomDrawEntry(std::move(object)));
}

FontCustomDrawObj* FontCustomDrawManager::Find(const std::string& tag, std::string& argument) const {
    std::string name;
    util::SplitEnclosed(tag, name, argument, '(', ')');
    const CustomDrawEntry* entry = m_entries.Find(name);
    return entry ? entry->obj.get() : nullptr;
}

void FontCustomDrawManager::Measure(const std::string& tag, fonts::Font* font, math::Vec2& size) const {
    // Reset first, so an early return or unknown tag leaves zero rather than the caller's old
    // value.
    size = math::Vec2();
    if (!font || tag.empty()) return;
    std::string argument;
    if (FontCustomDrawObj* object = Find(tag, argument)) object->Measure(size, font, argument);
}

void FontCustomDrawManager::Clear() { m_entries.Clear(); }

math::Vec2 FontCustomDrawManager::MeasureTag(const std::string& tag, fonts::Font* font) {
    math::Vec2 size;
    Measure(tag, font, size);
    return size;
}

void FontCustomDrawManager::DrawTag(const std::string& tag, fonts::Font* font, graphics::Vertex2D* vertices) {
    if (!vertices || tag.empty()) return;
    std::string argument;
    if (FontCustomDrawObj* object = Find(tag, argument)) object->Draw(font, argument, vertices);
}

}  // namespace ui
