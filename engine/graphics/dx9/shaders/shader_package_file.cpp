// ShaderLibrary::LoadShaderPackages: the package file "shaders/shaderpackages.lua".
#include <strings.h>

#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/script/lua_ref.h"
#include "engine/core/script/scripthelper.h"
#include "engine/graphics/dx9/shaders/dx9_shader.h"
#include "engine/graphics/dx9/shaders/shader_library.h"

namespace {

constexpr int32_t kFirstPass = 1;
constexpr int32_t kLastPass = DX9Shader::kMaxPasses;

// What one pass table says.
struct PassDefinition {
    std::string fragment;  // the last string given under "fragment"; empty for none
    bool hasFragment = false;
    Shader::ParameterList parameters;
};

// The value on top of the stack as a parameter: a number is a float; a table of 1, 2 or
// 4 entries, all numbers, a float, float2 or float4 read from its keys 1 to 4 (entries at
// other keys only count toward the size).
bool ReadParameter(lua_State* state, const std::string& name, ShaderParameter& out) {
    out = ShaderParameter{};
    out.name = name;
    if (lua_type(state, -1) == LUA_TNUMBER) {
        out.kind = kShaderParameterFloat;
        out.values[0] = static_cast<float>(lua_tonumber(state, -1));
        return true;
    }
    if (lua_type(state, -1) != LUA_TTABLE) return false;
    int32_t count = 0;
    bool allNumbers = true;
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        ++count;
        allNumbers = allNumbers && lua_type(state, -1) == LUA_TNUMBER;
        lua_pop(state, 1);
    }
    if (!allNumbers || (count != 1 && count != 2 && count != 4)) return false;
    out.kind = count == 1 ? kShaderParameterFloat : count == 2 ? kShaderParameterFloat2 : kShaderParameterFloat4;
    for (int32_t i = 0; i < count; ++i) {
        lua_rawgeti(state, -1, i + 1);
        out.values[i] = static_cast<float>(lua_tonumber(state, -1));  // a missing key reads 0
        lua_pop(state, 1);
    }
    return true;
}

// The pass table on top of the stack.
PassDefinition ReadPass(lua_State* state, const std::string& package, int32_t number) {
    PassDefinition pass;
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        if (lua_type(state, -2) == LUA_TSTRING) {
            const std::string key = lua_tostring(state, -2);
            if (strcasecmp(key.c_str(), "fragment") == 0) {
                if (lua_type(state, -1) == LUA_TSTRING) {
                    pass.fragment = lua_tostring(state, -1);
                    pass.hasFragment = true;
                }
            } else if (strcasecmp(key.c_str(), "vertex") != 0 && strcasecmp(key.c_str(), "geometry") != 0) {
                ShaderParameter parameter;
                if (ReadParameter(state, key, parameter))
                    pass.parameters.push_back(parameter);
                else
                    LOG_BADDATA << "Parameter in definition for " << package << "[" << number << "]." << key
                                << " is invalid (must be float or array of floats)";
            }
        }
        lua_pop(state, 1);
    }
    return pass;
}

// The pass number of a key; 0 for values no pass can have.
int32_t PassNumber(lua_State* state) {
    const double value = lua_tonumber(state, -2);
    return value >= -1.0e9 && value <= 1.0e9 ? static_cast<int32_t>(value) : 0;
}

}  // namespace

void ShaderLibrary::LoadShaderPackages() {
    script::StatePtr state(script::ScriptHelper::CreateState(false));
    if (!state || !script::ScriptHelper::DoFile(state.get(), kPackageFile)) {
        LOG_ERROR << "Unable to load shader package data " << kPackageFile;
        return;
    }
    lua_State* lua = state.get();
    script::LuaStackGuard guard(lua);
    lua_getglobal(lua, "ShaderPackages");
    if (lua_type(lua, -1) != LUA_TTABLE) {
        LOG_ERROR << "Unable to load shader package data - no ShaderPackages table";
        return;
    }
    lua_pushnil(lua);
    while (lua_next(lua, -2) != 0) {
        if (lua_type(lua, -2) == LUA_TSTRING && lua_type(lua, -1) == LUA_TTABLE)
            LoadPackage(lua, lua_tostring(lua, -2));
        lua_pop(lua, 1);
    }
}

void ShaderLibrary::LoadPackage(lua_State* state, const std::string& name) {
    LOG_COMMENT << "Parsing shader package " << name;
    auto package = std::make_unique<DX9Shader>(m_graphics);
    package->SetName(name);
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        if (lua_type(state, -2) == LUA_TNUMBER && lua_type(state, -1) == LUA_TTABLE) {
            const int32_t number = PassNumber(state);
            LOG_COMMENT << "  Pass #" << number;
            const PassDefinition pass = ReadPass(state, name, number);
            gpu::PixelProgram* program = nullptr;
            const shc::ConstantTable* constants = nullptr;
            if (pass.hasFragment) {
                LOG_COMMENT << "Shader = " << pass.fragment;
                const auto compiled = m_compiled.find(pass.fragment);
                if (compiled == m_compiled.end()) {
                    LOG_ERROR << "    Pixel shader " << pass.fragment << " isn't compiled";
                } else {
                    program = compiled->second.program.get();
                    constants = compiled->second.constants.get();
                }
            }
            if (number < kFirstPass || number > kLastPass) {
                LOG_BADDATA << "Pass #" << number << " of shader package " << name << " is left out (passes are "
                            << kFirstPass << " to " << kLastPass << ")";
            } else {
                // Each pass read replaces the defaults: the last pass's parameters stay.
                package->SetPass(number - 1, program, constants);
                package->CopyParameters(pass.parameters, true);
            }
        }
        lua_pop(state, 1);
    }
    if (package->IsValid()) {
        m_packages[name] = std::move(package);
        LOG_COMMENT << "  Package ready";
    } else {
        LOG_COMMENT << "  Package discarded (no valid shader sets)";
    }
}
