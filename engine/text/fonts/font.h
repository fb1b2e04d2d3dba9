#pragma once
// Font: the abstract drawable font. Every text on screen is drawn through one. The base
// holds what the FreeType font and the bitmap font share: the settings of the font set, the
// per-draw state callers set before a draw and put back after it, the glyph table, the ink
// bounds of the last layout, the outline and fill shader packages, the highlight colours
// and the queue of inline tag draws; and it is the text engine: layout into lines and
// measuring (font_layout.cpp), glyph placement, markup, batching and drawing (font.cpp).
//
// Units: settings are in logical pixels. Positions, boxes and sizes given to and returned by
// the drawing and measuring operations are screen units (0 to 1 across the logical screen,
// y down); the engine multiplies them by the screen size W x H (math::GetScreenMetrics).
//
// Markup in texts (every font interprets it): tab (next multiple of 30 pixels), line feed,
// U+007C vertical bar (switch to the alternate texture and back), U+00A3 pound sign
// (highlight on/off), U+00A5 yen sign + three digits (colour nnn of the Highlights list, 1
// first, until the next yen sign), U+00B7 middle dot (moves like a space), and inline tags
// "!:" name(argument) "!" (font_draw_hooks.h).
//
// Main thread only: the glyph buffers, the line table, the glyph batch and a font's
// per-draw state are shared and not re-entrant.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/text/fonts/font_glyph.h"
#include "engine/text/fonts/font_shader_backend.h"

namespace script {
class LuaRef;
}

namespace fonts {

class FontGlyphAnimator;
class TextLayout;

// Flags of the drawing and measuring operations. None of the horizontal ones means left,
// none of the vertical ones top. Callers also pass 0x01 (top), 0x02 (left), 0x40 (wrap)
// and 0x400; the fonts read none of these.
enum FontFlags : int32_t {
    kFontCentreLines = 0x04,
    kFontRightAlign = 0x08,
    kFontCentreBlock = 0x10,
    kFontBottomAlign = 0x20,
    kFontWrap = 0x40,
};

class Font {
public:
    // One laid-out line: glyphs [From, To) of the text; Width in pixels (the pen x for a
    // line ended by a line feed, else what MeasureLine sums); X, Y in pixels where the last
    // RenderGlyphData placed it (left edge, top).
    struct Line {
        int32_t From = 0;
        int32_t To = 0;
        float Width = 0.0f;
        float X = 0.0f;
        float Y = 0.0f;
    };

    static constexpr int32_t kMaxLines = 100;
    // The glyph batch holds this many vertices; a quad is flushed once the count would
    // pass kBatchLimit.
    static constexpr uint32_t kBatchVertices = 20000;
    static constexpr uint32_t kBatchLimit = 19999;

    // The arrays a layout writes: one glyph pointer per character of the text and the
    // line records. The measure operations and bitmap fonts share one set; FreeType fonts
    // keep their own. Never shrunk.
    class GlyphBuffers {
    public:
        GlyphBuffers() = default;
        GlyphBuffers(const GlyphBuffers&) = delete;
        GlyphBuffers& operator=(const GlyphBuffers&) = delete;

        // Room for n pointers. A smaller capacity grows to n + 1 rounded up to a multiple
        // of 256 (1024 at first); the old contents are lost.
        FontGlyph** Glyphs(size_t n);
        Line* Lines() { return m_lines.data(); }
        // Raises the capacity ahead of time; the memory is taken at the next use.
        void Grow(size_t n);
        size_t GetCapacity() const { return m_capacity; }

    private:
        std::vector<FontGlyph*> m_glyphs;
        size_t m_capacity = 1024;
        std::array<Line, kMaxLines> m_lines{};
    };
    static GlyphBuffers& SharedBuffers();

    // A glyph run: the draws between BeginGlyphRun and EndGlyphRun that can share one batch
    // do. A draw of plain glyphs (scale 1, no rotation, no animation, no underline, no inline
    // tag, ending on the main texture) leaves its quads in the batch; the next draw of the
    // same font adds to them, and a draw of another font or one that cannot share first draws
    // what the run holds. EndGlyphRun draws the rest. Everything else the caller draws in the
    // meantime lands beneath the run's glyphs, so a run suits texts that overlap nothing drawn
    // between them (the cells of a table row). Runs do not nest. Main thread.
    static void BeginGlyphRun();
    static void EndGlyphRun();
    // The string tables' longest-text callback: grows the shared glyph buffer for a text of
    // that length.
    static void GrowGlyphBuffer(uint32_t length);

