/*
 * Turns text into textured quads and draws them in batches. DrawWithBuffers has the text laid out
 * into lines and glyphs, RenderGlyphData places the lines, obeys their markup and appends six
 * vertices per glyph to a batch, and FlushGlyphBatch binds the texture, transforms the vertices
 * and draws them. The batch is shared by the fonts; between BeginGlyphRun and EndGlyphRun, plain
 * draws of one font pile up in it and go out together. The batch, the run and the tag handler are
 * unguarded globals, so the calls belong on one thread.
 */
#include "engine/text/fonts/font.h"

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log/logger.h"
#include "engine/core/math/colour.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/strings/unicode.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/text/fonts/font_draw_hooks.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/fonts/font_markup.h"

namespace fonts {

namespace {

// The glyph batch: quads are appended here and drawn by FlushGlyphBatch. Empty between
// draws.
graphics::Vertex2D g_batch[Font::kBatchVertices];
uint32_t g_batchCount = 0;

// The open glyph run, and the font whose quads it holds in the batch (none while the batch
// is empty between draws).
bool g_runOpen = false;
Font* g_runFont = nullptr;
// The run font's texture size when its quads were written.
int32_t g_runTextureWidth = 1;
int32_t g_runTextureHeight = 1;

// A glyph cache that grew while the run held its quads keeps every cell at its texel
// position: the held texture coordinates are scaled to the texture's new size.
void FitHeldQuadsTo(int32_t textureWidth, int32_t textureHeight) {
    if (textureWidth == g_runTextureWidth && textureHeight == g_runTextureHeight) return;
    // A cell at texel 128 has u 0.5 in a texture 256 wide; at 512 the scale is 0.5 and u becomes
    // 0.25, still texel 128.
    const float uScale = static_cast<float>(g_runTextureWidth) / static_cast<float>(textureWidth);
    const float vScale = static_cast<float>(g_runTextureHeight) / static_cast<float>(textureHeight);
    for (uint32_t i = 0; i < g_batchCount; ++i) {
        g_batch[i].u *= uScale;
        g_batch[i].v *= vScale;
    }
    g_runTextureWidth = textureWidth;
    g_runTextureHeight = textureHeight;
}

FontTagHandler* g_tagHandler = nullptr;

uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

// Gives the scaled channel back in its own bit position. The clamp keeps a factor above 1 from
// spilling into the next channel: 200 times 2 gives 255, not 400.
uint32_t ScaleChannel(uint32_t colour, int shift, float factor) {
    const float value = static_cast<float>(Channel(colour, shift)) * factor;
    return static_cast<uint32_t>(std::clamp(value, 0.0f, 255.0f)) << shift;
}

// Alpha is a separate argument so that the outline can be drawn in its own colour with the text's
// alpha.
void ColourToFloats(uint32_t colour, uint32_t alpha, float out[4]) {
    out[0] = static_cast<float>(Channel(colour, 16)) / 255.0f;
    out[1] = static_cast<float>(Channel(colour, 8)) / 255.0f;
    out[2] = static_cast<float>(Channel(colour, 0)) / 255.0f;
    out[3] = static_cast<float>(alpha) / 255.0f;
}

// Six vertices of a quad from its top-left and bottom-right corners (pixels), in the corner
// order of glyph quads: left-bottom, left-top, right-bottom, right-top, right-bottom,
// left-top.
void WriteQuad(graphics::Vertex2D* out, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
               uint32_t colour) {
    graphics::SetVertex2D(out[0], x0, y1, colour, u0, v1);
    graphics::SetVertex2D(out[1], x0, y0, colour, u0, v0);
    graphics::SetVertex2D(out[2], x1, y1, colour, u1, v1);
    graphics::SetVertex2D(out[3], x1, y0, colour, u1, v0);
    graphics::SetVertex2D(out[4], x1, y1, colour, u1, v1);
    graphics::SetVertex2D(out[5], x0, y0, colour, u0, v0);
}

}  // namespace

// The handler is not owned and has to outlive its use here. With null, tags measure as zero and
// are not drawn.
void SetFontTagHandler(FontTagHandler* handler) { g_tagHandler = handler; }
FontTagHandler* GetFontTagHandler() { return g_tagHandler; }

// ---- construction and the base operations ----

namespace {

uint64_t NextFontSerial() {
    static uint64_t serial = 0;
    // The first font gets 1, so 0 is free to mean no font.
    return ++serial;
}

}  // namespace

Font::Font(const std::string& name) : m_name(name), m_serial(NextFontSerial()) {
    // Markup characters keep a record even where the glyph source lacks them: the drawing
    // reads markup from the records.
    for (uint16_t code : {markup::kPound, markup::kYen, markup::kVerticalBar}) {
        auto placeholder = std::make_unique<FontGlyph>();
        placeholder->Code = code;
        placeholder->Pending = false;
        placeholder->Hidden = true;
        m_glyphs.AddElement(std::move(placeholder));
    }
    m_pendingTags.reserve(10);
}

Font::~Font() {
    // Quads still held are dropped, not drawn: the derived part that binds the texture is already
    // destroyed here. Clearing the pointer keeps a later flush from calling into a dead font.
    if (g_runFont != this) return;
    g_runFont = nullptr;
    g_batchCount = 0;
}

void Font::BeginGlyphRun() {
    // Runs do not nest: beginning one ends the one before and draws what it held.
    EndGlyphRun();
    g_runOpen = true;
}

void Font::EndGlyphRun() {
    g_runOpen = false;
    if (g_runFont) g_runFont->FlushRun();
}

void Font::FlushRun() {
    g_runFont = nullptr;
    if (g_batchCount == 0) return;
    // The texture may have grown since the quads were written, so their coordinates are fitted
    // before the draw.
    FitHeldQuadsTo(m_textureWidth, m_textureHeight);
    const float scale = m_scale;
    const float rotation = m_rotation;
    FontGlyphAnimator* animation = m_animation;
    // The held quads were laid out without scale, rotation or animator, as CanJoinRun demands, but
    // the font may have been given some since. They are neutral for this flush and put back
    // afterwards.
    m_scale = 1.0f;
    m_rotation = 0.0f;
    m_animation = nullptr;
    m_pendingTags.clear();
    FlushGlyphBatch(g_batch, g_batchCount, false, math::Vec2());
    g_batchCount = 0;
    m_scale = scale;
    m_rotation = rotation;
    m_animation = animation;
}

bool Font::Init(const std::string& face, int32_t width, int32_t height, bool hasDropShadow, int32_t weight) {
    // InitResources takes no arguments, so the settings must be in the members before it runs.
    // Reload passes these same members in; assigning them to themselves changes nothing.
    m_face = face;
    m_width = width;
    m_height = height;
    m_hasDropShadow = hasDropShadow;
    m_weight = weight;
    ForgetLayouts();
    return InitResources();
}

void Font::SetAltImage(const std::string& /*fileName*/) {}

void Font::Configure(const std::string& face, int32_t width, int32_t height, int32_t weight, int32_t /*charSet*/,
                     bool hasDropShadow) {
    // Faces compare without regard to case, so asking again for the settings in force does not
    // load the font anew.
    if (strcasecmp(face.c_str(), m_face.c_str()) != 0 || width != m_width || height != m_height || weight != m_weight)
        Init(face, width, height, hasDropShadow, weight);
}

void Font::Draw(const std::string& text, const math::Vec2& position, const math::Vec2& box, int32_t flags,
                uint32_t colour) {
    DrawW(util::Utf8ToWide(text), position, box, flags, colour);
}

void Font::DrawCenteredW(const std::u16string& text, const math::Vec2& position, const math::Vec2& box, int32_t flags,
                         uint32_t colour) {
    math::Vec2 inkPosition = position;
    math::Vec2 size;
    // Measures against the full screen, not the caller's box, and shifts the text by half its
    // size: a size of 0.2 by 0.1 centred on (0.5, 0.5) is drawn from (0.4, 0.45). MeasureW may
    // change the position it is given, hence the copy.
    MeasureW(text, math::Vec2(1.0f, 1.0f), inkPosition, size, kFontWrap, nullptr);
    DrawW(text, position - size * 0.5f, box, flags, colour);
}

void Font::DrawCentered(const std::string& text, const math::Vec2& position, const math::Vec2& box, int32_t flags,
                        uint32_t colour) {
    DrawCenteredW(util::Utf8ToWide(text), position, box, flags, colour);
}

void Font::DrawCacheTexture(bool alternate) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return;
    graphics::Vertex2D quad[6];
    // Positions and sizes are fractions of the screen, so this quad stretches the whole texture
    // over it.
    const uint32_t count = BuildQuad(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), math::Vec2(0.0f, 0.0f),
                                     math::Vec2(1.0f, 1.0f), 0xFFFFFFFF, quad);
    BindTexture(alternate);
    graphics->DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
}

