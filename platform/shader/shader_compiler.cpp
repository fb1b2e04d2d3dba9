// HLSL to GLSL: glslang's HLSL front end makes SPIR-V, SPIRV-Cross makes GLSL 3.30 of it,
// and program_interface fits that to the device. This is the only file that includes
// either library; they are slow to compile.
#include "platform/shader/shader_compiler.h"

#include <glslang/MachineIndependent/localintermediate.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv_glsl.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <limits>
#include <map>
#include <mutex>

#include "platform/shader/compile_messages.h"
#include "platform/shader/hlsl_defaults.h"
#include "platform/shader/program_interface.h"

namespace shc {

namespace {

using detail::BlockMember;
using detail::ProgramInterface;

// Direct3D 9 style HLSL under Vulkan rules: the only way the front end takes HLSL.
constexpr EShMessages kMessages = static_cast<EShMessages>(EShMsgSpvRules | EShMsgVulkanRules | EShMsgReadHlsl |
                                                           EShMsgHlslDX9Compatible | EShMsgHlslOffsets);
constexpr int kDefaultVersion = 100;
constexpr const char* kBlockVariable = "ps_constants";
constexpr const char* kInputPrefix = "ps_in_";
constexpr int32_t kBeyondAnyRegister = 1 << 20;

// What the front end knows about a global constant and SPIR-V does not keep.
struct ReflectedUniform {
    int32_t explicitRegister = -1;
    bool isBool = false;
};

struct FrontEndOutput {
    std::vector<uint32_t> spirv;
    std::map<std::string, ReflectedUniform> uniforms;
    std::vector<detail::SourceDefault> defaults;
};

bool LimitsFor(const std::string& profile, detail::ProfileLimits& limits) {
    if (profile == "ps_2_0") {
        limits = {32, 16};
    } else if (profile == "ps_3_0") {
        limits = {224, 16};
    } else {
        return false;
    }
    return true;
}

void PrepareShader(glslang::TShader& shader, const char* const* text, const int* length, const std::string& entry) {
    static const char* const kNames[] = {detail::kFrontEndSourceName.data()};
    shader.setStringsWithLengthsAndNames(text, length, kNames, 1);
    shader.setEntryPoint(entry.c_str());
    shader.setEnvInput(glslang::EShSourceHlsl, EShLangFragment, glslang::EShClientVulkan, kDefaultVersion);
    shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    shader.setEnvTargetHlslFunctionality1();
}

// The source after the preprocessor, for the initial values the front end drops.
std::vector<detail::SourceDefault> ScanSourceDefaults(const char* const* text, const int* length,
                                                      const std::string& entry) {
    glslang::TShader shader(EShLangFragment);
    PrepareShader(shader, text, length, entry);
    glslang::TShader::ForbidIncluder includer;
    std::string preprocessed;
    if (!shader.preprocess(GetDefaultResources(), kDefaultVersion, ENoProfile, false, false, kMessages, &preprocessed,
                           includer)) {
        return {};
    }
    return detail::ScanDefaults(preprocessed);
}

std::map<std::string, ReflectedUniform> ReflectUniforms(glslang::TProgram& program) {
    std::map<std::string, ReflectedUniform> uniforms;
    program.buildReflection(EShReflectionDefault);
    for (int i = 0; i < program.getNumUniformVariables(); ++i) {
        const glslang::TObjectReflection& uniform = program.getUniform(i);
        ReflectedUniform found;
        if (const glslang::TType* type = uniform.getType()) {
            found.isBool = type->getBasicType() == glslang::EbtBool;
            if (type->getQualifier().hasOffset()) {
                // A register number too large for the front end wraps around: beyond every profile.
                const int offset = type->getQualifier().layoutOffset;
                found.explicitRegister = offset >= 0 ? offset / 16 : kBeyondAnyRegister;
            }
        }
        uniforms[uniform.name] = found;
    }
    return uniforms;
}

bool RunFrontEnd(std::string_view source, const std::string& entry, const std::string& sourceName, FrontEndOutput& out,
                 std::string& messages) {
    const char* text = source.data();
    const int length = static_cast<int>(source.size());
    // First: the preprocessor run changes the thread's pool allocator, which the steps
    // below share from parsing to SPIR-V.
    out.defaults = ScanSourceDefaults(&text, &length, entry);
    glslang::TShader shader(EShLangFragment);
    PrepareShader(shader, &text, &length, entry);
    const bool parsed = shader.parse(GetDefaultResources(), kDefaultVersion, false, kMessages);
    messages += detail::FormatFrontEndLog(shader.getInfoLog(), sourceName);
    if (!parsed) {
        return false;
    }
    glslang::TProgram program;
    program.addShader(&shader);
    const bool linked = program.link(kMessages);
    messages += detail::FormatFrontEndLog(program.getInfoLog(), sourceName);
    glslang::TIntermediate* intermediate = program.getIntermediate(EShLangFragment);
    if (!linked || !intermediate) {
        return false;
    }
    if (intermediate->getNumEntryPoints() == 0) {
        messages += detail::FormatMessage(sourceName, "error", "entry point '" + entry + "' not found") + "\n";
        return false;
    }
    out.uniforms = ReflectUniforms(program);
    spv::SpvBuildLogger logger;
    glslang::GlslangToSpv(*intermediate, out.spirv, &logger);
    const std::string spirvLog = logger.getAllMessages();
    if (!spirvLog.empty()) {
        messages += detail::FormatMessage(sourceName, "warning", spirvLog) + "\n";
    }
    return !out.spirv.empty();
}

// ---------------------------------------------------------------------------------------
// Reading SPIRV-Cross's view of the shader.

bool RefuseUnsupportedResources(const spirv_cross::ShaderResources& resources, std::string& error) {
    if (!resources.separate_images.empty() || !resources.separate_samplers.empty()) {
        error = "separate textures and sampler states are not supported; use sampler2D and tex2D";
    } else if (!resources.storage_buffers.empty() || !resources.storage_images.empty() ||
               !resources.atomic_counters.empty() || !resources.push_constant_buffers.empty()) {
        error = "buffers and images other than samplers are not supported";
    } else if (resources.uniform_buffers.size() > 1 ||
               (resources.uniform_buffers.size() == 1 && resources.uniform_buffers[0].name != "$Global")) {
        error = "constant buffers are not supported; declare constants at file scope";
    } else if (resources.stage_outputs.size() != 1) {
        error = "the shader must write exactly one colour (COLOR0)";
    }
    return error.empty();
}

bool DescribeMember(const spirv_cross::CompilerGLSL& compiler, const spirv_cross::SPIRType& block, uint32_t index,
                    const std::map<std::string, ReflectedUniform>& uniforms, BlockMember& member, std::string& error) {
    const spirv_cross::SPIRType& type = compiler.get_type(block.member_types[index]);
    member.blockIndex = index;
    member.name = compiler.get_member_name(block.self, index);
    const auto reflected = uniforms.find(member.name);
    const bool isBool = reflected != uniforms.end() && reflected->second.isBool;
    member.explicitRegister = reflected != uniforms.end() ? reflected->second.explicitRegister : -1;
    member.matrix = type.columns > 1;
    member.rows = member.matrix ? static_cast<int32_t>(type.columns) : 1;
    member.columns = static_cast<int32_t>(type.vecsize);
    // Source matrices are column_major unless declared row_major; SPIR-V sees them transposed.
    member.rowMajor = member.matrix && !compiler.has_member_decoration(block.self, index, spv::DecorationRowMajor);
    // Bools reach SPIR-V as unsigned ints; only the front end still knows them.
    switch (type.basetype) {
        case spirv_cross::SPIRType::Float:
            member.type = BaseType::Float;
            member.glslScalar = detail::GlslScalar::Float;
            break;
        case spirv_cross::SPIRType::Int:
            member.type = BaseType::Int;
            member.glslScalar = detail::GlslScalar::Int;
            break;
        case spirv_cross::SPIRType::UInt:
            member.type = isBool ? BaseType::Bool : BaseType::Int;
            member.glslScalar = detail::GlslScalar::Uint;
            break;
        default:
            error = "constant " + member.name + ": only float, int and bool constants are supported";
            return false;
    }
    if (type.array.size() > 1 || (type.array.size() == 1 && !type.array_size_literal[0])) {
        error = "constant " + member.name + ": only one-dimensional arrays of fixed size are supported";
    } else if (member.matrix && (type.basetype != spirv_cross::SPIRType::Float || type.vecsize < 2)) {
        error = "constant " + member.name + ": matrices must be float with at least two columns";
    }
    if (!type.array.empty() && type.array[0] > static_cast<uint32_t>(kBeyondAnyRegister)) {
        error = "constant " + member.name + ": the array is larger than any profile's registers";
    }
    member.elements = type.array.empty() ? 1 : static_cast<int32_t>(type.array[0]);
    return error.empty();
}

bool DescribeConstants(spirv_cross::CompilerGLSL& compiler, const spirv_cross::ShaderResources& resources,
                       const std::map<std::string, ReflectedUniform>& uniforms, ProgramInterface& program,
                       std::string& error) {
    if (resources.uniform_buffers.empty()) {
        return true;
    }
    const spirv_cross::Resource& block = resources.uniform_buffers[0];
    const spirv_cross::SPIRType& type = compiler.get_type(block.base_type_id);
    compiler.set_name(block.id, kBlockVariable);
    program.blockVariable = kBlockVariable;
    // In the order of declaration: registers are handed out in that order.
    auto ranges = compiler.get_active_buffer_ranges(block.id);
    std::sort(ranges.begin(), ranges.end(),
              [](const spirv_cross::BufferRange& a, const spirv_cross::BufferRange& b) { return a.index < b.index; });
    for (const spirv_cross::BufferRange& used : ranges) {
        if (compiler.get_type(type.member_types[used.index]).basetype == spirv_cross::SPIRType::Struct) {
            error = "constant " + compiler.get_member_name(type.self, used.index) + ": structures are not supported";
            return false;
        }
        BlockMember member;
        if (!DescribeMember(compiler, type, used.index, uniforms, member, error)) {
            return false;
        }
        program.members.push_back(std::move(member));
    }
    return true;
}

bool DescribeSamplers(const spirv_cross::CompilerGLSL& compiler, const spirv_cross::ShaderResources& resources,
                      ProgramInterface& program, std::string& error) {
    for (const spirv_cross::Resource& sampler : resources.sampled_images) {
        detail::SamplerUse use;
        use.name = compiler.get_name(sampler.id);
        if (!compiler.get_type(sampler.type_id).array.empty()) {
            error = "sampler " + use.name + ": sampler arrays are not supported";
            return false;
        }
        if (compiler.has_decoration(sampler.id, spv::DecorationBinding)) {
            use.explicitStage = static_cast<int32_t>(compiler.get_decoration(sampler.id, spv::DecorationBinding));
        }
        program.samplers.push_back(std::move(use));
    }
    return true;
}

void DescribeInputs(spirv_cross::CompilerGLSL& compiler, const spirv_cross::ShaderResources& resources,
                    ProgramInterface& program) {
    for (const spirv_cross::Resource& resource : resources.stage_inputs) {
        if (compiler.has_decoration(resource.id, spv::DecorationBuiltIn)) {
            continue;
        }
        const spirv_cross::SPIRType& type = compiler.get_type(resource.type_id);
        detail::StageInput input;
        input.name = compiler.get_name(resource.id);
        input.semantic = compiler.get_decoration_string(resource.id, spv::DecorationHlslSemanticGOOGLE);
        input.components = type.columns == 1 && type.array.empty() ? static_cast<int32_t>(type.vecsize) : 0;
        input.isFloat = type.basetype == spirv_cross::SPIRType::Float;
        input.glslName = kInputPrefix + std::to_string(program.inputs.size());
        compiler.set_name(resource.id, input.glslName);
        program.inputs.push_back(std::move(input));
    }
}

bool CheckOutput(const spirv_cross::CompilerGLSL& compiler, const spirv_cross::Resource& output, std::string& error) {
    std::string semantic = compiler.get_decoration_string(output.id, spv::DecorationHlslSemanticGOOGLE);
    for (char& c : semantic) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (semantic != "COLOR" && semantic != "COLOR0" && semantic != "SV_TARGET" && semantic != "SV_TARGET0") {
        error = "output " + semantic + ": only one colour (COLOR0) can be written";
        return false;
    }
    return true;
}

// Names can change while SPIRV-Cross writes (GLSL keywords get escaped): read them after.
void ReadGlslNames(const spirv_cross::CompilerGLSL& compiler, const spirv_cross::ShaderResources& resources,
                   ProgramInterface& program) {
    if (!resources.uniform_buffers.empty()) {
        const spirv_cross::SPIRType& type = compiler.get_type(resources.uniform_buffers[0].base_type_id);
        for (BlockMember& member : program.members) {
            member.glslName = compiler.get_member_name(type.self, member.blockIndex);
        }
    }
    for (size_t s = 0; s < program.samplers.size(); ++s) {
        program.samplers[s].glslName = compiler.get_name(resources.sampled_images[s].id);
    }
}

bool TranslateToGlsl(std::vector<uint32_t> spirv, const FrontEndOutput& front, ProgramInterface& program,
                     std::string& glsl, std::string& error) {
    spirv_cross::CompilerGLSL compiler(std::move(spirv));
    spirv_cross::CompilerGLSL::Options options;
    options.version = 330;
    options.es = false;
    options.enable_420pack_extension = false;
    options.emit_uniform_buffer_as_plain_uniforms = true;
    compiler.set_common_options(options);

    auto active = compiler.get_active_interface_variables();
    const spirv_cross::ShaderResources resources = compiler.get_shader_resources(active);
    compiler.set_enabled_interface_variables(std::move(active));
    if (!RefuseUnsupportedResources(resources, error) || !CheckOutput(compiler, resources.stage_outputs[0], error) ||
        !DescribeConstants(compiler, resources, front.uniforms, program, error) ||
        !DescribeSamplers(compiler, resources, program, error)) {
        return false;
    }
    DescribeInputs(compiler, resources, program);
    glsl = compiler.compile();
    ReadGlslNames(compiler, resources, program);
    return true;
}

std::mutex& CompileMutex() {
    static std::mutex mutex;
    return mutex;
}

std::atomic<uint64_t> g_compileCount{0};

// The front end's built-in symbol tables, made for the first compile; under CompileMutex.
bool g_frontEndReady = false;

void InitialiseFrontEnd() {
    if (!g_frontEndReady) {
        glslang::InitializeProcess();
        g_frontEndReady = true;
    }
}

}  // namespace

uint64_t CompileCount() { return g_compileCount.load(); }

void ReleaseFrontEnd() {
    std::lock_guard<std::mutex> lock(CompileMutex());
    if (g_frontEndReady) {
        glslang::FinalizeProcess();
        g_frontEndReady = false;
    }
}

CompileResult Compile(std::string_view source, const std::string& entry, const std::string& profile,
                      const std::string& sourceName) {
    ++g_compileCount;
    CompileResult result;
    detail::ProfileLimits limits;
    if (!LimitsFor(profile, limits)) {
        const std::string text = "profile '" + profile + "' is not supported (ps_2_0 or ps_3_0)";
        result.messages = detail::FormatMessage(sourceName, "error", text) + "\n";
        return result;
    }
    if (source.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        result.messages = detail::FormatMessage(sourceName, "error", "the source is too large") + "\n";
        return result;
    }

    std::lock_guard<std::mutex> lock(CompileMutex());
    InitialiseFrontEnd();
    FrontEndOutput front;
    if (!RunFrontEnd(source, entry, sourceName, front, result.messages)) {
        return result;
    }

    ProgramInterface program;
    std::string glsl;
    std::string error;
    try {
        if (!TranslateToGlsl(std::move(front.spirv), front, program, glsl, error)) {
            result.messages += detail::FormatMessage(sourceName, "error", error) + "\n";
            return result;
        }
    } catch (const std::exception& failure) {
        result.messages += detail::FormatMessage(sourceName, "error", failure.what()) + "\n";
        return result;
    }

    std::vector<std::string> warnings;
    detail::AttachDefaults(program.members, front.defaults, warnings);
    for (const std::string& warning : warnings) {
        result.messages += detail::FormatMessage(sourceName, "warning", warning) + "\n";
    }
    if (!detail::FitToDevice(program, limits, glsl, result.constants, error)) {
        result.messages += detail::FormatMessage(sourceName, "error", error) + "\n";
        result.constants = ConstantTable();
        return result;
    }
    result.glsl = std::move(glsl);
    result.ok = true;
    return result;
}

}  // namespace shc