    explicit Font(const std::string& name);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // --- Virtual operations, in slot order ---
    virtual ~Font();
    // Stores the five settings; answers InitResources.
    virtual bool Init(const std::string& face, int32_t width, int32_t height, bool hasDropShadow, int32_t weight);
    // Nothing here; bitmap fonts load their alternate image.
    virtual void SetAltImage(const std::string& fileName);
    // Init again when the face (ignoring case), width, height or weight differ; charSet is
    // not used here.
    virtual void Configure(const std::string& face, int32_t width, int32_t height, int32_t weight,
                           int32_t charSet, bool hasDropShadow);
    virtual void DrawW(const std::u16string& text, const math::Vec2& position, const math::Vec2& box, int32_t flags,
                       uint32_t colour) = 0;
    // DrawW with the layout kept in `layout` between draws: the text is laid out again only
    // when the layout no longer holds it (see TextLayout). A text with inline tags (their
    // widths are the tag handler's) is laid out at every draw.
    void DrawLaidOutW(TextLayout& layout, const std::u16string& text, const math::Vec2& position,
                      const math::Vec2& box, int32_t flags, uint32_t colour);
    // UTF-8 form of DrawW.
    virtual void Draw(const std::string& text, const math::Vec2& position, const math::Vec2& box, int32_t flags,
                      uint32_t colour);
    // Measures with box (1, 1) and flags 0x40, then draws with the measured size centred on
    // the position.
    virtual void DrawCenteredW(const std::u16string& text, const math::Vec2& position, const math::Vec2& box,
                               int32_t flags, uint32_t colour);
    virtual void DrawCentered(const std::string& text, const math::Vec2& position, const math::Vec2& box,
                              int32_t flags, uint32_t colour);
    // The glyph texture as one white quad over the whole screen.
    virtual void DrawCacheTexture(bool alternate);
    // UTF-8 form of MeasureW.
    virtual void Measure(const std::string& text, const math::Vec2& box, math::Vec2& position, math::Vec2& size,
                         int32_t flags, int32_t* lineCount);
    // Lays the text out without drawing: position becomes the ink's top-left, size the ink's
    // size (scaled), both in screen units. Nothing is written for an empty text.
    virtual void MeasureW(const std::u16string& text, const math::Vec2& box, math::Vec2& position, math::Vec2& size,
                          int32_t flags, int32_t* lineCount);
    // The caret position (screen units) of the character at index.
    virtual void GetCharPosition(const std::u16string& text, int32_t index, const math::Vec2& box,
                                 math::Vec2& position, math::Vec2& caret, int32_t flags, int32_t* lineCount);
    // As MeasureW, but the second result is the point just past the end of the last line.
    virtual void MeasureEndW(const std::u16string& text, const math::Vec2& box, math::Vec2& position,
                             math::Vec2& end, int32_t flags, int32_t* lineCount);
    // False when the font has no record for the code.
    virtual bool GetGlyphSpacing(uint16_t code, int32_t* postSpacing, int32_t* preSpacing);
    // height / logical screen height.
    virtual float GetHeightNormalised();
    virtual void ReleaseTexture();
    // Nothing here; called after a draw by the UI text and by FontManager::RenderCache.
    virtual void FinishDraw();
    // Init with the stored settings.
    virtual void Reload();
    // ReleaseTexture here.
    virtual void Release();
    // Places lines and glyphs in the box, updates the ink bounds and, with draw, writes
    // and draws the glyph quads.
    virtual void RenderGlyphData(const math::Vec2& position, const math::Vec2& box, uint32_t colour, Line* lines,
                                 FontGlyph** glyphs, int32_t lineCount, int32_t glyphCount, int32_t flags, bool draw);
    virtual bool InitResources();
    // Nothing here; FreeType fonts render the glyphs just looked up.
    virtual void PrepareGlyphs(bool all);
    // The table's record for the code, or null.
    virtual FontGlyph* GetGlyph(uint16_t code);
    virtual void BindTexture(bool alternate) = 0;
    // Nothing here.
    virtual void ApplyKerning(float& x, float& y, FontGlyph* glyph, FontGlyph* previous);
    // Nothing here; a font whose glyph cache keeps the recently used glyphs marks these as
    // used now, as a look-up would (a kept layout draws them without looking them up).
    virtual void TouchGlyphs(FontGlyph* const* glyphs, int32_t count);

    // --- The text engine (font_layout.cpp) ---

