#pragma once
// What the compiler learned about a shader's constants, samplers and inputs, and the step
// that makes SPIRV-Cross's GLSL fit the device: registers are allocated, the constants'
// structure is filled from `ps_c` and the inputs from the vertex stage's outputs at the
// start of main. Internal to the shader compiler.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/shader/hlsl_defaults.h"
#include "platform/shader/shader_compiler.h"

namespace shc::detail {

enum class GlslScalar : uint8_t { Float, Int, Uint };

// One constant of the shader's global block that the code reads.
struct BlockMember {
    std::string name;         // as in the source
    std::string glslName;     // the member's name in the emitted structure
    uint32_t blockIndex = 0;  // the member's position in the shader's global block
    BaseType type = BaseType::Float;
    GlslScalar glslScalar = GlslScalar::Float;
    bool matrix = false;
    int32_t rows = 1;  // as the source declares them: float4x3 has 4 rows and 3 columns
    int32_t columns = 1;
    int32_t elements = 1;
    bool rowMajor = false;
    int32_t explicitRegister = -1;  // register(cN), or -1
    std::vector<float> defaults;
};

struct SamplerUse {
    std::string name;
    std::string glslName;
    int32_t explicitStage = -1;  // register(sN), or -1
};

struct StageInput {
    std::string name;      // as in the source
    std::string glslName;  // the variable SPIRV-Cross declares
    std::string semantic;
    int32_t components = 4;
    bool isFloat = true;
};

struct ProgramInterface {
    std::vector<BlockMember> members;
    std::string blockVariable;  // the constants' structure instance in the GLSL
    std::vector<SamplerUse> samplers;
    std::vector<StageInput> inputs;
};

struct ProfileLimits {
    int32_t floatRegisters = 0;
    int32_t samplers = 0;
};

// Gives each member the source's initial value when it has a fitting one; a value of the
// wrong size or one that is not plain numbers adds a line to `warnings`.
void AttachDefaults(std::vector<BlockMember>& members, const std::vector<SourceDefault>& defaults,
                    std::vector<std::string>& warnings);

// Allocates registers, fills `table` and rewrites `glsl`. False with the reason in `error`.
bool FitToDevice(const ProgramInterface& program, const ProfileLimits& limits, std::string& glsl, ConstantTable& table,
                 std::string& error);

}  // namespace shc::detail
