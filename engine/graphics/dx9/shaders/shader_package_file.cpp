// ShaderLibrary::LoadShaderPackages: the package file "shaders/shaderpackages.lua".
#include <strings.h>

#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/script/lua_ref.h"
#include "engine/core/script/scripthelper.h"
#include "engine/graphics/dx9/shaders/dx9_shader.h"
#include "engine/graphics/dx9/shaders/shader_library.h"

namespace graphics {

namespace {

namespace SH = script::ScriptHelper;
using script::LuaRef;

constexpr int32_t kFirstPass = 1;
constexpr int32_t kLastPass = DX9Shader::kMaxPasses;

// What one pass table says.
struct PassDefinition {
    std::string fragment;  // the last string given under "fragment"; empty for none
    bool hasFragment = false;
    Shader::ParameterList parameters;
};

// A value as a parameter: a number is a float; a table of 1, 2 or 4 entries, all numbers,
// a float, float2 or float4 read from its keys 1 to 4 (entries at other keys only count
// toward the size).
bool ReadParameter(const LuaRef& value, const std::string& name, ShaderParameter& out) {
    // Starts from a fresh parameter, so no kind or value from an earlier use of `out` remains.
    out = ShaderParameter{};
    out.name = name;
    if (value.IsNumber()) {
        out.kind = kShaderParameterFloat;
        out.values[0] = SH::ToFloat(value, 0.0f);
        return true;
    }
    if (!value.IsTable()) return false;
    const int32_t count = SH::CountEntries(value);
    bool allNumbers = true;
    // Folds over every entry, so one that is not a number spoils the whole table wherever it
    // stands.
    SH::ForEachEntry(value, [&allNumbers](const LuaRef&, const LuaRef& entry) { allNumbers &= entry.IsNumber(); });
    // Three numbers are refused, as is an empty table.
    if (!allNumbers || (count != 1 && count != 2 && count != 4)) return false;
    out.kind = count == 1 ? kShaderParameterFloat : count == 2 ? kShaderParameterFloat2 : kShaderParameterFloat4;
    // { 1, 0.5, 0, 1 } fills values 0 to 3 from keys 1 to 4. A table holding 7 at key 1 and 9 at
    // key 5 counts two entries and becomes the float2 (7, 0), because key 2 is missing.
    for (int32_t i = 0; i < count; ++i)
        out.values[i] = SH::ToFloat(SH::GetTableElement(value, i + 1), 0.0f);  // a missing key reads 0
    return true;
}

// One pass table.
PassDefinition ReadPass(const LuaRef& table, const std::string& package, int32_t number) {
    PassDefinition pass;
    SH::ForEachEntry(table, [&](const LuaRef& keyRef, const LuaRef& value) {
        // Entries with number keys are skipped without a message.
        if (!keyRef.IsString()) return;
        const std::string key = SH::ToString(keyRef, "");
        if (strcasecmp(key.c_str(), "fragment") == 0) {
            // A "fragment" that is not a string is passed over here and does not reach the
            // parameter branch, so it is not logged as an invalid parameter.
            if (value.IsString()) {
                pass.fragment = SH::ToString(value, "");
                pass.hasFragment = true;
            }
        } else if (strcasecmp(key.c_str(), "vertex") != 0 && strcasecmp(key.c_str(), "geometry") != 0) {
            ShaderParameter parameter;
            // An invalid parameter is logged and dropped alone; the rest of the pass is still
            // read.
            if (ReadParameter(value, key, parameter))
                pass.parameters.push_back(parameter);
            else
                LOG_BADDATA << "Parameter in definition for " << package << "[" << number << "]." << key
                            << " is invalid (must be float or array of floats)";
        }
    });
    return pass;
}

// The pass number of a numeric key; 0 for values no pass can have.
int32_t PassNumber(const LuaRef& key) {
    const double value = SH::ToDouble(key, 0.0);
    // The range is tested first because casting a double that does not fit int32_t is undefined.
    // NaN fails both comparisons and gives 0. The cast cuts off fractions, so 1.9 is pass 1 and
    // 0.5 is 0, which the caller leaves out.
    return value >= -1.0e9 && value <= 1.0e9 ? static_cast<int32_t>(value) : 0;
}

}  // namespace

void ShaderLibrary::LoadShaderPackages() {
    // Declared before any LuaRef in this function, so the state is destroyed after the references
    // into it.
    script::StatePtr state(SH::CreateState(false));
    if (!state || !SH::DoFile(state.get(), kPackageFile)) {
        LOG_ERROR << "Unable to load shader package data " << kPackageFile;
        return;
    }
    const LuaRef packages = SH::GetGlobalTable(state.get(), "ShaderPackages");
    if (!packages.IsTable()) {
        LOG_ERROR << "Unable to load shader package data - no ShaderPackages table";
        return;
    }
    SH::ForEachEntry(packages, [this](const LuaRef& key, const LuaRef& value) {
        if (key.IsString() && value.IsTable()) LoadPackage(value, SH::ToString(key, ""));
    });
}

void ShaderLibrary::LoadPackage(const LuaRef& passes, const std::string& name) {
    LOG_COMMENT << "Parsing shader package " << name;
    auto package = std::make_unique<DX9Shader>(m_graphics);
    package->SetName(name);
    // Passes are handled in the order ForEachEntry gives them, and that order, not the pass
    // number, decides whose defaults remain.
    SH::ForEachEntry(passes, [&](const LuaRef& key, const LuaRef& value) {
        if (!key.IsNumber() || !value.IsTable()) return;
        const int32_t number = PassNumber(key);
        LOG_COMMENT << "  Pass #" << number;
        const PassDefinition pass = ReadPass(value, name, number);
        // Both pointers stay null when the pass names no fragment or names one that did not
        // compile, and SetPass then receives the nulls.
        gpu::PixelProgram* program = nullptr;
        const shc::ConstantTable* constants = nullptr;
        if (pass.hasFragment) {
            LOG_COMMENT << "Shader = " << pass.fragment;
            // The key "fragment" matches in any case, but the shader name must match the file
            // title exactly.
            const auto compiled = m_compiled.find(pass.fragment);
            if (compiled == m_compiled.end()) {
                LOG_ERROR << "    Pixel shader " << pass.fragment << " isn't compiled";
            } else {
                program = compiled->second.program.get();
                constants = compiled->second.constants.get();
            }
        }
        // Tested only after the pass has been read, so problems inside a pass that is left out are
        // logged too.
        if (number < kFirstPass || number > kLastPass) {
            LOG_BADDATA << "Pass #" << number << " of shader package " << name << " is left out (passes are "
                        << kFirstPass << " to " << kLastPass << ")";
        } else {
            // Each pass read replaces the defaults: the last pass's parameters stay.
            package->SetPass(number - 1, program, constants);
            package->CopyParameters(pass.parameters, true);
        }
    });
    // Until here the package belongs to the local pointer, so a discarded one is destroyed on
    // return and never enters the map.
    if (package->IsValid()) {
        m_packages[name] = std::move(package);
        LOG_COMMENT << "  Package ready";
    } else {
        LOG_COMMENT << "  Package discarded (no valid shader sets)";
    }
}

}  // namespace graphics