    // Looks up every character's record (null where the font has none), prepares them,
    // then splits the text into lines no wider than width pixels, breaking where the active
    // language rule (lang::Rules) allows. At most kMaxLines lines: a text that needs more
    // stops at the hundredth, which is left empty. height is not used. glyphs must hold one
    // pointer per character; lines kMaxLines records.
    static void BuildLines(Line* lines, Font* font, const std::u16string& text, int32_t width, int32_t height,
                           FontGlyph** glyphs, int32_t& lineCount, int32_t& glyphCount);
    // Sets line.Width from the glyphs of its range.
    static void MeasureLine(Font* font, const std::u16string& text, FontGlyph** glyphs, Line& line);
    // Reads the three digits after the yen sign at yenIndex. True with index = nnn - 1 when
    // they are digits naming one of the font's Highlights; consumed tells how many
    // characters to skip (see font_layout.cpp for the failing cases).
    static bool ParseColorIndex(Font* font, FontGlyph** glyphs, int32_t yenIndex, int32_t glyphCount,
                                int32_t& index, int32_t& consumed);
    // Collects the tag text after "!:" up to the closing "!" (printable bytes only, at most
    // 255); consumed counts the characters from the ":" to the closing "!". True when
    // something was collected.
    static bool ReadTag(std::string& tag, FontGlyph** glyphs, int32_t bangIndex, int32_t glyphCount,
                        int32_t& consumed);

    // Whether text entry may accept the character: never the markup characters, always
    // the middle dot, otherwise only when the font has a visible record for it.
    static bool IsShowableChar(uint16_t code, Font* font);

    // Builds the fill (fill true) or outline shader of the named font from a Lua
    // definition: "ShaderPackage" names the package, every other string key is a
    // parameter of 1, 2 or 4 floats.
    static void SetupFontShaders(const std::string& fontName, const script::LuaRef& definition, bool fill);

