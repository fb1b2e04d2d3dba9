#pragma once
// Shader: a shader package, a named effect of up to three pixel-shader passes with named
// parameters. Drawing code takes a package (or a copy of one) from the renderer, sets its
// parameters and brackets its drawing with Begin and End: a one-pass package replaces the
// pixel shader for that drawing, a package of several passes redraws what was drawn
// through each pass in turn.
//
// The base keeps two ordered parameter lists: the active list (values waiting to be
// applied) and the default list (the package's defaults, from the package file). The
// device package (DX9Shader) decides when a value is applied at once and when it is
// stored in the active list.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"

namespace graphics {

enum ShaderParameterKind : int32_t {
    kShaderParameterInt = 0,
    kShaderParameterFloat = 1,
    kShaderParameterFloat2 = 2,
    kShaderParameterFloat4 = 4,
};

// One entry of a parameter list: the HLSL constant's name and its value, the int in
// intValue or up to four floats.
struct ShaderParameter {
    std::string name;
    int32_t kind = kShaderParameterFloat;
    int32_t intValue = 0;
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

class Shader {
public:
    using ParameterList = std::vector<ShaderParameter>;

    Shader() = default;
    virtual ~Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // --- Virtual operations, in slot order ---
    virtual bool IsValid() const = 0;
    // Applies the value now or stores it for the next Begin or End, as the package's
    // state asks. False when it was not applied: the shader has no such constant, or it
    // refused the value (logged).
    virtual bool SetParameter(const std::string& name, int32_t value) = 0;
    virtual bool SetParameter(const std::string& name, const math::Vec4& value) = 0;
    virtual bool SetParameter(const std::string& name, const math::Vec2& value) = 0;
    virtual bool SetParameter(const std::string& name, float value) = 0;
    virtual void Begin() = 0;
    virtual void End() = 0;
    // A new copy with the same passes, name and defaults, owned by the caller.
    virtual std::unique_ptr<Shader> Clone() const = 0;
    // "texel_size" (float2) = (1 / width, 1 / height): the size of one texel of a texture
    // width x height pixels in texture coordinates.
    virtual void SetTexelSize(float width, float height);
    // replace: the defaults become a copy of the list. Otherwise each entry overwrites the
    // default of the same name (exact, case-sensitive) or is appended.
    virtual void CopyParameters(const ParameterList& list, bool replace);
    // Appends to the active list a copy of every default whose name the list lacks.
    virtual void ApplyDefaults();
    // Remove every active entry of that name, then append the new value.
    virtual void StoreParameter(const std::string& name, int32_t value);
    virtual void StoreParameter(const std::string& name, const math::Vec4& value);
    virtual void StoreParameter(const std::string& name, const math::Vec2& value);
    virtual void StoreParameter(const std::string& name, float value);
    // SetParameter of each active entry in order (entries of other kinds are skipped);
    // clear empties the active list afterwards.
    virtual void ApplyParameters(bool clear);

    const ParameterList& GetParameters() const { return m_parameters; }
    const ParameterList& GetDefaults() const { return m_defaults; }

protected:
    void StoreEntry(ShaderParameter entry);

    ParameterList m_parameters;  // active
    ParameterList m_defaults;
};

}  // namespace graphics