void Font::Measure(const std::string& text, const math::Vec2& box, math::Vec2& position, math::Vec2& size,
                   int32_t flags, int32_t* lineCount) {
    MeasureW(util::Utf8ToWide(text), box, position, size, flags, lineCount);
}

bool Font::GetGlyphSpacing(uint16_t code, int32_t* postSpacing, int32_t* preSpacing) {
    // When the glyph is missing the outputs stay untouched. Either pointer may be null if the
    // caller does not want that value.
    const FontGlyph* glyph = GetGlyph(code);
    if (!glyph) return false;
    if (postSpacing) *postSpacing = glyph->PostSpacing;
    if (preSpacing) *preSpacing = glyph->PreSpacing;
    return true;
}

// A height of 24 pixels on a screen 768 high gives 0.03125.
float Font::GetHeightNormalised() { return static_cast<float>(m_height) / math::GetScreenMetrics().height; }

void Font::ReleaseTexture() { ForgetLayouts(); }

void Font::FinishDraw() {}

void Font::Reload() { Init(m_face, m_width, m_height, m_hasDropShadow, m_weight); }

void Font::Release() { ReleaseTexture(); }

bool Font::InitResources() { return true; }

void Font::PrepareGlyphs(bool /*all*/) {}

FontGlyph* Font::GetGlyph(uint16_t code) { return m_glyphs.Find(code); }

