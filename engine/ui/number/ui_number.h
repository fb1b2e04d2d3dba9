#pragma once
// ui::UINumber: draws integers, and times as minutes:seconds, from one image strip holding
// the glyphs 0 to 9, a group separator, a colon and a minus sign side by side. The number
// ini file (a Lua file) names the strip, the glyph cell size and the horizontal texture
// coordinates of the glyph boundaries. The owner asks for the vertices of a value at a
// position and draws them with the strip bound (Bind).
//
// Units: sizes and positions in screen units (0 to 1 across the screen); the vertices come
// out in pixels. Glyph g spans the texture u range Coords[g] to Coords[g + 1].
//
// Times are clamped to 0 ... 5999 seconds (99:59) and integers are taken in 64 bits, so no
// value ever indexes a glyph outside 0 ... 12. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"

namespace graphics { class Image; }
namespace graphics { struct Vertex2D; }

namespace ui {

class UINumber {
public:
    static constexpr int32_t kCoordCount = 14;
    static constexpr int32_t kGlyphSeparator = 10;
    static constexpr int32_t kGlyphColon = 11;
    static constexpr int32_t kGlyphMinus = 12;
    static constexpr int32_t kVerticesPerGlyph = 6;
    // The longest sequence: the 19 digits of the largest 64-bit magnitude, 6 separators and
    // the minus sign.
    static constexpr int32_t kMaxGlyphs = 26;
    // The latest time drawn, in seconds (99:59); later times draw as this.
    static constexpr int64_t kMaxTimeSeconds = 99 * 60 + 59;
    // The separator and the colon are this fraction of a glyph cell wide.
    static constexpr float kNarrowGlyphWidth = 0.3f;

    using Coords = std::array<float, kCoordCount>;
    using GlyphList = std::array<uint8_t, kMaxGlyphs>;

    static const Coords& DefaultCoords();

    UINumber();
    ~UINumber();
    UINumber(const UINumber&) = delete;
    UINumber& operator=(const UINumber&) = delete;

    // Reads a number ini file in a fresh Lua state. A file that cannot be read logs
    // "Unable to load UINumber ini file <name>!" and changes nothing (false).
    bool Load(const std::string& fileName);
    // Loads the strip through the renderer, copies the boundaries and stores the glyph
    // cell size (screen units). False when the strip could not be loaded.
    bool Init(const math::Vec2& size, const std::string& imageName, const Coords& coords);
    // Deletes the strip.
    void Release();
    // Binds the strip to texture stage 0 (nothing without a strip).
    void Bind();

    // The glyphs of a value, most significant first; answers their number.
    int32_t GetGlyphs(int64_t value, bool grouping, GlyphList& glyphs) const;
    int32_t CountGlyphs(int64_t value, bool grouping) const;
    // Writes two triangles (6 vertices) per glyph from left to right, starting at the
    // position, with the colour (ARGB); separator and colon are 0.3 glyph wide. At most
    // capacity vertices are written: glyphs that would pass it are left out. Answers the
    // number of vertices written.
    int32_t BuildVertices(int64_t value, const math::Vec2& position, bool grouping, graphics::Vertex2D* vertices,
                          int32_t capacity, uint32_t colour, const math::Vec2& glyphSize) const;

    const math::Vec2& GetSize() const { return m_size; }
    graphics::Image* GetImage() const { return m_image.get(); }
    const Coords& GetCoords() const { return m_coords; }
    bool GetTimeMode() const { return m_timeMode; }
    void SetTimeMode(bool on) { m_timeMode = on; }

private:
    int32_t GetTimeGlyphs(int64_t seconds, GlyphList& glyphs) const;
    int32_t GetIntegerGlyphs(int64_t value, bool grouping, GlyphList& glyphs) const;

    math::Vec2 m_size{0.0f, 0.0f};
    std::unique_ptr<graphics::Image> m_image;
    Coords m_coords;
    bool m_timeMode = false;
};

}  // namespace ui
