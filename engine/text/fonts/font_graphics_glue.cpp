/*
 * Forwards each font shader operation to the matching call on the renderer's Shader, turning font
 * parameters into the renderer's own list type on the way. InstallFontGraphicsGlue hands over both
 * connections: the shader backend and the function that makes fonts.
 */
#include "engine/text/fonts/font_graphics_glue.h"

#include <memory>

#include "engine/graphics/graphics.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/text/fonts/dx9_freetype_font.h"

namespace fonts {

void PackageFontShaderBackend::CopyParameters(graphics::Shader& shader, const std::vector<FontShaderParameter>& parameters) {
    graphics::Shader::ParameterList list;
    list.reserve(parameters.size());
    for (const FontShaderParameter& parameter : parameters) {
        graphics::ShaderParameter entry;
        entry.name = parameter.name;
        // The fonts' 1, 2 and 4 floats are the package kinds of the same numbers.
        entry.kind = parameter.kind;
        // All four floats are copied whatever the kind, so an entry of a smaller kind carries its
        // spare values along.
        for (int i = 0; i < 4; ++i) entry.values[i] = parameter.values[i];
        list.push_back(entry);
    }
    shader.CopyParameters(list, false);
}

void PackageFontShaderBackend::Begin(graphics::Shader& shader) { shader.Begin(); }

void PackageFontShaderBackend::End(graphics::Shader& shader) { shader.End(); }

void PackageFontShaderBackend::SetFloat4(graphics::Shader& shader, const std::string& name, const float values[4]) {
    shader.SetParameter(name, math::Vec4(values[0], values[1], values[2], values[3]));
}

// The shader must have come from new, and the pointer is dead afterwards; null does nothing.
void PackageFontShaderBackend::Destroy(graphics::Shader* shader) { delete shader; }

void InstallFontGraphicsGlue() {
    SetFontShaderBackend(std::make_unique<PackageFontShaderBackend>());
    graphics::Graphics::SetFontFactory(&CreateDx9FreetypeFont);
}

}  // namespace fonts
