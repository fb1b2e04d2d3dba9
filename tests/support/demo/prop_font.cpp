/*
 * Registers three fonts of one bold system face with the font manager and removes them again on
 * destruction. The system font folder in force before is saved first, so that it can be put back.
 */
#include "tests/support/demo/prop_font.h"

#include "engine/graphics/graphics.h"
#include "engine/text/fonts/font_graphics_glue.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/fonts/font_shader_backend.h"
#include "engine/text/fonts/freetype_font.h"

namespace demorun {

namespace {

constexpr const char* kSystemFonts = "/usr/share/fonts/truetype";
constexpr const char* kFace = "dejavu/DejaVuSans-Bold";
// The dialog windows' text and heading fonts, with their sizes.
constexpr struct {
    const char* name;
    int32_t size;
} kDialogFonts[] = {{"smallfont", 16}, {"mediumfont4", 20}};

}  // namespace

PropFont::PropFont(int32_t size) : m_previousFolder(fonts::FreetypeFont::GetSystemFontFolder()) {
    fonts::FreetypeFont::SetSystemFontFolder(kSystemFonts);
    fonts::InstallFontGraphicsGlue();
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    m_ok = fonts.AddFont(kName, kFace, 0, size, false, 700, 0, 0) != nullptr;
    // AddFont stands before m_ok so that each font is still tried after an earlier one failed,
    // while one failure keeps Ok() false.
    for (const auto& font : kDialogFonts)
        m_ok = fonts.AddFont(font.name, kFace, 0, font.size, false, 700, 0, 0) != nullptr && m_ok;
}

// The font factory and shader backend end up null whatever was set before; only the folder returns
// to its earlier value.
PropFont::~PropFont() {
    fonts::FontManager::Instance().RemoveFont(kName);
    for (const auto& font : kDialogFonts) fonts::FontManager::Instance().RemoveFont(font.name);
    graphics::Graphics::SetFontFactory(nullptr);
    fonts::SetFontShaderBackend(nullptr);
    fonts::FreetypeFont::SetSystemFontFolder(m_previousFolder);
}

}  // namespace demorun
