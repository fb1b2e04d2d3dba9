#pragma once
// FontGlyph: one glyph of a font; FontGlyphMap: a font's glyphs by 16-bit code.
//
// The text engine reads the records; the FreeType font fills and recycles them as its glyph
// cache; the bitmap font fills them once from its description file. The map finds a code in
// two steps (a page per high byte, an entry per low byte) and also chains its records in
// the order they were added, which is the order the FreeType cache walks them.

#include <array>
#include <cstdint>
#include <memory>

namespace fonts {

struct FontGlyph {
    uint16_t Code = 0;         // the UTF-16 code unit
    bool Pending = true;       // still to be rendered into the FreeType cache
    bool Hidden = false;       // a placeholder that stands for a markup character
    float LastUse = 0.0f;      // the frame of the last look-up (FreeType cache)
    int32_t UseCount = 0;      // look-ups before this one in that same frame
    int32_t SourceX = 0;       // pixels: top-left in a bitmap font's image
    int32_t SourceY = 0;
    int32_t Width = 0;         // pixels: the size of the glyph's quad
    int32_t Height = 0;
    int32_t PostSpacing = 0;   // pixels
    int32_t PreSpacing = 0;
    float BearingX = 0.0f;     // pixels from the pen position to the quad's top-left
    float BearingY = 0.0f;
    float AdvanceX = 0.0f;     // pixels; the layout advances by this
    float AdvanceY = 0.0f;
    int32_t CellX = 0;         // pixels: the FreeType cache cell
    int32_t CellY = 0;
    int32_t CellWidth = 0;
    int32_t CellHeight = 0;
    float U = 0.0f;            // the quad's top-left texture coordinate
    float V = 0.0f;
    float UWidth = 0.0f;       // the glyph image's size over the texture's size
    float VHeight = 0.0f;
};

class FontGlyphMap {
public:
    FontGlyphMap() = default;
    ~FontGlyphMap() = default;
    FontGlyphMap(const FontGlyphMap&) = delete;
    FontGlyphMap& operator=(const FontGlyphMap&) = delete;

    // Stores the record under its code and appends it to the list; returns it. When the
    // code already has a record, the new one is deleted (the first record of a code stays)
    // and the answer is null. A null record changes nothing.
    FontGlyph* AddElement(std::unique_ptr<FontGlyph> glyph);
    // Unlinks the code's record and hands it back; null when the code has none.
    std::unique_ptr<FontGlyph> RemoveElement(uint16_t code);
    // The code's record or null; never allocates a page.
    FontGlyph* Find(uint16_t code) const;
    // Deletes every listed record. Pages stay allocated.
    void Clear();

    // The records in the order they were added.
    class Iterator;
    Iterator begin() const;
    Iterator end() const;
    bool IsEmpty() const { return m_head == nullptr; }
    // Pages allocated so far (for tests: a look-up must not allocate).
    int32_t GetPageCount() const;
    // Counts the records added and removed (Clear included): laid-out texts that point at
    // records are kept only while it stays the same.
    uint32_t GetGeneration() const { return m_generation; }

private:
    struct Entry {
        std::unique_ptr<FontGlyph> glyph;
        Entry* previous = nullptr;
        Entry* next = nullptr;
    };
    using Page = std::array<Entry, 256>;

    Entry* FindEntry(uint16_t code) const;

    std::array<std::unique_ptr<Page>, 256> m_pages;
    Entry* m_head = nullptr;
    Entry* m_tail = nullptr;
    uint32_t m_generation = 0;

public:
    class Iterator {
    public:
        explicit Iterator(const Entry* at) : m_at(at) {}
        FontGlyph* operator*() const { return m_at->glyph.get(); }
        Iterator& operator++() {
            m_at = m_at->next;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

    private:
        const Entry* m_at;
    };
};

inline FontGlyphMap::Iterator FontGlyphMap::begin() const { return Iterator(m_head); }
inline FontGlyphMap::Iterator FontGlyphMap::end() const { return Iterator(nullptr); }

}  // namespace fonts