void Font::ApplyKerning(float& /*x*/, float& /*y*/, FontGlyph* /*glyph*/, FontGlyph* /*previous*/) {}

void Font::TouchGlyphs(FontGlyph* const* /*glyphs*/, int32_t /*count*/) {}

void Font::DrawWithBuffers(GlyphBuffers& buffers, const std::u16string& text, const math::Vec2& position,
                           const math::Vec2& box, int32_t flags, uint32_t colour) {
    // Returning here leaves the ink bounds of the previous draw in place.
    if (box.x <= 0.00001f || text.empty()) return;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    FontGlyph** glyphs = buffers.Glyphs(text.size());
    int32_t lineCount = 0;
    int32_t glyphCount = 0;
    // The box comes as fractions of the screen and is cut down to whole pixels for the layout:
    // 0.3333 of 1000 is 333.
    BuildLines(buffers.Lines(), this, text, static_cast<int32_t>(box.x * screen.width),
               static_cast<int32_t>(box.y * screen.height), glyphs, lineCount, glyphCount);
    RenderGlyphData(position, box, colour, buffers.Lines(), glyphs, lineCount, glyphCount, flags, true);
}

// ---- placing and drawing ----

// The state of one RenderGlyphData pass through the lines.
struct Font::GlyphPass {
    uint32_t textColour = 0;       // the colour the caller gave
    uint32_t highlightColour = 0;  // the text colour modulated by the font's highlight
    uint32_t current = 0;          // what glyphs are drawn in now
    // The pass outlives its lines, so markup opened on one line stays in force on the next until
    // its closing sign.
    bool highlightOn = false;
    bool alternate = false;
    bool yenOpen = false;
    bool snap = false;
    bool draw = false;
    math::Vec2 pivot;  // pixels: the text's origin, about which it scales
    // Glyphs that went through PlaceGlyph; at 0 the ink bounds still hold their starting extremes.
    int32_t counted = 0;
    float lineHeight = 0.0f;  // pixels
    FontTagHandler* tags = nullptr;
};

bool Font::CanJoinRun(const GlyphPass& pass) const {
    // Held quads are later drawn with the plain picture and no transform, so whatever needs more
    // than that rules a draw out. RenderGlyphData asks twice: before placing, and again
    // afterwards, when the text itself may have switched to the alternate picture or left tags
    // waiting.
    const bool scaled = m_scale < 0.99999f || m_scale > 1.00001f;
    const bool rotated = m_rotation < -0.00001f || m_rotation > 0.00001f;
    return g_runOpen && !scaled && !rotated && !m_animation && !m_underline && !pass.alternate &&
           m_pendingTags.empty();
}

