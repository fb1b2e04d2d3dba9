// ShaderLibrary: compiling the shader files, the maps, copies and release. The package file
// is read in shader_package_file.cpp.
#include "engine/graphics/dx9/shaders/shader_library.h"

#include "engine/core/files/file_list.h"
#include "engine/graphics/dx9/shaders/dx9_shader.h"
#include "platform/gpu/gpu_device.h"
#include "platform/shader/shader_compiler.h"

namespace graphics {

ShaderLibrary::ShaderLibrary(Dx9Graphics* graphics) : m_graphics(graphics) {}

ShaderLibrary::~ShaderLibrary() { Release(); }

ShaderLibrary::CompiledShaders ShaderLibrary::CompileShaders(gpu::Device& device) {
    CompiledShaders compiled;
    util::FileList files;
    files.Scan(kShaderPattern);
    for (int i = 0; i < files.GetCount(); ++i) {
        if (files.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) continue;
        CompiledShader shader;
        // A file that fails to compile is simply missing from the map, and the others still go on.
        if (DX9Shader::CompileShader(device, files.GetFileName(i), DX9Shader::kEntry, shader.program,
                                     shader.constants))
            compiled[files.GetBaseName(i)] = std::move(shader);
    }
    return compiled;
}

// The assignment destroys the earlier programs and tables. Packages were given plain pointers to
// those, which is why a Release has to come first.
void ShaderLibrary::SetCompiledShaders(CompiledShaders compiled) { m_compiled = std::move(compiled); }

void ShaderLibrary::ReloadCopies() const {
    // The lookup gives null for a name that no longer has a package.
    DX9Shader::ReloadShader(m_graphics, [this](const std::string& name) -> const DX9Shader* {
        return GetPackage(name);
    });
}

void ShaderLibrary::Release() {
    // The order goes from user to used: copies are detached while their packages still exist, and
    // packages go before the programs and constant tables whose pointers they were given. The
    // destructor relies on this as well, since copies can outlive the library.
    DX9Shader::DetachCopies(m_graphics);
    m_packages.clear();
    m_compiled.clear();
}

DX9Shader* ShaderLibrary::GetPackage(const std::string& name) const {
    const auto found = m_packages.find(name);
    return found != m_packages.end() ? found->second.get() : nullptr;
}

std::unique_ptr<Shader> ShaderLibrary::ClonePackage(const std::string& name) const {
    const DX9Shader* package = GetPackage(name);
    return package ? package->Clone() : nullptr;
}

bool ShaderLibrary::HasCompiledShader(const std::string& name) const { return m_compiled.count(name) != 0; }

}  // namespace graphics
