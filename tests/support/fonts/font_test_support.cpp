/*
 * Lets text code run without real fonts, shaders or a device, and keeps what it asked for so that
 * tests can compare it. Shader packages are represented by the addresses of static slots:
 * FontTestGraphics hands them out, and RecordingShaderBackend turns them back into names for its
 * call list. The scoped classes swap process-wide objects, so the renderer, the shader backend and
 * the tag handler hold for one test at a time.
 */
#include "tests/support/fonts/font_test_support.h"

#include <iterator>

#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/shaders/shader.h"

namespace fonttest {

namespace {

// Opaque stand-ins for shader packages: addresses nobody dereferences, aligned as a package
// is (the font binds references to them).
struct alignas(graphics::Shader) TokenSlot {
    char unused;
};
TokenSlot g_outlineToken;
TokenSlot g_fillToken;
// The array's size is also the limit on clones from one renderer; each renderer starts again at
// the first slot.
TokenSlot g_cloneTokens[64];

graphics::Shader* Token(TokenSlot* slot) { return reinterpret_cast<graphics::Shader*>(slot); }

}  // namespace

// ---- TestFont ----

int TestFont::destroyed = 0;

TestFont::TestFont(const std::string& name, float advance, int32_t height) : fonts::Font(name), m_fixedHeight(height) {
    Init("test", 0, height, false, 400);
    // Space to tilde is 95 characters; without the bar, 94 records are made here.
    for (char16_t c = 0x20; c < 0x7F; ++c)
        if (c != u'|') AddGlyph(c, advance, static_cast<int32_t>(advance));
    // Markup reaches the drawing through records, as it does with the real kinds.
    for (char16_t c : {u'\t', u'\n', u'\u00B7'}) AddGlyph(c, 0.0f, 0);
}

TestFont::~TestFont() { ++destroyed; }

fonts::FontGlyph* TestFont::AddGlyph(char16_t code, float advance, int32_t width) {
    // Any record already under this code goes first, so a test can call this again to change a
    // character's metrics.
    m_glyphs.RemoveElement(code);
    auto glyph = std::make_unique<fonts::FontGlyph>();
    glyph->Code = code;
    glyph->Pending = false;
    glyph->AdvanceX = advance;
    glyph->Width = width;
    glyph->Height = m_fixedHeight;
    // The glyph table takes ownership; the returned pointer is only for adjusting the record.
    return m_glyphs.AddElement(std::move(glyph));
}

void TestFont::DrawW(const std::u16string& text, const math::Vec2& position, const math::Vec2& box, int32_t flags,
                     uint32_t colour) {
    DrawWithBuffers(SharedBuffers(), text, position, box, flags, colour);
}

void TestFont::Reload() {
    // The base class reloads first, so that the two zeros are what remains afterwards.
    fonts::Font::Reload();
    SetLineSpace(0);
    SetLinePreOffset(0);
}

// ---- FontTestGraphics ----

graphics::Graphics::FontOwner FontTestGraphics::CreateFont(const std::string& name) {
    // The base class is called for its record only: its result is dropped, and the font comes from
    // the test's factory or is a TestFont.
    RecordingGraphics::CreateFont(name);
    return fonts::MakeFontOwner(m_factory ? m_factory(name) : new TestFont(name));
}

std::unique_ptr<graphics::Shader> FontTestGraphics::CloneShaderPackage(const std::string& name) {
    // A null result is how a test sees a package that cannot be cloned: an empty name, the name
    // "Missing", or a 65th clone.
    if (name.empty() || name == "Missing" || m_cloned.size() >= std::size(g_cloneTokens)) return nullptr;
    // The name's position is also the slot's: the first clone is Cloned()[0], CloneToken(0) and
    // "clone0" in the backend's calls.
    m_cloned.push_back(name);
    // A token, not a package: the font releases it at once into the recording backend,
    // which never deletes.
    return std::unique_ptr<graphics::Shader>(Token(&g_cloneTokens[m_cloned.size() - 1]));
}

void FontTestGraphics::SetFontShaders(bool on) {
    // Switched off, both pointers are null, as for a renderer that has no font packages.
    m_fontOutlineShader = on ? OutlineToken() : nullptr;
    m_fontFillShader = on ? FillToken() : nullptr;
}

graphics::Shader* FontTestGraphics::OutlineToken() { return Token(&g_outlineToken); }
graphics::Shader* FontTestGraphics::FillToken() { return Token(&g_fillToken); }
// Counts clones in the order they were made; the index is not checked and must stay below 64.
graphics::Shader* FontTestGraphics::CloneToken(size_t i) const { return Token(&g_cloneTokens[i]); }

// The initialisers save the process's state before the body changes any of it, so new saved values
// belong there and not in the body.
ScopedFontGraphics::ScopedFontGraphics()
    : m_previousFactory(graphics::Graphics::GetFactory()),
      m_previousScreen(math::GetScreenMetrics()),
      m_previousOffsets(graphics::GetPixelOffsets()),
      m_previousSnapping(IsPixelSnapping()) {
    // The current renderer has to go first, so that Create builds a new one with the factory set
    // here. The cast below relies on that factory making nothing but FontTestGraphics.
    graphics::Graphics::Destroy();
    graphics::Graphics::SetFactory([]() -> std::unique_ptr<graphics::Graphics> { return std::make_unique<FontTestGraphics>(); });
    graphics::Graphics::Create();
    m_graphics = static_cast<FontTestGraphics*>(graphics::Graphics::Instance());
    m_graphics->SetResolution(1000, 500);
    graphics::SetPixelOffsets(0, 0);
    SetPixelSnapping(false);
    // Comes last, so that a test's record starts without the set-up's own calls.
    m_graphics->ClearRecord();
}

ScopedFontGraphics::~ScopedFontGraphics() {
    // Only the factory is put back; a renderer that existed before is not made again.
    graphics::Graphics::Destroy();
    graphics::Graphics::SetFactory(m_previousFactory);
    math::SetScreenSize(m_previousScreen.width, m_previousScreen.height);
    graphics::SetPixelOffsets(m_previousOffsets.x, m_previousOffsets.y);
    SetPixelSnapping(m_previousSnapping);
}

// ---- RecordingShaderBackend ----

std::string RecordingShaderBackend::Name(const graphics::Shader* shader) {
    if (shader == FontTestGraphics::OutlineToken()) return "outline";
    if (shader == FontTestGraphics::FillToken()) return "fill";
    const TokenSlot* slot = reinterpret_cast<const TokenSlot*>(shader);
    // The distance from the array's start gives the clone's number, so the third slot is named
    // "clone2".
    if (slot >= g_cloneTokens && slot < g_cloneTokens + std::size(g_cloneTokens))
        return "clone" + std::to_string(slot - g_cloneTokens);
    return "unknown";
}

void RecordingShaderBackend::CopyParameters(graphics::Shader& shader, const std::vector<fonts::FontShaderParameter>& list) {
    calls.push_back("CopyParameters(" + Name(&shader) + ")");
    // Only the latest list is kept, while the calls pile up.
    parameters = list;
}

void RecordingShaderBackend::Begin(graphics::Shader& shader) { calls.push_back("Begin(" + Name(&shader) + ")"); }

void RecordingShaderBackend::End(graphics::Shader& shader) { calls.push_back("End(" + Name(&shader) + ")"); }

void RecordingShaderBackend::SetFloat4(graphics::Shader& shader, const std::string& name, const float values[4]) {
    calls.push_back("SetFloat4(" + Name(&shader) + ", " + name + ")");
    // Copies the four numbers, since the pointer is only good for the length of the call.
    float4Values.push_back({values[0], values[1], values[2], values[3]});
}

// Nothing is freed here: the tokens are static storage, and deleting one would be undefined
// behaviour.
void RecordingShaderBackend::Destroy(graphics::Shader* shader) { calls.push_back("Destroy(" + Name(shader) + ")"); }

ScopedShaderBackend::ScopedShaderBackend() {
    auto backend = std::make_unique<RecordingShaderBackend>();
    // The pointer is taken before ownership moves to the fonts module, and can be used only while
    // this backend stays installed.
    m_backend = backend.get();
    fonts::SetFontShaderBackend(std::move(backend));
}

ScopedShaderBackend::~ScopedShaderBackend() { fonts::SetFontShaderBackend(nullptr); }

// ---- RecordingTagHandler ----

math::Vec2 RecordingTagHandler::MeasureTag(const std::string& tag, fonts::Font* /*font*/) {
    measured.push_back(tag);
    return size;
}

void RecordingTagHandler::DrawTag(const std::string& tag, fonts::Font* /*font*/, graphics::Vertex2D* vertices) {
    // Reads the first two corners only, so the caller must pass at least two vertices.
    drawn.push_back({tag, vertices[0], vertices[1]});
}

// ---- quads ----

std::vector<DrawnQuad> QuadsOf(const testsupport::RecordingGraphics& graphics) {
    std::vector<DrawnQuad> quads;
    for (const auto& draw : graphics.Draws()) {
        if (draw.kind != testsupport::RecordingGraphics::DrawKind::kVertex2D) continue;
        // Six vertices, two triangles, make a quad, with the left-top corner at index 1 and the
        // right-bottom one at index 2. An incomplete group at the end is skipped: 13 vertices give
        // two quads.
        for (size_t i = 0; i + 6 <= draw.vertices.size(); i += 6) {
            const graphics::Vertex2D& leftTop = draw.vertices[i + 1];
            const graphics::Vertex2D& rightBottom = draw.vertices[i + 2];
            quads.push_back({leftTop.x, leftTop.y, rightBottom.x, rightBottom.y, draw.vertices[i].colour});
        }
    }
    return quads;
}

}  // namespace fonttest
