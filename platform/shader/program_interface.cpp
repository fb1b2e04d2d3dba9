// Register allocation and the GLSL changes that connect a shader to the device.
#include "platform/shader/program_interface.h"

#include <algorithm>
#include <cctype>

namespace shc::detail {

namespace {

constexpr const char* kProgramRegisterArray = "ps_c";
constexpr std::string_view kMainStart = "void main()\n{\n";

struct DeviceInput {
    const char* semantic;
    const char* glslName;
    int32_t components;
};

// What the device's vertex stage writes, by semantic.
constexpr DeviceInput kDeviceInputs[] = {
    {"COLOR", "v_diffuse", 4},  {"COLOR0", "v_diffuse", 4}, {"TEXCOORD", "v_tex0", 2},
    {"TEXCOORD0", "v_tex0", 2}, {"TEXCOORD1", "v_tex1", 2},
};

const DeviceInput* FindDeviceInput(std::string semantic) {
    std::transform(semantic.begin(), semantic.end(), semantic.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const DeviceInput& input : kDeviceInputs) {
        if (semantic == input.semantic) {
            return &input;
        }
    }
    return nullptr;
}

int32_t RegistersPerElement(const BlockMember& member) {
    if (!member.matrix) {
        return 1;
    }
    return member.rowMajor ? member.rows : member.columns;
}

int32_t RegisterCount(const BlockMember& member) { return RegistersPerElement(member) * member.elements; }

std::string VectorType(GlslScalar scalar, int32_t components) {
    if (components == 1) {
        return scalar == GlslScalar::Float ? "float" : scalar == GlslScalar::Int ? "int" : "uint";
    }
    const char* prefix = scalar == GlslScalar::Float ? "vec" : scalar == GlslScalar::Int ? "ivec" : "uvec";
    return prefix + std::to_string(components);
}

// `ps_c[r]` or the first components of it: `ps_c[r].xy`.
std::string RegisterRead(int32_t index, int32_t components) {
    std::string text = std::string(kProgramRegisterArray) + "[" + std::to_string(index) + "]";
    if (components < 4) {
        text += "." + std::string("xyzw").substr(0, static_cast<size_t>(components));
    }
    return text;
}

// The GLSL value of one element whose registers start at `first`. A matrix in the
// structure has the source's rows as its columns; registers hold the source's columns
// unless the matrix is row_major.
std::string ElementValue(const BlockMember& member, int32_t first) {
    if (!member.matrix) {
        const std::string read = RegisterRead(first, member.columns);
        if (member.glslScalar == GlslScalar::Float) {
            return read;
        }
        return VectorType(member.glslScalar, member.columns) + "(" + read + ")";
    }
    const int32_t registers = RegistersPerElement(member);
    const int32_t components = member.rowMajor ? member.columns : member.rows;
    std::string arguments;
    for (int32_t i = 0; i < registers; ++i) {
        arguments += (i > 0 ? ", " : "") + RegisterRead(first + i, components);
    }
    const std::string built =
        "mat" + std::to_string(registers) + "x" + std::to_string(components) + "(" + arguments + ")";
    return member.rowMajor ? built : "transpose(" + built + ")";
}

std::string MemberPrologue(const BlockMember& member, int32_t first, const std::string& blockVariable) {
    std::string text;
    const std::string target = blockVariable + "." + member.glslName;
    for (int32_t e = 0; e < member.elements; ++e) {
        text += "    " + target;
        if (member.elements > 1) {
            text += "[" + std::to_string(e) + "]";
        }
        text += " = " + ElementValue(member, first + e * RegistersPerElement(member)) + ";\n";
    }
    return text;
}

bool AllocateFloatRegisters(const std::vector<BlockMember>& members, int32_t limit, std::vector<int32_t>& first,
                            std::string& error) {
    std::vector<int32_t> owner(static_cast<size_t>(limit), -1);
    first.assign(members.size(), -1);
    const auto claim = [&](size_t m, int32_t start) {
        for (int32_t r = start; r < start + RegisterCount(members[m]); ++r) {
            owner[static_cast<size_t>(r)] = static_cast<int32_t>(m);
        }
        first[m] = start;
    };
    for (size_t m = 0; m < members.size(); ++m) {
        const BlockMember& member = members[m];
        if (member.explicitRegister < 0) {
            continue;
        }
        const int32_t end = member.explicitRegister + RegisterCount(member);
        if (end > limit) {
            error = "constant " + member.name + " at c" + std::to_string(member.explicitRegister) + " needs " +
                    std::to_string(RegisterCount(member)) + " registers; the profile has " + std::to_string(limit);
            return false;
        }
        for (int32_t r = member.explicitRegister; r < end; ++r) {
            if (owner[static_cast<size_t>(r)] >= 0) {
                error = "constants " + members[static_cast<size_t>(owner[static_cast<size_t>(r)])].name + " and " +
                        member.name + " share register c" + std::to_string(r);
                return false;
            }
        }
        claim(m, member.explicitRegister);
    }
    for (size_t m = 0; m < members.size(); ++m) {
        if (first[m] >= 0) {
            continue;
        }
        const int32_t count = RegisterCount(members[m]);
        int32_t start = 0;
        int32_t run = 0;
        for (int32_t r = 0; r < limit && run < count; ++r) {
            run = owner[static_cast<size_t>(r)] < 0 ? run + 1 : 0;
            start = r - run + 1;
        }
        if (run < count) {
            error = "constant " + members[m].name + " does not fit: the profile has " + std::to_string(limit) +
                    " float registers";
            return false;
        }
        claim(m, start);
    }
    return true;
}

bool AllocateStages(const std::vector<SamplerUse>& samplers, int32_t limit, std::vector<int32_t>& stages,
                    std::string& error) {
    std::vector<int32_t> owner(static_cast<size_t>(limit), -1);
    stages.assign(samplers.size(), -1);
    for (size_t s = 0; s < samplers.size(); ++s) {
        const int32_t stage = samplers[s].explicitStage;
        if (stage < 0) {
            continue;
        }
        if (stage >= limit) {
            error = "sampler " + samplers[s].name + " at s" + std::to_string(stage) + ": the profile has " +
                    std::to_string(limit) + " samplers";
            return false;
        }
        if (owner[static_cast<size_t>(stage)] >= 0) {
            error = "samplers " + samplers[static_cast<size_t>(owner[static_cast<size_t>(stage)])].name + " and " +
                    samplers[s].name + " share register s" + std::to_string(stage);
            return false;
        }
        owner[static_cast<size_t>(stage)] = static_cast<int32_t>(s);
        stages[s] = stage;
    }
    for (size_t s = 0; s < samplers.size(); ++s) {
        if (stages[s] >= 0) {
            continue;
        }
        const auto free = std::find(owner.begin(), owner.end(), -1);
        if (free == owner.end()) {
            error =
                "sampler " + samplers[s].name + " does not fit: the profile has " + std::to_string(limit) + " samplers";
            return false;
        }
        *free = static_cast<int32_t>(s);
        stages[s] = static_cast<int32_t>(free - owner.begin());
    }
    return true;
}

// Replaces the whole line that declares `variable` ("... <type> variable;").
bool ReplaceDeclaration(std::string& glsl, const std::string& variable, const std::string& replacement) {
    const std::string ending = " " + variable + ";\n";
    const size_t at = glsl.find(ending);
    if (at == std::string::npos) {
        return false;
    }
    const size_t lineStart = glsl.rfind('\n', at);
    const size_t begin = lineStart == std::string::npos ? 0 : lineStart + 1;
    glsl.replace(begin, at + ending.size() - begin, replacement);
    return true;
}

// The value of an input, made from the vector the device gives for its semantic.
std::string InputValue(const StageInput& input, const DeviceInput& device) {
    const std::string name = device.glslName;
    if (input.components == device.components) {
        return name;
    }
    if (input.components < device.components) {
        return name + "." + std::string("xyzw").substr(0, static_cast<size_t>(input.components));
    }
    // Texture coordinates the vertex stage does not have read as the old pipeline's 0 and 1.
    return input.components == 3 ? "vec3(" + name + ", 0.0)" : "vec4(" + name + ", 0.0, 1.0)";
}

bool ConnectInputs(const std::vector<StageInput>& inputs, std::string& glsl, std::string& prologue,
                   std::string& error) {
    std::vector<std::string> declared;
    for (const StageInput& input : inputs) {
        const DeviceInput* device = FindDeviceInput(input.semantic);
        if (!device) {
            error = "input " + input.name + " : " + input.semantic +
                    " is not given by the vertex stage (it gives COLOR0, TEXCOORD0 and TEXCOORD1)";
            return false;
        }
        if (!input.isFloat || input.components < 1 || input.components > 4) {
            error = "input " + input.name + " : " + input.semantic + " must be float, float2, float3 or float4";
            return false;
        }
        std::string replacement;
        if (std::find(declared.begin(), declared.end(), device->glslName) == declared.end()) {
            declared.push_back(device->glslName);
            replacement = "in " + VectorType(GlslScalar::Float, device->components) + " " + device->glslName + ";\n";
        }
        replacement += VectorType(GlslScalar::Float, input.components) + " " + input.glslName + ";\n";
        if (!ReplaceDeclaration(glsl, input.glslName, replacement)) {
            error = "input " + input.name + " was not found in the generated code";
            return false;
        }
        prologue += "    " + input.glslName + " = " + InputValue(input, *device) + ";\n";
    }
    return true;
}

// The structure of constants becomes a plain global, filled from the register array.
bool DeclareRegisters(std::string& glsl, const std::string& blockVariable, int32_t registerCount) {
    const size_t at = glsl.find(" " + blockVariable + ";\n");
    const size_t lineStart = at == std::string::npos ? std::string::npos : glsl.rfind('\n', at);
    const size_t begin = lineStart == std::string::npos ? 0 : lineStart + 1;
    constexpr std::string_view kUniform = "uniform ";
    if (at == std::string::npos || glsl.compare(begin, kUniform.size(), kUniform) != 0) {
        return false;
    }
    glsl.replace(begin, kUniform.size(),
                 "uniform vec4 " + std::string(kProgramRegisterArray) + "[" + std::to_string(registerCount) + "];\n");
    return true;
}

// The constants in register order, numbers first, then samplers.
void FillTable(const ProgramInterface& program, const std::vector<int32_t>& firstRegister,
               const std::vector<int32_t>& stages, ConstantTable& table) {
    struct Entry {
        Constant constant;
        std::string glslName;
    };
    std::vector<Entry> entries;
    for (size_t m = 0; m < program.members.size(); ++m) {
        const BlockMember& member = program.members[m];
        Constant constant;
        constant.name = member.name;
        constant.type = member.type;
        constant.rows = member.rows;
        constant.columns = member.columns;
        constant.elements = member.elements;
        constant.rowMajor = member.matrix && member.rowMajor;
        constant.registerIndex = firstRegister[m];
        constant.registerCount = RegisterCount(member);
        constant.defaults = member.defaults;
        entries.push_back({std::move(constant), member.glslName});
    }
    for (size_t s = 0; s < program.samplers.size(); ++s) {
        Constant constant;
        constant.name = program.samplers[s].name;
        constant.type = BaseType::Sampler;
        constant.registerSet = RegisterSet::Sampler;
        constant.registerIndex = stages[s];
        entries.push_back({std::move(constant), program.samplers[s].glslName});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.constant.registerSet != b.constant.registerSet) {
            return a.constant.registerSet < b.constant.registerSet;
        }
        return a.constant.registerIndex < b.constant.registerIndex;
    });
    for (Entry& entry : entries) {
        table.Add(std::move(entry.constant), std::move(entry.glslName));
    }
}

}  // namespace

