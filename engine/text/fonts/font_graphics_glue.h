#pragma once
// Connects the fonts to the renderer, which cannot see them: the renderer's shader
// packages become the fonts' shader backend, and Graphics::CreateFont makes FreeType fonts
// on the device renderer (CreateDx9FreetypeFont). The application calls
// InstallFontGraphicsGlue once at start-up, before the renderer makes its first font and
// before any font-set definition clones a package.
//
// Main thread only.

#include <string>
#include <vector>

#include "engine/text/fonts/font_shader_backend.h"

namespace fonts {

// The fonts' shader operations on the renderer's Shader packages: parameters as
// the packages' float, float2 and float4 kinds; copies are deleted.
class PackageFontShaderBackend : public FontShaderBackend {
public:
    void CopyParameters(graphics::Shader& shader, const std::vector<FontShaderParameter>& parameters) override;
    void Begin(graphics::Shader& shader) override;
    void End(graphics::Shader& shader) override;
    void SetFloat4(graphics::Shader& shader, const std::string& name, const float values[4]) override;
    void Destroy(graphics::Shader* shader) override;
};

// Installs the PackageFontShaderBackend and the FreeType font factory.
void InstallFontGraphicsGlue();

}  // namespace fonts
