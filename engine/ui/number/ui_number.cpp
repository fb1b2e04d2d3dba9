/*
 * Draws numbers and times from an image strip whose glyphs lie side by side. Load reads size,
 * image and boundaries from a script file and hands them to Init, which keeps them and loads the
 * image. For drawing, GetGlyphs turns a value into glyph codes and BuildVertices turns those into
 * textured triangles, while Bind selects the strip as texture. Glyph codes index the boundary list
 * directly, so the order of glyphs in the strip and the codes must agree.
 */
#include "engine/ui/number/ui_number.h"

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/read_lua.h"
#include "engine/core/script/scripthelper.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/images/image.h"
#include "engine/graphics/images/surface.h"

namespace ui {

namespace {

// The last default boundary is 0, so the default minus glyph spans backwards: strips are
// expected to come with their own boundaries.
constexpr UINumber::Coords kDefaultCoords = {0.0f,     0.091429f, 0.158571f, 0.254286f, 0.337143f,
                                             0.424286f, 0.51f,     0.588571f, 0.678571f, 0.757143f,
                                             0.845714f, 0.882857f, 0.882857f, 0.0f};

const math::Vec2 kDefaultSize{0.02f, 0.03f};

// Reads "Coords" over the defaults: at most the first kCoordCount numbers count.
UINumber::Coords ReadCoords(const script::LuaRef& numberTable) {
    // Entries that are absent or not numeric keep their default, so a short list replaces only the
    // leading boundaries. Script lists count from 1, hence i + 1 below.
    UINumber::Coords coords = kDefaultCoords;
    const script::LuaRef list = script::ScriptHelper::GetSubTable(numberTable, "Coords");
    const int32_t count = std::min(script::ScriptHelper::GetLength(list), UINumber::kCoordCount);
    for (int32_t i = 0; i < count; ++i) {
        const script::LuaRef entry = script::ScriptHelper::GetTableElement(list, i + 1);
        coords[i] = script::ScriptHelper::ToFloat(entry, coords[i]);
    }
    return coords;
}

}  // namespace

const UINumber::Coords& UINumber::DefaultCoords() { return kDefaultCoords; }

UINumber::UINumber() : m_coords(kDefaultCoords) {}

UINumber::~UINumber() = default;

bool UINumber::Load(const std::string& fileName) {
    script::ReadLua reader;
    if (!reader.Open(fileName)) {
        LOG_ERROR << "Unable to load UINumber ini file " << fileName << "!";
        return false;
    }
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // Without a "System" table the base is the current screen and the size passes through
    // unscaled.
    float baseWidth = screen.width;
    float baseHeight = screen.height;
    if (reader.BeginTable("System")) {
        reader.ReadFloat("BaseWidth", baseWidth, screen.width);
        reader.ReadFloat("BaseHeight", baseHeight, screen.height);
        reader.EndTable();
    }
    const script::LuaRef number = script::ScriptHelper::GetGlobalTable(reader.GetState(), "Number");
    // A file without a "Number" table counts as loaded and leaves the current image, size and
    // boundaries untouched.
    if (!number.IsTable()) return true;
    // The cell keeps its pixel size on screens other than the one it was made for.
    const math::Vec2 size = script::ScriptHelper::GetTableVec2(number, "Size", kDefaultSize);
    // With a base width of 1024, a size of 0.02 is 20.48 pixels; on a screen 2048 wide that
    // becomes the fraction 0.01.
    const math::Vec2 screenSize{size.x * baseWidth * screen.invWidth, size.y * baseHeight * screen.invHeight};
    const std::string image = script::ScriptHelper::GetTableString(number, "Image", "");
    return Init(screenSize, image, ReadCoords(number));
}

bool UINumber::Init(const math::Vec2& size, const std::string& imageName, const Coords& coords) {
    // The old image goes first, and size and boundaries are stored before the image is tried.
    // After a false return the new metrics are in place but there is no image, and Bind does
    // nothing.
    Release();
    m_coords = coords;
    m_size = size;
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics || imageName.empty()) return false;
    m_image.reset(graphics->LoadImageFromFile(imageName));
    if (!m_image) return false;
    if (graphics::Surface* surface = m_image->GetSurface()) surface->Bind(0);
    return true;
}

void UINumber::Release() { m_image.reset(); }

void UINumber::Bind() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (graphics && m_image) graphics->SetTexture(0, m_image.get());
}

