#pragma once
// What the font tests share: a font with fixed metrics, a recording renderer that can make
// fonts and pretend to have font shader packages, a recording shader backend and a
// recording inline-tag handler.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_draw_hooks.h"
#include "engine/text/fonts/font_shader_backend.h"
#include "tests/support/recording_graphics.h"

namespace fonttest {

// Every printable ASCII character but the vertical bar advances `advance` pixels and is as
// wide, `height` high, without bearings; tab, line feed and the middle dot have empty
// records, the other markup characters the placeholders every font starts with. Draws
// through the shared buffers.
class TestFont : public fonts::Font {
public:
    explicit TestFont(const std::string& name = "test", float advance = 10.0f, int32_t height = 20);
    ~TestFont() override;

    fonts::FontGlyph* AddGlyph(char16_t code, float advance, int32_t width);
    void RemoveGlyph(char16_t code) { m_glyphs.RemoveElement(code); }

    void DrawW(const std::u16string& text, const math::Vec2& position, const math::Vec2& box, int32_t flags,
               uint32_t colour) override;
    void BindTexture(bool alternate) override { binds.push_back(alternate); }
    // Puts LineSpace and LinePreOffset back to 0, as a kind that reads them from its
    // description file would.
    void Reload() override;
    void Release() override { ++releases; }

    using fonts::Font::SetUseShaders;

    std::vector<bool> binds;
    int releases = 0;
    // Counts destroyed test fonts.
    static int destroyed;

private:
    int32_t m_fixedHeight;
};

// A recording renderer whose CreateFont makes fonts with a factory the test chooses (test
// fonts by default), and whose font shader packages can be switched on: the packages and
// their clones are opaque tokens nobody dereferences.
class FontTestGraphics : public testsupport::RecordingGraphics {
public:
    using FontFactory = std::function<fonts::Font*(const std::string& name)>;

    FontOwner CreateFont(const std::string& name) override;
    std::unique_ptr<graphics::Shader> CloneShaderPackage(const std::string& name) override;

    void SetFontFactory(FontFactory factory) { m_factory = std::move(factory); }
    void SetFontShaders(bool on);
    // The two renderer packages and the clones handed out, by package name.
    static graphics::Shader* OutlineToken();
    static graphics::Shader* FillToken();
    graphics::Shader* CloneToken(size_t i) const;
    const std::vector<std::string>& Cloned() const { return m_cloned; }

private:
    FontFactory m_factory;
    std::vector<std::string> m_cloned;
};

// Makes a FontTestGraphics the process's renderer for one test on a 1000 x 500 logical
// screen without pixel offsets and snapping, and puts the previous factory, screen size,
// pixel offsets and snapping switch back afterwards.
class ScopedFontGraphics {
public:
    ScopedFontGraphics();
    ~ScopedFontGraphics();
    ScopedFontGraphics(const ScopedFontGraphics&) = delete;
    ScopedFontGraphics& operator=(const ScopedFontGraphics&) = delete;

    FontTestGraphics* operator->() const { return m_graphics; }
    FontTestGraphics& operator*() const { return *m_graphics; }

private:
    graphics::Graphics::Factory m_previousFactory;
    math::ScreenMetrics m_previousScreen;
    graphics::PixelOffsets m_previousOffsets;
    bool m_previousSnapping;
    FontTestGraphics* m_graphics = nullptr;
};

// Records what fonts ask of the shader packages, as text such as "Begin(fill)".
class RecordingShaderBackend : public fonts::FontShaderBackend {
public:
    void CopyParameters(graphics::Shader& shader, const std::vector<fonts::FontShaderParameter>& parameters) override;
    void Begin(graphics::Shader& shader) override;
    void End(graphics::Shader& shader) override;
    void SetFloat4(graphics::Shader& shader, const std::string& name, const float values[4]) override;
    void Destroy(graphics::Shader* shader) override;

    std::vector<std::string> calls;
    std::vector<fonts::FontShaderParameter> parameters;
    std::vector<std::vector<float>> float4Values;

private:
    static std::string Name(const graphics::Shader* shader);
};

// Installs a RecordingShaderBackend for one test; removes it afterwards.
class ScopedShaderBackend {
public:
    ScopedShaderBackend();
    ~ScopedShaderBackend();
    RecordingShaderBackend* operator->() const { return m_backend; }

private:
    RecordingShaderBackend* m_backend;
};

// Every tag measures `size`; draws are recorded with the four corners they were given.
class RecordingTagHandler : public fonts::FontTagHandler {
public:
    struct DrawnTag {
        std::string tag;
        graphics::Vertex2D first;   // left-bottom corner
        graphics::Vertex2D second;  // left-top corner
    };

    explicit RecordingTagHandler(const math::Vec2& tagSize) : size(tagSize) { fonts::SetFontTagHandler(this); }
    ~RecordingTagHandler() override { fonts::SetFontTagHandler(nullptr); }

    math::Vec2 MeasureTag(const std::string& tag, fonts::Font* font) override;
    void DrawTag(const std::string& tag, fonts::Font* font, graphics::Vertex2D* vertices) override;

    math::Vec2 size;
    std::vector<std::string> measured;
    std::vector<DrawnTag> drawn;
};

// The quads the recorded 2D draws sent, in order: pixel edges and the colour of the first
// vertex.
struct DrawnQuad {
    float left;
    float top;
    float right;
    float bottom;
    uint32_t colour;
};
std::vector<DrawnQuad> QuadsOf(const testsupport::RecordingGraphics& graphics);

}  // namespace fonttest
