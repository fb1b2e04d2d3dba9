/*
 * Stores a font's glyph records in lazily made pages and threads the filled entries into one
 * doubly linked list. Entries sit inside their page, which stays until the map is destroyed, so
 * the list links stay valid as records come and go. The map owns the records: pointers from adding
 * or finding one dangle after a clear.
 */
#include "engine/text/fonts/font_glyph.h"

#include <utility>

namespace fonts {

FontGlyph* FontGlyphMap::AddElement(std::unique_ptr<FontGlyph> glyph) {
    if (!glyph) return nullptr;
    // Code 0x4E2D lands in page 0x4E, entry 0x2D.
    std::unique_ptr<Page>& page = m_pages[glyph->Code >> 8];
    if (!page) page = std::make_unique<Page>();
    Entry& entry = (*page)[glyph->Code & 0xFF];
    if (entry.glyph) return nullptr;  // the first record of a code stays; this one is dropped
    // Counted only past the early returns, so a refused record leaves kept layouts valid.
    ++m_generation;
    entry.glyph = std::move(glyph);
    entry.previous = m_tail;
    entry.next = nullptr;
    if (m_tail)
        m_tail->next = &entry;
    else
        m_head = &entry;
    m_tail = &entry;
    return entry.glyph.get();
}

std::unique_ptr<FontGlyph> FontGlyphMap::RemoveElement(uint16_t code) {
    Entry* entry = FindEntry(code);
    if (!entry || !entry->glyph) return nullptr;
    ++m_generation;
    if (entry->previous)
        entry->previous->next = entry->next;
    else
        m_head = entry->next;
    if (entry->next)
        entry->next->previous = entry->previous;
    else
        m_tail = entry->previous;
    entry->previous = nullptr;
    entry->next = nullptr;
    // The move empties the entry, so its code can be added again, at the list's tail.
    return std::move(entry->glyph);
}

FontGlyph* FontGlyphMap::Find(uint16_t code) const {
    const Entry* entry = FindEntry(code);
    return entry ? entry->glyph.get() : nullptr;
}

void FontGlyphMap::Clear() {
    ++m_generation;
    Entry* entry = m_head;
    while (entry) {
        // Read before the links are reset, or the walk would end after one record.
        Entry* next = entry->next;
        entry->glyph.reset();
        entry->previous = nullptr;
        entry->next = nullptr;
        entry = next;
    }
    m_head = m_tail = nullptr;
}

int32_t FontGlyphMap::GetPageCount() const {
    int32_t count = 0;
    for (const std::unique_ptr<Page>& page : m_pages)
        if (page) ++count;
    return count;
}

FontGlyphMap::Entry* FontGlyphMap::FindEntry(uint16_t code) const {
    const std::unique_ptr<Page>& page = m_pages[code >> 8];
    // An entry on an existing page may hold no record, so callers must check its glyph too.
    return page ? &(*page)[code & 0xFF] : nullptr;
}

}  // namespace fonts