// Minutes appear only from 60 seconds on and seconds take two digits: 42 gives 4 2, 75 gives 1
// colon 1 5, and 605 gives 1 0 colon 0 5. Negative input shows as 0 0.
int32_t UINumber::GetTimeGlyphs(int64_t seconds, GlyphList& glyphs) const {
    // The limit must stay below 6000 seconds: at 100 minutes the tens place would be 10, which is
    // not a digit glyph.
    seconds = std::clamp<int64_t>(seconds, 0, kMaxTimeSeconds);
    const int64_t minutes = seconds / 60;
    const int64_t rest = seconds % 60;
    int32_t count = 0;
    if (minutes >= 10) glyphs[count++] = static_cast<uint8_t>(minutes / 10);
    if (minutes >= 1) {
        glyphs[count++] = static_cast<uint8_t>(minutes % 10);
        glyphs[count++] = kGlyphColon;
    }
    glyphs[count++] = static_cast<uint8_t>(rest / 10);
    glyphs[count++] = static_cast<uint8_t>(rest % 10);
    return count;
}

int32_t UINumber::GetIntegerGlyphs(int64_t value, bool grouping, GlyphList& glyphs) const {
    // The magnitude in unsigned arithmetic: the most negative value has no positive twin.
    uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // Built from the least significant digit at the back, then moved to the front.
    GlyphList reversed{};
    int32_t count = 0;
    int32_t digits = 0;
    // The loop body runs at least once, so 0 yields one digit. The longest result, the most
    // negative value with grouping, takes 19 digits, 6 separators and a minus, so GlyphList needs
    // room for 26 codes.
    do {
        // The separator is written only when a further digit follows, so 123 gets none. For
        // -1234567 the reversed list is 7 6 5 separator 4 3 2 separator 1 minus.
        if (grouping && digits > 0 && digits % 3 == 0) reversed[count++] = kGlyphSeparator;
        reversed[count++] = static_cast<uint8_t>(magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude > 0);
    if (value < 0) reversed[count++] = kGlyphMinus;
    std::reverse_copy(reversed.begin(), reversed.begin() + count, glyphs.begin());
    return count;
}

// Grouping has no effect in time mode.
int32_t UINumber::GetGlyphs(int64_t value, bool grouping, GlyphList& glyphs) const {
    return m_timeMode ? GetTimeGlyphs(value, glyphs) : GetIntegerGlyphs(value, grouping, glyphs);
}

int32_t UINumber::CountGlyphs(int64_t value, bool grouping) const {
    GlyphList glyphs;
    return GetGlyphs(value, grouping, glyphs);
}

// Position and glyphSize are screen fractions, converted to pixels here. The result is the number
// of vertices written, 0 when the buffer cannot hold even one glyph.
int32_t UINumber::BuildVertices(int64_t value, const math::Vec2& position, bool grouping, graphics::Vertex2D* vertices,
                                int32_t capacity, uint32_t colour, const math::Vec2& glyphSize) const {
    if (!vertices || capacity < kVerticesPerGlyph) return 0;
    GlyphList glyphs;
    // Only whole glyphs are written, and those that do not fit are dropped from the right end: at
    // six vertices each, a capacity of 20 holds three glyphs.
    const int32_t count = std::min(GetGlyphs(value, grouping, glyphs), capacity / kVerticesPerGlyph);
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const float width = glyphSize.x * screen.width;
    const float y0 = position.y * screen.height;
    const float y1 = y0 + glyphSize.y * screen.height;
    float x0 = position.x * screen.width;
    graphics::Vertex2D* out = vertices;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t g = glyphs[i];
        const bool narrow = g == kGlyphSeparator || g == kGlyphColon;
        // Separator and colon get a narrower cell but still show their full strip section,
        // squeezed to fit.
        const float x1 = x0 + (narrow ? kNarrowGlyphWidth * width : width);
        // Glyph g lies between boundaries g and g + 1, so the list needs one more entry than there
        // are glyphs. With the defaults, digit 1 spans 0.091429 to 0.158571.
        const float u0 = m_coords[g];
        const float u1 = m_coords[g + 1];
        // Two triangles share the diagonal from (x1, y0) to (x0, y1) and run in the same winding
        // direction, so face culling treats both alike. The six writes must match
        // kVerticesPerGlyph, which the capacity check relies on.
        graphics::SetVertex2D(*out++, x0, y0, colour, u0, 0.0f);
        graphics::SetVertex2D(*out++, x1, y0, colour, u1, 0.0f);
        graphics::SetVertex2D(*out++, x0, y1, colour, u0, 1.0f);
        graphics::SetVertex2D(*out++, x1, y0, colour, u1, 0.0f);
        graphics::SetVertex2D(*out++, x1, y1, colour, u1, 1.0f);
        graphics::SetVertex2D(*out++, x0, y1, colour, u0, 1.0f);
        x0 = x1;
    }
    return count * kVerticesPerGlyph;
}

}  // namespace ui
