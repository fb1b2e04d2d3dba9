/*
 * Holds the one installed shader backend in a function-local static, which the availability test
 * checks and through which FontShader destroys its copies.
 */
#include "engine/text/fonts/font_shader_backend.h"

#include <utility>

#include "engine/graphics/graphics.h"

namespace fonts {

namespace {

std::unique_ptr<FontShaderBackend>& Backend() {
    static std::unique_ptr<FontShaderBackend> backend;
    return backend;
}

}  // namespace

void SetFontShaderBackend(std::unique_ptr<FontShaderBackend> backend) { Backend() = std::move(backend); }

FontShaderBackend* GetFontShaderBackend() { return Backend().get(); }

bool FontShadersAvailable() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    // A null graphics instance simply counts as unavailable.
    return graphics && graphics->HasFontShaders() && Backend();
}

void FontShader::Reset(graphics::Shader* shader) {
    // Passing the pointer already held keeps the copy; destroying it here would leave m_shader
    // dangling.
    if (m_shader && m_shader != shader) {
        // Copies exist only while a backend does (fonts clone only then).
        if (FontShaderBackend* backend = GetFontShaderBackend()) backend->Destroy(m_shader);
    }
    m_shader = shader;
}

}  // namespace fonts
