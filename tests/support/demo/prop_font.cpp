#include "tests/support/demo/prop_font.h"

#include "engine/graphics/graphics.h"
#include "engine/text/fonts/font_graphics_glue.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/fonts/font_shader_backend.h"
#include "engine/text/fonts/freetype_font.h"

namespace demorun {

namespace {

constexpr const char* kSystemFonts = "/usr/share/fonts/truetype";

}  // namespace

PropFont::PropFont(int32_t size) : m_previousFolder(FreetypeFont::GetSystemFontFolder()) {
    FreetypeFont::SetSystemFontFolder(kSystemFonts);
    InstallFontGraphicsGlue();
    m_ok = FontManager::Instance().AddFont(kName, "dejavu/DejaVuSans-Bold", 0, size, false, 700, 0, 0) != nullptr;
}

PropFont::~PropFont() {
    FontManager::Instance().RemoveFont(kName);
    Graphics::SetFontFactory(nullptr);
    SetFontShaderBackend(nullptr);
    FreetypeFont::SetSystemFontFolder(m_previousFolder);
}

}  // namespace demorun