    // --- Settings ---
    const std::string& GetName() const { return m_name; }
    const std::string& GetFace() const { return m_face; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetWeight() const { return m_weight; }
    bool HasDropShadow() const { return m_hasDropShadow; }
    int32_t GetBaseLineYType() const { return m_baseLineYType; }
    void SetBaseLineYType(int32_t type) { m_baseLineYType = type; }
    int32_t GetHinting() const { return m_hinting; }
    void SetHinting(int32_t hinting) { m_hinting = hinting; }
    int32_t GetLineSpace() const { return m_lineSpace; }
    void SetLineSpace(int32_t pixels) { m_lineSpace = pixels; }
    int32_t GetLinePreOffset() const { return m_linePreOffset; }
    void SetLinePreOffset(int32_t pixels) { m_linePreOffset = pixels; }
    // Multiplies every text colour, channel by channel.
    const math::Vec4& GetColor() const { return m_color; }
    void SetColor(const math::Vec4& color) { m_color = color; }
    uint32_t GetHighlight() const { return m_highlight; }
    void SetHighlight(uint32_t colour) { m_highlight = colour; }
    const std::vector<uint32_t>& GetHighlights() const { return m_highlights; }
    void AddHighlight(uint32_t colour) { m_highlights.push_back(colour); }
    void ClearHighlights() { m_highlights.clear(); }
    bool GetBorder() const { return m_border; }
    void SetBorder(bool on) { m_border = on; }
    float GetBorderThickness() const { return m_borderThickness; }
    void SetBorderThickness(float thickness) { m_borderThickness = thickness; }
    uint32_t GetBorderColor() const { return m_borderColor; }
    void SetBorderColor(uint32_t colour) { m_borderColor = colour; }
    graphics::Shader* GetFillShader() const { return m_fillShader.Get(); }
    graphics::Shader* GetOutlineShader() const { return m_outlineShader.Get(); }
    bool GetUseShaders() const { return m_useShaders; }
    int32_t GetTextureWidth() const { return m_textureWidth; }
    int32_t GetTextureHeight() const { return m_textureHeight; }

    // --- Per-draw state: set before a draw, put back after it ---
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    float GetRotation() const { return m_rotation; }
    void SetRotation(float degrees) { m_rotation = degrees; }
    bool GetUnderline() const { return m_underline; }
    void SetUnderline(bool on) { m_underline = on; }
    bool GetPixelSnap() const { return m_pixelSnap; }
    void SetPixelSnap(bool on) { m_pixelSnap = on; }
    FontGlyphAnimator* GetAnimation() const { return m_animation; }
    void SetAnimation(FontGlyphAnimator* animation) { m_animation = animation; }

    // --- Results: the ink bounds of the last layout, in pixels ---
    const math::Vec2& GetInkMin() const { return m_inkMin; }
    const math::Vec2& GetInkMax() const { return m_inkMax; }

    const FontGlyphMap& GetGlyphTable() const { return m_glyphs; }

protected:
    // The body of a kind's DrawW: nothing for an empty text or a box narrower than
    // 0.00001; otherwise BuildLines into the buffers (sized for the text) and
    // RenderGlyphData in draw mode.
    void DrawWithBuffers(GlyphBuffers& buffers, const std::u16string& text, const math::Vec2& position,
                         const math::Vec2& box, int32_t flags, uint32_t colour);
    // Draws the batch (or a part of it): binds the texture, runs the animation's batch
    // hook, scales and turns the quads about the pivot (pixels), draws them through the
    // shader passes when there are any, then the pending tags.
    void FlushGlyphBatch(graphics::Vertex2D* vertices, uint32_t count, bool alternate, const math::Vec2& pivot);

    void SetTextureSize(int32_t width, int32_t height) {
        m_textureWidth = width;
        m_textureHeight = height;
    }
    void SetUseShaders(bool on) { m_useShaders = on; }
    // Kept layouts (TextLayout) lay their texts out again at their next draw: for changes
    // of the glyph records the glyph table does not see (a texture made anew, new settings).
    void ForgetLayouts() { ++m_layoutGeneration; }
    void SetSize(int32_t width, int32_t height, int32_t weight) {
        m_width = width;
        m_height = height;
        m_weight = weight;
    }

    FontGlyphMap m_glyphs;

private:
    struct PendingTag {
        std::string tag;
        uint32_t vertex = 0;  // the first of the six vertices reserved in the batch
    };

    // Shared by MeasureW, MeasureEndW and GetCharPosition: the layout into the shared
    // buffers and a measuring pass. False for an empty text.
    bool LayOutForMeasure(const std::u16string& text, const math::Vec2& box, const math::Vec2& position,
                          int32_t flags, int32_t& lineCount);
    // One BuildLines run over a text (font_layout.cpp).
    struct LineBreaker;
    // Pieces of RenderGlyphData (font.cpp): one pass's state, a line, a tag, a colour code, a
    // glyph, and the batch drawn so far.
    struct GlyphPass;
    void PlaceLine(GlyphPass& pass, Line* lines, int32_t k, FontGlyph** glyphs, int32_t glyphCount, float lineX,
                   float lineY);
    // These two step g past the characters they read.
    void PlaceTag(GlyphPass& pass, FontGlyph** glyphs, int32_t& g, int32_t end, float& x, float lineY);
    void ApplyColourCode(GlyphPass& pass, FontGlyph** glyphs, int32_t& g, int32_t end);
    void PlaceGlyph(GlyphPass& pass, Line* lines, int32_t k, FontGlyph** glyphs, int32_t g, float& x, float lineY);
    void FlushBatch(const GlyphPass& pass);
    // Whether this draw's quads may wait in an open glyph run (see BeginGlyphRun).
    bool CanJoinRun(const GlyphPass& pass) const;
    // Draws the quads an open run holds, with the plain per-draw state they were placed
    // under, whatever the font's per-draw state is now.
    void FlushRun();
    uint32_t ScaleByFontColour(uint32_t colour) const;
    void DrawUnderlines(const Line* lines, int32_t lineCount);
    void RunShaderPasses(graphics::Vertex2D* vertices, uint32_t count);
    void DrawPendingTags(graphics::Vertex2D* vertices, uint32_t count);
    // The record of the space, when the font has one.
    FontGlyph* GetSpaceGlyph() { return GetGlyph(0x20); }

    std::string m_name;
    std::string m_face;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_weight = 0;
    bool m_hasDropShadow = false;
    int32_t m_baseLineYType = 0;
    int32_t m_hinting = 2;
    int32_t m_lineSpace = 0;
    int32_t m_linePreOffset = 0;
    math::Vec4 m_color{1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t m_highlight = 0xFFFFFF00;
    std::vector<uint32_t> m_highlights;
    bool m_border = false;
    float m_borderThickness = 1.0f;
    uint32_t m_borderColor = 0xFF000000;
    FontShader m_fillShader;
    FontShader m_outlineShader;
    bool m_useShaders = false;
    int32_t m_textureWidth = 1;
    int32_t m_textureHeight = 1;

    float m_scale = 1.0f;
    float m_rotation = 0.0f;
    bool m_underline = false;
    bool m_pixelSnap = true;
    FontGlyphAnimator* m_animation = nullptr;

    math::Vec2 m_inkMin;
    math::Vec2 m_inkMax;

    std::vector<PendingTag> m_pendingTags;

    // A number no other font of the process has (kept layouts name their font by it), and
    // what ForgetLayouts counts.
    uint64_t m_serial = 0;
    uint32_t m_layoutGeneration = 0;
};

// Hands a new font to the renderer's font owner with this layer's deleter (the renderer
// cannot destroy a Font itself); the empty owner for null.
graphics::Graphics::FontOwner MakeFontOwner(Font* font);

}  // namespace fonts
