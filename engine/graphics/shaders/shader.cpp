/*
 * Keeps a shader's named values in two ordered lists and replays the active one through the
 * virtual SetParameter, where the device class decides what becomes of each value. StoreEntry
 * keeps the stored names unique. Defaults take two steps to reach the shader: ApplyDefaults fills
 * the gaps in the active list, then ApplyParameters sends that list on. A value stored earlier
 * therefore wins over the default of the same name, and ApplyDefaults has to run first for the
 * defaults to be included.
 */
#include "engine/graphics/shaders/shader.h"

#include <algorithm>
#include <utility>

namespace graphics {

namespace {

bool HasName(const Shader::ParameterList& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const ShaderParameter& p) { return p.name == name; });
}

ShaderParameter MakeEntry(const std::string& name, int32_t kind, float x, float y, float z, float w) {
    ShaderParameter entry;
    entry.name = name;
    entry.kind = kind;
    entry.values[0] = x;
    entry.values[1] = y;
    entry.values[2] = z;
    entry.values[3] = w;
    return entry;
}

}  // namespace

void Shader::SetTexelSize(float width, float height) {
    // Neither side may be 0. A 256 x 128 texture gives (0.00390625, 0.0078125).
    SetParameter("texel_size", math::Vec2(1.0f / width, 1.0f / height));
}

void Shader::CopyParameters(const ParameterList& list, bool replace) {
    if (replace) {
        m_defaults = list;
        return;
    }
    // When the list repeats a name, its last entry wins here, while a replacing copy keeps both.
    for (const ShaderParameter& entry : list) {
        auto found = std::find_if(m_defaults.begin(), m_defaults.end(),
                                  [&](const ShaderParameter& p) { return p.name == entry.name; });
        if (found != m_defaults.end())
            *found = entry;
        else
            m_defaults.push_back(entry);
    }
}

void Shader::ApplyDefaults() {
    // The check also sees entries this loop has appended, so of two defaults with one name the
    // first is used.
    for (const ShaderParameter& entry : m_defaults)
        if (!HasName(m_parameters, entry.name)) m_parameters.push_back(entry);
}

void Shader::StoreParameter(const std::string& name, int32_t value) {
    ShaderParameter entry = MakeEntry(name, kShaderParameterInt, 0.0f, 0.0f, 0.0f, 0.0f);
    entry.intValue = value;
    StoreEntry(std::move(entry));
}

void Shader::StoreParameter(const std::string& name, const math::Vec4& value) {
    StoreEntry(MakeEntry(name, kShaderParameterFloat4, value.x, value.y, value.z, value.w));
}

void Shader::StoreParameter(const std::string& name, const math::Vec2& value) {
    StoreEntry(MakeEntry(name, kShaderParameterFloat2, value.x, value.y, 0.0f, 0.0f));
}

void Shader::StoreParameter(const std::string& name, float value) {
    StoreEntry(MakeEntry(name, kShaderParameterFloat, value, 0.0f, 0.0f, 0.0f));
}

// Storing a name again moves it to the end of the list, which changes its turn in ApplyParameters.
void Shader::StoreEntry(ShaderParameter entry) {
    std::erase_if(m_parameters, [&](const ShaderParameter& p) { return p.name == entry.name; });
    m_parameters.push_back(std::move(entry));
}

void Shader::ApplyParameters(bool clear) {
    // A SetParameter may store into the active list: walk a copy.
    const ParameterList entries = m_parameters;
    for (const ShaderParameter& p : entries) {
        switch (p.kind) {
            case kShaderParameterInt: SetParameter(p.name, p.intValue); break;
            case kShaderParameterFloat: SetParameter(p.name, p.values[0]); break;
            case kShaderParameterFloat2: SetParameter(p.name, math::Vec2(p.values[0], p.values[1])); break;
            case kShaderParameterFloat4:
                SetParameter(p.name, math::Vec4(p.values[0], p.values[1], p.values[2], p.values[3]));
                break;
            default: break;
        }
    }
    // This also drops whatever a SetParameter stored during the walk.
    if (clear) m_parameters.clear();
}

}  // namespace graphics
