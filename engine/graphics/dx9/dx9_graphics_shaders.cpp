// Dx9Graphics: shader packages and the font factory.
#include <utility>

#include "engine/core/log/logger.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/dx9/shaders/dx9_shader.h"
#include "engine/graphics/dx9/shaders/shader_library.h"
#include "engine/graphics/dx9/shaders/shader_translation.h"
#include "platform/shader/shader_compiler.h"

namespace graphics {

namespace {

constexpr const char* kFontOutlinePackage = "DefaultFontOutline";
constexpr const char* kFontFillPackage = "DefaultFontFill";

}  // namespace

void Dx9Graphics::ReloadShaders() {
    if (!m_pixelShader3) return;
    if (gpu::Device* device = GetDevice()) device->SetPixelProgram(nullptr);
    // The new programs are made while the old ones still exist: the device layer may still
    // have the last one in use when it links the next.
    ShaderLibrary::CompiledShaders compiled;
    if (m_device) compiled = ShaderLibrary::CompileShaders(*m_device);
    ShaderTranslation::Discard();
    shc::ReleaseFrontEnd();
    ReleaseShaders();
    if (!m_device) return;
    m_shaderLibrary->SetCompiledShaders(std::move(compiled));
    LoadShaderPackages();
    // Only packages of the new map: a package file without them leaves the fonts without.
    m_fontOutlineShader = m_shaderLibrary->GetPackage(kFontOutlinePackage);
    m_fontFillShader = m_shaderLibrary->GetPackage(kFontFillPackage);
    m_shaderLibrary->ReloadCopies();
}

void Dx9Graphics::ReleaseShaders() {
    m_fontOutlineShader = nullptr;
    m_fontFillShader = nullptr;
    m_shaderLibrary->Release();
}

void Dx9Graphics::LoadShaderPackages() { m_shaderLibrary->LoadShaderPackages(); }

Shader* Dx9Graphics::GetShaderPackage(const std::string& name) { return m_shaderLibrary->GetPackage(name); }

std::unique_ptr<Shader> Dx9Graphics::CloneShaderPackage(const std::string& name) {
    return m_shaderLibrary->ClonePackage(name);
}

void Dx9Graphics::UpdateTexelSizeParameter() {
    DX9Shader* current = DX9Shader::GetCurrent();
    if (!current || current->GetGraphics() != this) return;
    if (m_texelWidth <= 0.0f || m_texelHeight <= 0.0f) return;
    current->SetTexelSize(m_texelWidth, m_texelHeight);
}

Graphics::FontOwner Dx9Graphics::CreateFont(const std::string& name) {
    const FontFactory factory = GetFontFactory();
    if (!factory) {
        LOG_ERROR << "No font implementation is installed: the font " << name << " cannot be created";
        return NoFont();
    }
    return factory(name);
}

}  // namespace graphics