void Font::RenderGlyphData(const math::Vec2& position, const math::Vec2& box, uint32_t colour, Line* lines,
                           FontGlyph** glyphs, int32_t lineCount, int32_t glyphCount, int32_t flags, bool draw) {
    // With draw false the same placing runs, but only the line positions and ink bounds come out
    // of it; no quad is written and a held run is not disturbed.
    if (lineCount <= 0) {
        m_inkMin = m_inkMax = math::Vec2();
        return;
    }
    lineCount = std::min(lineCount, kMaxLines);
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const float W = screen.width;
    const float H = screen.height;

    GlyphPass pass;
    pass.textColour = colour;
    pass.highlightColour = ColorModulate(colour, m_highlight);
    pass.current = ScaleByFontColour(colour);
    pass.snap = m_pixelSnap && IsPixelSnapping();
    pass.draw = draw;

    // Lines are placed in unscaled pixels and FlushGlyphBatch scales them about the pivot later,
    // so the box is shrunk first. A 400 pixel box at scale 2 counts as 200: a line of 100 centres
    // at 50, and on screen covers 100 to 300.
    const float boxWidth = box.x * W / m_scale;
    const float boxHeight = box.y * H / m_scale;
    const float x0 = position.x * W;
    const float y0 = position.y * H;
    pass.pivot = math::Vec2(x0, y0);
    const float lineHeight = static_cast<float>(m_height + m_lineSpace);
    pass.lineHeight = lineHeight;
    // Inverted extremes, so that the first glyph sets all four bounds.
    m_inkMin = math::Vec2(1000000.0f, 1000000.0f);
    m_inkMax = math::Vec2(-1000000.0f, -1000000.0f);

    // Three lines of 20 in a box of 100 start 20 down when centred and 40 down when aligned to the
    // bottom. Text taller than the box gets a negative offset and sticks out above. Centring wins
    // when both flags are set.
    const float total = lineHeight * static_cast<float>(lineCount);
    float top = y0;
    if (flags & kFontCentreBlock)
        top = y0 + (boxHeight - total) * 0.5f;
    else if (flags & kFontBottomAlign)
        top = y0 + boxHeight - total;
    top += static_cast<float>(m_linePreOffset);

    if (draw) {
        // The quads an open run holds stay for a draw of the same font that can add to
        // them; anything else draws them first.
        if (g_runFont == this) FitHeldQuadsTo(m_textureWidth, m_textureHeight);
        // Held quads are fitted to the current texture size before this test, because the glyphs
        // added next are written for that size.
        const bool joins = g_runFont == this && CanJoinRun(pass);
        if (g_runFont && !joins) g_runFont->FlushRun();
        if (!joins) g_batchCount = 0;
        // No font holds the batch while it is being filled; the hold is taken again below if the
        // quads may wait.
        g_runFont = nullptr;
        m_pendingTags.clear();
    }
    pass.tags = GetFontTagHandler();

    for (int32_t k = 0; k < lineCount; ++k) {
        Line& line = lines[k];
        float lineX = x0;
        if (flags & kFontCentreLines)
            lineX = x0 + (boxWidth - line.Width) * 0.5f;
        else if (flags & kFontRightAlign)
            lineX = x0 + boxWidth - line.Width;
        PlaceLine(pass, lines, k, glyphs, glyphCount, lineX, top + static_cast<float>(k) * lineHeight);
    }

    if (draw && g_batchCount > 0) {
        // Outside an open run this is false, so the quads are drawn at once. Otherwise the texture
        // size is kept with them for FitHeldQuadsTo.
        if (CanJoinRun(pass)) {
            g_runFont = this;
            g_runTextureWidth = m_textureWidth;
            g_runTextureHeight = m_textureHeight;
        } else
            FlushBatch(pass);
    }
    // A text of nothing but markup or blanks made by markup has no ink; without this the starting
    // extremes would get out as its bounds.
    if (pass.counted == 0) m_inkMin = m_inkMax = math::Vec2();
    if (draw && m_underline) DrawUnderlines(lines, lineCount);
}

// Each channel times the matching component of the font's Color.
uint32_t Font::ScaleByFontColour(uint32_t c) const {
    // Alpha is the top byte and goes with w; red, green and blue go with x, y and z. An alpha of
    // 0x80 with w at 0.5 becomes 0x40.
    return ScaleChannel(c, 24, m_color.w) | ScaleChannel(c, 16, m_color.x) | ScaleChannel(c, 8, m_color.y) |
           ScaleChannel(c, 0, m_color.z);
}

void Font::FlushBatch(const GlyphPass& pass) {
    // May run in the middle of a pass when the batch fills up or the picture changes; the pass
    // then goes on with an empty batch.
    FlushGlyphBatch(g_batch, g_batchCount, pass.alternate, pass.pivot);
    g_batchCount = 0;
}

