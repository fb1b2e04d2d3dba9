#pragma once
// ShaderLibrary: the device renderer's compiled pixel shaders and shader packages, by
// name (case-sensitive). The renderer compiles every "shaders/*.hlsl" file at start and on
// a reload, storing each that compiles under its file title ("fontfill" for
// "shaders/fontfill.hlsl"), then builds the packages of "shaders/shaderpackages.lua".
//
// The package file sets the global table ShaderPackages:
//   ShaderPackages = {
//       Glow = {                                   -- package name
//           [1] = { fragment = "blur", radius = 2 },   -- pass 1 to 3
//           [2] = { fragment = "tint", tint = { 1, 0.5, 0, 1 } },
//       },
//   }
// Inside a pass "fragment" (any case) names a compiled shader; "vertex" and "geometry" are
// ignored; every other string key is a parameter: a number is a float, a table of 1, 2 or
// 4 numbers a float, float2 or float4. The package's defaults are those of the last pass
// read. A package whose first pass has no compiled shader is discarded. Pass numbers
// outside 1 to 3 are logged and left out.
//
// Packages and compiled shaders live until the next Release (a reload or shutdown).
// Copies of packages belong to whoever cloned them; Release empties them and a reload
// points them at the new packages (DX9Shader).
//
// Main thread only.

#include <map>
#include <memory>
#include <string>

namespace script {
class LuaRef;
}
namespace gpu {
class Device;
class PixelProgram;
}
namespace shc {
class ConstantTable;
}

namespace graphics {

class DX9Shader;
class Dx9Graphics;
class Shader;

class ShaderLibrary {
public:
    static constexpr const char* kShaderPattern = "shaders/*.hlsl";
    static constexpr const char* kPackageFile = "shaders/shaderpackages.lua";

    // Packages draw with this renderer (not owned).
    explicit ShaderLibrary(Dx9Graphics* graphics);
    ~ShaderLibrary();
    ShaderLibrary(const ShaderLibrary&) = delete;
    ShaderLibrary& operator=(const ShaderLibrary&) = delete;

    struct CompiledShader {
        std::unique_ptr<gpu::PixelProgram> program;
        std::unique_ptr<shc::ConstantTable> constants;
    };
    using CompiledShaders = std::map<std::string, CompiledShader>;

    // Compiles every shader source file on the device (entry "main"); those that compile,
    // by file title.
    static CompiledShaders CompileShaders(gpu::Device& device);
    // Takes the compiled shaders the packages are built from (after a Release).
    void SetCompiledShaders(CompiledShaders compiled);
    // Builds the packages of the package file from the compiled shaders.
    void LoadShaderPackages();
    // Points the registered copies at the packages of their names.
    void ReloadCopies() const;
    // Empties the copies, then destroys every package and compiled shader.
    void Release();

    // The package itself, or null.
    DX9Shader* GetPackage(const std::string& name) const;
    // A new copy of the package owned by the caller, or null when there is none.
    std::unique_ptr<Shader> ClonePackage(const std::string& name) const;
    bool HasCompiledShader(const std::string& name) const;
    size_t GetPackageCount() const { return m_packages.size(); }
    size_t GetCompiledShaderCount() const { return m_compiled.size(); }

private:
    // Builds one package from its table of passes.
    void LoadPackage(const script::LuaRef& passes, const std::string& name);

    Dx9Graphics* m_graphics;
    CompiledShaders m_compiled;
    std::map<std::string, std::unique_ptr<DX9Shader>> m_packages;
};

}  // namespace graphics
