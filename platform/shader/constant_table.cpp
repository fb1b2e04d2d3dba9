// The constant table: look-ups and values set on a pixel program.
#include "platform/shader/shader_compiler.h"

#include "platform/gpu/gpu_device.h"

namespace shc {

namespace {

// The uniform array that the numeric constants share; registerIndex is a constant's first place in
// it.
constexpr const char* kRegisterArray = "ps_c";

// Booleans are stored as 1 or 0, whatever the caller gives.
float Stored(const Constant& constant, float value) {
    if (constant.type == BaseType::Bool) {
        return value != 0.0f ? 1.0f : 0.0f;
    }
    return value;
}

// The registers of a constant's defaults, four floats each.
std::vector<float> DefaultRegisters(const Constant& c) {
    // Components that no default reaches stay 0, such as the fourth of a float3.
    std::vector<float> registers(static_cast<size_t>(c.registerCount) * 4, 0.0f);
    // reg counts from the constant's own first register; WriteRegisters adds registerIndex later.
    const auto put = [&](int32_t reg, int32_t component, float value) {
        registers[static_cast<size_t>(reg) * 4 + static_cast<size_t>(component)] = Stored(c, value);
    };
    // Defaults lie element after element, in row order whichever way the registers run. Nothing is
    // range-checked here: defaults must hold elements * rows * columns values, and registerCount
    // must cover every register that put is given.
    const int32_t perElement = c.rows * c.columns;
    for (int32_t e = 0; e < c.elements; ++e) {
        const float* d = c.defaults.data() + static_cast<size_t>(e) * static_cast<size_t>(perElement);
        // A scalar or vector takes one register per element: an array of three float2 fills
        // components 0 and 1 of registers 0 to 2.
        if (c.rows == 1) {
            for (int32_t k = 0; k < c.columns; ++k) {
                put(e, k, d[k]);
            }
            continue;
        }
        for (int32_t i = 0; i < c.rows; ++i) {
            for (int32_t j = 0; j < c.columns; ++j) {
                // For a 2x3 matrix with defaults 1 to 6, row-major gives (1,2,3,0) and (4,5,6,0);
                // column-major gives (1,4,0,0), (2,5,0,0) and (3,6,0,0).
                if (c.rowMajor) {
                    put(e * c.rows + i, j, d[i * c.columns + j]);
                } else {
                    put(e * c.columns + j, i, d[i * c.columns + j]);
                }
            }
        }
    }
    return registers;
}

}  // namespace

std::string TypeName(const Constant& constant) {
    std::string name;
    switch (constant.type) {
        case BaseType::Float:
            name = "float";
            break;
        case BaseType::Int:
            name = "int";
            break;
        case BaseType::Bool:
            name = "bool";
            break;
        case BaseType::Sampler:
            name = "sampler";
            break;
    }
    // Three rows, four columns and two elements give "float3x4[2]". One row is written as a
    // vector, "float3", and a single element gets no brackets.
    if (constant.type != BaseType::Sampler) {
        if (constant.rows > 1) {
            name += std::to_string(constant.rows) + "x" + std::to_string(constant.columns);
        } else if (constant.columns > 1) {
            name += std::to_string(constant.columns);
        }
    }
    if (constant.elements > 1) {
        name += "[" + std::to_string(constant.elements) + "]";
    }
    return name;
}

// The pointer refers to the table's own entry, so it must not outlive the table.
const Constant* ConstantTable::GetConstant(int32_t index) const {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return &m_constants[static_cast<size_t>(index)];
}

std::string_view ConstantTable::GetGlslName(int32_t index) const {
    if (index < 0 || index >= GetCount()) {
        return std::string_view();
    }
    return m_glslNames[static_cast<size_t>(index)];
}

const Constant* ConstantTable::Find(std::string_view name) const {
    for (const Constant& constant : m_constants) {
        if (constant.name == name) {
            return &constant;
        }
    }
    return nullptr;
}

// A sampler's name gives null just as an unknown name does, so the setters below return false for
// both.
const Constant* ConstantTable::FindNumeric(std::string_view name) const {
    const Constant* constant = Find(name);
    return constant && constant->registerSet == RegisterSet::Float4 ? constant : nullptr;
}

// Both lists grow together, because GetGlslName and SetDefaults rely on one index meaning the same
// constant in each.
void ConstantTable::Add(Constant constant, std::string glslName) {
    m_constants.push_back(std::move(constant));
    m_glslNames.push_back(std::move(glslName));
}

// values must hold count * 4 floats. When the whole range is refused, the registers are tried one
// at a time and the results ignored, so those the program kept still get their values.
void ConstantTable::WriteRegisters(gpu::PixelProgram& program, int32_t first, const float* values, int32_t count) {
    if (program.SetFloats(kRegisterArray, values, count, first)) {
        return;
    }
    // The GL compiler keeps the array only up to the last register it reads.
    for (int32_t r = 0; r < count; ++r) {
        program.SetFloats(kRegisterArray, values + static_cast<size_t>(r) * 4, 1, first + r);
    }
}

// The value travels as a float, so integers beyond 2^24 in magnitude may be rounded.
bool ConstantTable::SetInt(gpu::PixelProgram& program, std::string_view name, int32_t value) const {
    return SetFloat(program, name, static_cast<float>(value));
}

bool ConstantTable::SetFloat(gpu::PixelProgram& program, std::string_view name, float value) const {
    const Constant* constant = FindNumeric(name);
    if (!constant) {
        return false;
    }
    // The whole register is written: the other three components become 0 rather than keeping their
    // values. For an array or matrix this reaches the first register alone.
    const float registers[4] = {Stored(*constant, value), 0.0f, 0.0f, 0.0f};
    WriteRegisters(program, constant->registerIndex, registers, 1);
    // True means that the table knows the constant, not that the program took the value.
    return true;
}

bool ConstantTable::SetVector(gpu::PixelProgram& program, std::string_view name, const float (&value)[4]) const {
    const Constant* constant = FindNumeric(name);
    if (!constant) {
        return false;
    }
    float registers[4];
    for (int i = 0; i < 4; ++i) {
        // All four components are sent, even those beyond the constant's own columns.
        registers[i] = Stored(*constant, value[i]);
    }
    WriteRegisters(program, constant->registerIndex, registers, 1);
    return true;
}

void ConstantTable::SetDefaults(gpu::PixelProgram& program) const {
    for (size_t i = 0; i < m_constants.size(); ++i) {
        const Constant& constant = m_constants[i];
        if (constant.registerSet == RegisterSet::Sampler) {
            // A sampler has no place in the register array: its uniform is set by its GLSL name,
            // and the value is its register number.
            program.SetInts(m_glslNames[i], &constant.registerIndex, 1);
        } else if (!constant.defaults.empty()) {
            // Constants without defaults do not get here, so the program's current values for them
            // stay.
            const std::vector<float> registers = DefaultRegisters(constant);
            WriteRegisters(program, constant.registerIndex, registers.data(), constant.registerCount);
        }
    }
}

}  // namespace shc
