#pragma once
// How fonts work a shader package: the handful of package operations the outline and fill
// passes and the font-set shader definitions need, behind one small interface. The shader
// package module installs an implementation at start-up; until one is installed fonts
// draw without shader passes and keep no shader of their own, whatever the renderer says
// about its font packages.
//
// FontShader owns one package copy (a clone from Graphics::CloneShaderPackage) and gives
// it back through the backend when it goes.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace graphics { class Shader; }

namespace fonts {

// A named parameter of 1, 2 or 4 floats (the package's parameter kinds 1, 2 and 4).
struct FontShaderParameter {
    std::string name;
    int32_t kind = 1;
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

class FontShaderBackend {
public:
    virtual ~FontShaderBackend() = default;

    // Merges the parameters into the package's defaults: same name overwrites, a new name
    // is appended.
    virtual void CopyParameters(graphics::Shader& shader, const std::vector<FontShaderParameter>& parameters) = 0;
    virtual void Begin(graphics::Shader& shader) = 0;
    virtual void End(graphics::Shader& shader) = 0;
    virtual void SetFloat4(graphics::Shader& shader, const std::string& name, const float values[4]) = 0;
    // Deletes a package copy.
    virtual void Destroy(graphics::Shader* shader) = 0;
};

// Owned from now on; null removes the backend. Fonts must not hold shaders while it changes.
void SetFontShaderBackend(std::unique_ptr<FontShaderBackend> backend);
FontShaderBackend* GetFontShaderBackend();

// The font shader passes can run: the renderer has both font packages
// (Graphics::HasFontShaders) and a backend is installed.
bool FontShadersAvailable();

// An owned package copy.
class FontShader {
public:
    FontShader() = default;
    explicit FontShader(graphics::Shader* shader) : m_shader(shader) {}
    ~FontShader() { Reset(); }
    FontShader(const FontShader&) = delete;
    FontShader& operator=(const FontShader&) = delete;

    graphics::Shader* Get() const { return m_shader; }
    // Destroys the copy held (through the backend) and takes the new one.
    void Reset(graphics::Shader* shader = nullptr);

private:
    graphics::Shader* m_shader = nullptr;
};

}  // namespace fonts