void Font::PlaceLine(GlyphPass& pass, Line* lines, int32_t k, FontGlyph** glyphs, int32_t glyphCount, float lineX,
                     float lineY) {
    Line& line = lines[k];
    // The stored position is the one before snapping; DrawUnderlines reads it after the text is
    // drawn.
    line.X = lineX;
    line.Y = lineY;
    // Rounds up only from three quarters on: 10.7 becomes 10 and 10.75 becomes 11.
    if (pass.snap) lineY = std::floor(lineY + 0.25f);

    // A range outside the glyph buffer is logged and cut to fit, so the loop below cannot index
    // past it.
    if (line.From < 0 || line.To > glyphCount) {
        LOG_ERROR << "assert((pLine->From >= 0) && (pLine->To <= Glyphs))";
        LOG_ERROR << "from: " << line.From << ", to: " << line.To << ", Glyphs: " << glyphCount;
        line.From = std::max(line.From, 0);
        line.To = std::min(line.To, glyphCount);
    }

    float x = lineX;
    // PlaceTag and ApplyColourCode take g by reference and move it over the glyphs they use up;
    // the loop's own step then passes the sign itself.
    for (int32_t g = line.From; g < line.To; ++g) {
        FontGlyph* glyph = glyphs[g];
        if (!glyph) continue;
        const char16_t c = glyph->Code;
        // Reads as 0 at the end of the line or before a missing glyph, so a character on the next
        // line cannot complete a tag start.
        const char16_t next = (g + 1 < line.To && glyphs[g + 1]) ? glyphs[g + 1]->Code : 0;

        if (c == markup::kTab) {
            // Gets the pen's absolute x and not the line's start, so tab stops line up between
            // lines that begin at different places.
            x = markup::NextTabStop(x);
        } else if (markup::IsTagStart(c, next)) {
            PlaceTag(pass, glyphs, g, line.To, x, lineY);
        } else if (c == markup::kVerticalBar) {
            // A batch is drawn with one picture, so quads written so far must go out before the
            // switch.
            if (pass.draw && g_batchCount > 0) FlushBatch(pass);
            pass.alternate = !pass.alternate;
        } else if (c == markup::kPound) {
            // Both signs of the pair replace the current colour, including one chosen by a colour
            // code.
            pass.highlightOn = !pass.highlightOn;
            pass.current = ScaleByFontColour(pass.highlightOn ? pass.highlightColour : pass.textColour);
        } else if (c == markup::kYen) {
            ApplyColourCode(pass, glyphs, g, line.To);
        } else if (c == markup::kMiddleDot) {
            // Moves the pen by the advance of a space and draws nothing.
            if (FontGlyph* space = GetSpaceGlyph()) x += space->AdvanceX;
        } else if (c == markup::kLineFeed) {
            // ends the line; nothing to draw
        } else {
            PlaceGlyph(pass, lines, k, glyphs, g, x, lineY);
        }
    }
}

void Font::PlaceTag(GlyphPass& pass, FontGlyph** glyphs, int32_t& g, int32_t end, float& x, float lineY) {
    std::string tag;
    int32_t consumed = 0;
    if (ReadTag(tag, glyphs, g, end, consumed)) {
        // Without a handler the size is zero, so the tag disappears from the line and the pen
        // stays where it is.
        const math::Vec2 size = pass.tags ? pass.tags->MeasureTag(tag, this) : math::Vec2();
        if (pass.draw) {
            const float tagX = pass.snap ? std::floor(x + 0.25f) : x;
            // A tag taller than the line is centred on it: 30 high on a line of 20 starts 5 pixels
            // above. A lower one sits at the line's top.
            const float tagTop = size.y > pass.lineHeight ? lineY - (size.y - pass.lineHeight) * 0.5f : lineY;
            if (g_batchCount + 6 > kBatchVertices) FlushBatch(pass);
            // The quad reserves the tag's place, so it gets the same scale and rotation as the
            // glyphs around it. Its texture coordinates all point at the corner texel, which
            // DX9FreetypeFont keeps transparent.
            WriteQuad(g_batch + g_batchCount, tagX - 0.5f, tagTop - 0.5f, tagX - 0.5f + size.x, tagTop - 0.5f + size.y,
                      0.0f, 0.0f, 0.0f, 0.0f, pass.current);
            // The index is taken before the count moves on and holds only until the next flush,
            // which draws the tags and empties the list.
            m_pendingTags.push_back({tag, g_batchCount});
            g_batchCount += 6;
            // Tags count against the batch limit like glyphs.
            if (g_batchCount + 6 > kBatchLimit) FlushBatch(pass);
        }
        x += size.x;
    }
    g += consumed;
}