void AttachDefaults(std::vector<BlockMember>& members, const std::vector<SourceDefault>& defaults,
                    std::vector<std::string>& warnings) {
    for (BlockMember& member : members) {
        const auto found = std::find_if(defaults.begin(), defaults.end(),
                                        [&](const SourceDefault& d) { return d.name == member.name; });
        if (found == defaults.end()) {
            continue;
        }
        const size_t wanted = static_cast<size_t>(member.rows * member.columns * member.elements);
        if (found->values.empty()) {
            warnings.push_back("the initial value of " + member.name + " is not a list of numbers; it is ignored");
        } else if (found->values.size() == 1) {
            member.defaults.assign(wanted, found->values[0]);
        } else if (found->values.size() == wanted) {
            member.defaults = found->values;
        } else {
            warnings.push_back("the initial value of " + member.name + " has " + std::to_string(found->values.size()) +
                               " numbers where " + std::to_string(wanted) + " are needed; it is ignored");
        }
    }
}

bool FitToDevice(const ProgramInterface& program, const ProfileLimits& limits, std::string& glsl, ConstantTable& table,
                 std::string& error) {
    std::vector<int32_t> firstRegister;
    std::vector<int32_t> stages;
    std::string prologue;
    if (!AllocateFloatRegisters(program.members, limits.floatRegisters, firstRegister, error) ||
        !AllocateStages(program.samplers, limits.samplers, stages, error) ||
        !ConnectInputs(program.inputs, glsl, prologue, error)) {
        return false;
    }
    int32_t registerCount = 0;
    for (size_t m = 0; m < program.members.size(); ++m) {
        prologue += MemberPrologue(program.members[m], firstRegister[m], program.blockVariable);
        registerCount = std::max(registerCount, firstRegister[m] + RegisterCount(program.members[m]));
    }
    if (!program.members.empty() && !DeclareRegisters(glsl, program.blockVariable, registerCount)) {
        error = "the constants were not found in the generated code";
        return false;
    }
    const size_t main = glsl.find(kMainStart);
    if (main == std::string::npos) {
        error = "the entry point was not found in the generated code";
        return false;
    }
    glsl.insert(main + kMainStart.size(), prologue);
    FillTable(program, firstRegister, stages, table);
    table.SetFloatRegisterCount(registerCount);
    return true;
}

}  // namespace shc::detail
