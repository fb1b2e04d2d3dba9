#pragma once
// The HLSL pixel-shader compiler: ps_2_0 / ps_3_0 style sources become GLSL 3.30 fragment
// programs for gpu::Device::CreatePixelProgram, with a constant table that names every
// constant the shader reads and sets its values on the program made from that GLSL.
//
// How the shader meets the device:
// - Numeric constants keep the old register model: each one owns whole float registers
//   `cN` (4 floats each), read by the GLSL as elements of `uniform vec4 ps_c[]`.
//   `register(cN)` in the source is kept; the others take the lowest free registers in
//   the order they are declared. ints and bools live in float registers too, as their
//   value (bools as 1 or 0).
// - Matrices take one register per column (per row for `row_major` ones).
// - Samplers keep their names as GLSL sampler uniforms; `register(sN)` (or the lowest free
//   stage) is the texture stage they read. SetDefaults points them at it.
// - Inputs come from the device's vertex stage by semantic: COLOR / COLOR0 is the vertex
//   colour, TEXCOORD / TEXCOORD0 and TEXCOORD1 the two coordinate sets. Missing components
//   read as the old pipeline gave them: (u, v, 0, 1).
// - Constants the shader never reads are not in the table, as with the old compiler.
// - The GLSL declares `ps_c`, `ps_constants` and `ps_in_N` of its own; HLSL globals with
//   these names make the program fail to link.
//
// Refused with a message: effect syntax (`texture` objects, `sampler_state`), constant
// buffers, separate textures and sampler states, structure constants, other inputs than
// the three above (VPOS among them), more than one colour output, and more registers than
// the profile has (ps_2_0: 32, ps_3_0: 224; 16 samplers).
//
// Compile may be called from any thread; compilations run one at a time.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gpu {
class PixelProgram;
}

namespace shc {

enum class BaseType : uint8_t { Float, Int, Bool, Sampler };
enum class RegisterSet : uint8_t { Float4, Sampler };  // `c` and `s` registers

struct Constant {
    std::string name;
    BaseType type = BaseType::Float;
    int32_t rows = 1;       // matrices: rows; otherwise 1
    int32_t columns = 1;    // vector size, or the columns of a matrix; 1 for scalars and samplers
    int32_t elements = 1;   // array size; 1 for a single value
    bool rowMajor = false;  // matrices: each register holds a row instead of a column
    RegisterSet registerSet = RegisterSet::Float4;
    int32_t registerIndex = 0;
    int32_t registerCount = 1;
    // The source's initial value in its own order (element by element, matrices row by
    // row), or empty when the source gives none or one that is not plain numbers.
    std::vector<float> defaults;
};

// "float", "float2", "int", "bool", "float4x4", "sampler", with "[n]" for arrays.
std::string TypeName(const Constant& constant);

class ConstantTable {
public:
    int32_t GetCount() const { return static_cast<int32_t>(m_constants.size()); }
    // In register order; null when out of range.
    const Constant* GetConstant(int32_t index) const;
    // Exact, case-sensitive; null when the shader has no such constant.
    const Constant* Find(std::string_view name) const;
    // Float registers the GLSL reads (the size of `ps_c`).
    int32_t GetFloatRegisterCount() const { return m_floatRegisters; }
    // The name in the GLSL of the constant at `index` (a sampler's uniform, a number's member
    // of the constants' structure), as given to Add; empty when out of range.
    std::string_view GetGlslName(int32_t index) const;

    // Values for the program made from this table's GLSL. Each writes the constant's first
    // register: an int or a float as (value, 0, 0, 0), a vector as given (a float2 takes x
    // and y). False for an unknown name or a sampler. A constant the GL compiler dropped as
    // unused takes nothing and still counts as set.
    bool SetInt(gpu::PixelProgram& program, std::string_view name, int32_t value) const;
    bool SetFloat(gpu::PixelProgram& program, std::string_view name, float value) const;
    bool SetVector(gpu::PixelProgram& program, std::string_view name, const float (&value)[4]) const;
    // Every constant that has defaults takes them; every sampler is pointed at its stage.
    void SetDefaults(gpu::PixelProgram& program) const;

    // Filled by the compiler.
    void Add(Constant constant, std::string glslName);
    void SetFloatRegisterCount(int32_t count) { m_floatRegisters = count; }

private:
    const Constant* FindNumeric(std::string_view name) const;
    // Writes `count` registers from `first`.
    static void WriteRegisters(gpu::PixelProgram& program, int32_t first, const float* values, int32_t count);

    std::vector<Constant> m_constants;
    std::vector<std::string> m_glslNames;  // samplers' uniform names, per constant
    int32_t m_floatRegisters = 0;
};

struct CompileResult {
    bool ok = false;
    std::string glsl;
    // Errors and warnings, one a line, with the source's line numbers:
    // "name(12): error: 'Tin' : unknown variable".
    std::string messages;
    ConstantTable constants;
};

// `profile` is "ps_2_0" or "ps_3_0"; `entry` names the entry function. `sourceName` starts
// each message (a path, say); it may be empty.
CompileResult Compile(std::string_view source, const std::string& entry, const std::string& profile,
                      const std::string& sourceName = std::string());

// Names this compiler and the libraries it runs on: a translation made under another
// identity may differ from what Compile gives now. Defined apart from the compiler's code, so
// that asking does not bring that code in.
std::string_view CompilerIdentity();

// How many times Compile ran in this process, for the tests of caches that spare it.
uint64_t CompileCount();

// Frees the compiler's built-in tables (a few MB) once a batch of compiles is done; the next
// Compile makes them again.
void ReleaseFrontEnd();

}  // namespace shc