void Font::ApplyColourCode(GlyphPass& pass, FontGlyph** glyphs, int32_t& g, int32_t end) {
    int32_t index = 0;
    int32_t consumed = 0;
    bool recolour = true;
    // Only an opening sign is followed by a code to read. At a closing sign consumed stays 0 and
    // the colour goes back to the text colour.
    if (!pass.yenOpen) {
        // A code that names no highlight opens all the same (the next sign closes it) but
        // keeps the colour and shows its digits.
        recolour = ParseColorIndex(this, glyphs, g, end, index, consumed);
        if (!recolour) consumed = 0;
    }
    pass.yenOpen = !pass.yenOpen;
    if (recolour) {
        const uint32_t chosen = pass.yenOpen ? m_highlights[static_cast<size_t>(index)] : pass.textColour;
        // The highlight gives only the hue; alpha stays that of the text, so faded text keeps its
        // fade inside a colour code.
        pass.current = ScaleByFontColour(ColorWithAlpha(chosen, Channel(pass.textColour, 24)));
        g += consumed;
    }
}

void Font::PlaceGlyph(GlyphPass& pass, Line* lines, int32_t k, FontGlyph** glyphs, int32_t g, float& x, float lineY) {
    FontGlyph* glyph = glyphs[g];
    float px = x + glyph->BearingX;
    float py = lineY + glyph->BearingY;
    // Kerning shifts this glyph alone, since px and py are copies and the pen is not touched. The
    // previous entry can be null or belong to the line before, and an override has to cope with
    // both.
    if (g > 0) ApplyKerning(px, py, glyph, glyphs[g - 1]);
    // Only the drawn position is snapped. The pen x keeps its fraction, so rounding does not add
    // up along the line.
    if (pass.snap) px = std::floor(px + 0.25f);
    if (pass.draw) {
        if (g_batchCount + 6 > kBatchVertices) FlushBatch(pass);
        // Half a pixel back puts texel centres on pixel centres under Direct3D 9 rasterising,
        // which keeps unscaled glyphs sharp.
        const float qx0 = px - 0.5f;
        const float qy0 = py - 0.5f;
        const float width = static_cast<float>(glyph->Width);
        const float height = static_cast<float>(glyph->Height);
        // The right and bottom coordinates come from the glyph's size: 16 texels in a texture 256
        // wide span 0.0625.
        WriteQuad(g_batch + g_batchCount, qx0, qy0, qx0 + width, qy0 + height, glyph->U, glyph->V,
                  glyph->U + width / static_cast<float>(m_textureWidth),
                  glyph->V + height / static_cast<float>(m_textureHeight), pass.current);
        g_batchCount += 6;
        // The count already includes this glyph, so its six vertices are the last ones before
        // g_batchCount.
        if (m_animation) m_animation->AnimateGlyph(this, glyph, lines, k, g, g_batch, g_batchCount);
        if (g_batchCount + 6 > kBatchLimit) FlushBatch(pass);
    }
    float advance = glyph->AdvanceX;
    // A negative advance counts only on the line's last glyph. Anywhere else it becomes 0, so the
    // pen cannot move back over glyphs already placed.
    if (advance < 0.0f && g != lines[k].To - 1) advance = 0.0f;
    m_inkMin.x = std::min(m_inkMin.x, px);
    m_inkMin.y = std::min(m_inkMin.y, py);
    // The right bound follows the advance and not the bitmap's width, while the lower bound
    // follows the bitmap's height.
    m_inkMax.x = std::max(m_inkMax.x, px + advance);
    m_inkMax.y = std::max(m_inkMax.y, py + static_cast<float>(glyph->Height));
    ++pass.counted;
    x += advance;
}

void Font::DrawUnderlines(const Line* lines, int32_t lineCount) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return;
    // Room for six vertices per line is enough because RenderGlyphData has capped lineCount at
    // kMaxLines.
    static graphics::Vertex2D quads[kMaxLines * 6];
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    uint32_t count = 0;
    for (int32_t k = 0; k < lineCount; ++k) {
        const Line& line = lines[k];
        // A black bar one pixel high, three quarters down the font's height: 15 pixels below the
        // line's top for a height of 20.
        count += BuildQuad(
            math::Vec2(line.X / screen.width, (line.Y + static_cast<float>(m_height) * 0.75f) / screen.height),
            math::Vec2(line.Width / screen.width, 1.0f / screen.height), math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f),
            0xFF000000, quads + count);
    }
    graphics->SetTexture(0, nullptr);
    graphics->DrawVertex2D(quads, count, graphics::kPrimitiveTriangleList);
}

void Font::FlushGlyphBatch(graphics::Vertex2D* vertices, uint32_t count, bool alternate, const math::Vec2& pivot) {
    const bool scaled = m_scale < 0.99999f || m_scale > 1.00001f;
    const bool rotated = m_rotation < -0.00001f || m_rotation > 0.00001f;
    BindTexture(alternate);
    // The animator sees the vertices before scale and rotation, in the same unscaled pixels as the
    // ink bounds it is given.
    if (m_animation) m_animation->ProcessBatch(this, m_inkMin, m_inkMax, vertices, count);

    if (scaled || rotated) {
        // Turn about the centre of the ink so far, itself moved by the scale.
        const float cx = pivot.x - (pivot.x - (m_inkMin.x + m_inkMax.x) * 0.5f) * m_scale;
        // With the pivot at 100, the ink centre at 150 and a scale of 2 this gives 200, which is
        // where the scaled vertices have their centre.
        const float cy = pivot.y - (pivot.y - (m_inkMin.y + m_inkMax.y) * 0.5f) * m_scale;
        // Degrees to radians, with the sense reversed: for a rotation of 90 the sine is about -1,
        // so a point to the right of the centre moves above it, a turn against the clock on
        // screen.
        const float theta = (360.0f - m_rotation) * 0.01745f;
        const float s = std::sin(theta);
        const float c = std::cos(theta);
        const graphics::PixelOffsets offsets = graphics::GetPixelOffsets();
        for (uint32_t i = 0; i < count; ++i) {
            // The pixel offsets are taken off before the transform and put back after it;
            // otherwise they would be scaled and turned along with the text.
            float x = vertices[i].x - static_cast<float>(offsets.x);
            float y = vertices[i].y - static_cast<float>(offsets.y);
            if (scaled) {
                x = pivot.x + (x - pivot.x) * m_scale;
                y = pivot.y + (y - pivot.y) * m_scale;
            }
            if (rotated) {
                const float dx = x - cx;
                const float dy = y - cy;
                x = cx + c * dx - s * dy;
                y = cy + s * dx + c * dy;
            }
            vertices[i].x = x + static_cast<float>(offsets.x);
            vertices[i].y = y + static_cast<float>(offsets.y);
        }
    }

    if (graphics::Graphics* graphics = graphics::Graphics::Instance()) {
        // The count is tested first because RunShaderPasses reads the colour of vertex 0.
        if (count > 0 && m_useShaders && FontShadersAvailable())
            RunShaderPasses(vertices, count);
        else
            graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
    }
    // Comes last, so tags lie over the batch's glyphs and the handler gets vertices that are
    // already transformed.
    DrawPendingTags(vertices, count);
}

void Font::RunShaderPasses(graphics::Vertex2D* vertices, uint32_t count) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    FontShaderBackend* backend = GetFontShaderBackend();
    const uint32_t first = vertices[0].colour;
    float fill[4];
    ColourToFloats(first, Channel(first, 24), fill);

    // The outline goes first so that the fill covers its inner part. A shader set on the font
    // comes before the renderer's own, and with neither the outline is left out.
    if (m_border) {
        graphics::Shader* outline = m_outlineShader.Get() ? m_outlineShader.Get() : graphics->GetFontOutlineShader();
        if (outline) {
            float outlineColour[4];
            // Takes the alpha of the text and not that of the border colour, so the outline fades
            // with the text.
            ColourToFloats(m_borderColor, Channel(first, 24), outlineColour);
            backend->Begin(*outline);
            backend->SetFloat4(*outline, "outline_color", outlineColour);
            backend->SetFloat4(*outline, "fill_color", fill);
            graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
            backend->End(*outline);
        }
    }
    graphics::Shader* fillShader = m_fillShader.Get() ? m_fillShader.Get() : graphics->GetFontFillShader();
    // With no fill shader the glyphs are drawn plainly in their vertex colours, over any outline
    // already drawn.
    if (!fillShader) {
        graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
        return;
    }
    float outlineColour[4];
    ColourToFloats(m_borderColor, Channel(m_borderColor, 24), outlineColour);
    backend->Begin(*fillShader);
    backend->SetFloat4(*fillShader, "outline_color", outlineColour);
    backend->SetFloat4(*fillShader, "fill_color", fill);
    // The fill shader takes its colours from the parameters.
    for (uint32_t i = 0; i < count; ++i) vertices[i].colour = 0xFFFFFFFF;
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
    backend->End(*fillShader);
}

void Font::DrawPendingTags(graphics::Vertex2D* vertices, uint32_t count) {
    FontTagHandler* handler = GetFontTagHandler();
    if (handler) {
        for (const PendingTag& pending : m_pendingTags)
            if (!pending.tag.empty() && pending.vertex + 6 <= count)
                handler->DrawTag(pending.tag, this, vertices + pending.vertex);
    }
    // Cleared even without a handler: the stored indices refer to this batch and would point at
    // the wrong quads in the next.
    m_pendingTags.clear();
}

// ---- shader definitions ----

namespace {

namespace SH = script::ScriptHelper;

// Reads one parameter value: a number, or a table of 1, 2 or 4 numbers (its length as the
// length operator gives it). False for anything else (the caller decides whether to complain).
bool ReadShaderParameter(const script::LuaRef& value, const std::string& name, FontShaderParameter& out) {
    out.name = name;
    if (value.IsNumber()) {
        out.kind = 1;
        out.values[0] = SH::ToFloat(value, 0.0f);
        return true;
    }
    const int32_t length = SH::GetLength(value);
    if (length != 1 && length != 2 && length != 4) return false;
    bool allNumbers = true;
    // Visits every entry of the table, so one that is not a number rejects the parameter even
    // under a key outside 1 to length.
    SH::ForEachEntry(
        value, [&allNumbers](const script::LuaRef&, const script::LuaRef& entry) { allNumbers &= entry.IsNumber(); });
    if (!allNumbers) return false;
    // The kind is the number of floats in use; Lua counts from 1, so the table {1, 0.5} gives kind
    // 2 with values[0] = 1 and values[1] = 0.5.
    out.kind = length;
    for (int32_t i = 0; i < length; ++i) out.values[i] = SH::ToFloat(SH::GetTableElement(value, i + 1), 0.0f);
    return true;
}

}  // namespace

void Font::SetupFontShaders(const std::string& fontName, const script::LuaRef& definition, bool fill) {
    Font* font = FontManager::Instance().GetFont(fontName);
    if (!font) return;
    // Without shader support both slots are emptied, whichever one the call was for.
    if (!FontShadersAvailable()) {
        font->m_fillShader.Reset();
        font->m_outlineShader.Reset();
        return;
    }

    // Stays null when the definition is not a table. The slot is then emptied, and RunShaderPasses
    // falls back to the renderer's shader.
    graphics::Shader* shader = nullptr;
    if (definition.IsTable()) {
        std::string package;
        std::vector<FontShaderParameter> parameters;
        SH::ForEachEntry(definition, [&](const script::LuaRef& keyRef, const script::LuaRef& value) {
            // Entries without a string key are passed over, since the key is the parameter's name.
            if (!keyRef.IsString()) return;
            const std::string key = SH::ToString(keyRef, "");
            if (strcasecmp(key.c_str(), "ShaderPackage") == 0 && value.IsString()) {
                package = SH::ToString(value, "");
            } else if (value.IsNumber() || value.IsTable()) {
                FontShaderParameter parameter;
                if (ReadShaderParameter(value, key, parameter))
                    parameters.push_back(parameter);
                else
                    LOG_BADDATA << "Parameter in definition for " << fontName << "." << key
                                << " is invalid (must be float or array of floats)";
            }
        });
        // Cloned only after the whole table is read: its entries come in no fixed order, so
        // parameters may turn up before the package name. The raw pointer is handed on to the
        // slot's Reset.
        shader = graphics::Graphics::Instance()->CloneShaderPackage(package).release();
        if (shader) GetFontShaderBackend()->CopyParameters(*shader, parameters);
    }
    (fill ? font->m_fillShader : font->m_outlineShader).Reset(shader);
}

// Takes over a font made with new that has no other owner. The deleter travels with the pointer,
// and Font's virtual destructor lets it delete a derived font.
graphics::Graphics::FontOwner MakeFontOwner(Font* font) {
    return graphics::Graphics::FontOwner(font, [](Font* owned) { delete owned; });
}

}  // namespace fonts
