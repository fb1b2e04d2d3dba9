// HLSL to GLSL: the device interface of the output, the constant table and the messages.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/shader/shader_compiler.h"
#include "tests/platform/shader/shader_sources.h"

namespace shadertest {
namespace {

// Compiles small HLSL pixel shaders to GLSL and checks three results: the generated text, the
// table of constants with their registers and initial values, and the messages. CompileUse wraps a
// declaration and an expression into a complete shader, so the table-driven tests can vary one
// constant at a time. The expression has to read the constant, because unread ones are left out of
// the table. GLSL is matched by fragments through Contains, which leaves the rest of the text free
// to change. Further tests cover releasing and rebuilding the front end's tables and compiling
// from several threads.
bool Contains(const std::string& text, const std::string& fragment) { return text.find(fragment) != std::string::npos; }

// A shader that declares `declaration` and returns `use` (a float4 expression).
shc::CompileResult CompileUse(const std::string& declaration, const std::string& use) {
    // The newline after the declaration is needed: some cases end in a // comment or in #endif,
    // which would otherwise swallow or break the line that opens main.
    return shc::Compile(declaration + "\nfloat4 main() : COLOR\n{\n    return " + use + ";\n}\n", "main", "ps_3_0");
}

TEST(ShaderCompiler, TypicalShadersCompileForTheDeviceInterface) {
    for (const char* source : {kTintShader, kOutlineShader, kGreyscaleShader}) {
        const shc::CompileResult result = shc::Compile(source, "main", "ps_3_0");
        ASSERT_TRUE(result.ok) << result.messages;
        // Warnings are reported here even when compiling succeeds, so an empty string means there
        // were none.
        EXPECT_EQ(result.messages, "");
        EXPECT_TRUE(Contains(result.glsl, "#version 330\n")) << result.glsl;
        EXPECT_TRUE(Contains(result.glsl, "in vec2 v_tex0;")) << result.glsl;
        // The fragment stops at the bracket because the array size depends on the shader.
        EXPECT_TRUE(Contains(result.glsl, "uniform vec4 ps_c[")) << result.glsl;
        EXPECT_TRUE(Contains(result.glsl, "layout(location = 0) out vec4 ")) << result.glsl;
    }
    EXPECT_TRUE(Contains(shc::Compile(kTintShader, "main", "ps_2_0").glsl, "in vec4 v_diffuse;"));
}

// Releasing the built-in tables between batches changes nothing of what compiles or how.
TEST(ShaderCompiler, CompilesTheSameAfterItsTablesAreReleased) {
    const shc::CompileResult before = shc::Compile(kOutlineShader, "main", "ps_3_0");
    ASSERT_TRUE(before.ok) << before.messages;
    shc::ReleaseFrontEnd();
    // The second release finds the tables already gone and must do no harm; the next compile has
    // to set them up again by itself.
    shc::ReleaseFrontEnd();
    const shc::CompileResult after = shc::Compile(kOutlineShader, "main", "ps_3_0");
    ASSERT_TRUE(after.ok) << after.messages;
    EXPECT_EQ(after.glsl, before.glsl);
    // A source with an error must still be refused after a release, so the rebuilt tables are
    // checked on the failing path too.
    EXPECT_EQ(shc::Compile("float4 main() : COLOR { return undefinedName; }\n", "main", "ps_3_0").ok, false);
}

TEST(ShaderCompiler, TakesTheEntryPointByName) {
    const shc::CompileResult result =
        shc::Compile("float4 tint;\nfloat4 PSMain() : COLOR { return tint; }\n", "PSMain", "ps_3_0");
    ASSERT_TRUE(result.ok) << result.messages;
    // GLSL requires the entry point to be called main, whatever its name was in the HLSL.
    EXPECT_TRUE(Contains(result.glsl, "void main()"));
    // The entry point is not guessed: a source that has only PSMain fails when main is asked for.
    EXPECT_FALSE(shc::Compile("float4 PSMain() : COLOR { return 1; }\n", "main", "ps_3_0").ok);
}

TEST(ConstantTable, ListsTheOutlineShadersConstantsInRegisterOrder) {
    const shc::CompileResult result = shc::Compile(kOutlineShader, "main", "ps_3_0");
    ASSERT_TRUE(result.ok) << result.messages;
    const shc::ConstantTable& table = result.constants;
    // Three float constants come first and the sampler last, although the sampler's register index
    // starts again at 0.
    ASSERT_EQ(table.GetCount(), 4);
    struct Expected {
        const char* name;
        const char* type;
        shc::RegisterSet set;
        // Counted within the register set, so texel_size at c0 and Glyphs at s0 share index 0
        // without a clash.
        int32_t index;
        // Empty when the source gives no initial value, which is different from a value of zero.
        std::vector<float> defaults;
    };
    const Expected expected[] = {
        {"texel_size", "float2", shc::RegisterSet::Float4, 0, {}},
        {"outline_color", "float4", shc::RegisterSet::Float4, 1, {0, 0, 0, 1}},
        {"fill_color", "float4", shc::RegisterSet::Float4, 2, {1, 1, 1, 1}},
        {"Glyphs", "sampler", shc::RegisterSet::Sampler, 0, {}},
    };
    for (int32_t i = 0; i < table.GetCount(); ++i) {
        const shc::Constant* constant = table.GetConstant(i);
        ASSERT_NE(constant, nullptr);
        EXPECT_EQ(constant->name, expected[i].name);
        EXPECT_EQ(shc::TypeName(*constant), expected[i].type) << constant->name;
        EXPECT_EQ(constant->registerSet, expected[i].set) << constant->name;
        EXPECT_EQ(constant->registerIndex, expected[i].index) << constant->name;
        EXPECT_EQ(constant->registerCount, 1) << constant->name;
        EXPECT_EQ(constant->defaults, expected[i].defaults) << constant->name;
        // The addresses are compared: looking up by name must give the same entry as looking up by
        // index, not a copy.
        EXPECT_EQ(table.Find(expected[i].name), constant);
    }
    // Samplers are not counted, so four constants need three float registers.
    EXPECT_EQ(table.GetFloatRegisterCount(), 3);
    // Indices on either side of the range give null, so callers may probe without checking the
    // count first.
    EXPECT_EQ(table.GetConstant(-1), nullptr);
    EXPECT_EQ(table.GetConstant(4), nullptr);
    EXPECT_EQ(table.Find("Fill_Color"), nullptr);  // names are case-sensitive
    EXPECT_EQ(table.Find("missing"), nullptr);
}

TEST(ConstantTable, KeepsExplicitRegistersAndFillsTheGapsWithTheOthers) {
    // The fixed registers are reserved before the others are placed. With c1 and c3 taken, Amount
    // gets c0 and Extra c2. Wide needs four in a row, and the first such run is c4 to c7.
    const shc::CompileResult result = CompileUse(
        "float4 Tint : register(c3);\nfloat4 Offset : register(c1);\nfloat Amount;\nfloat4 Extra;\n"
        "float4x4 Wide;\nsampler2D Second : register(s1);\nsampler2D First;",
        "Tint + Offset + Amount + Extra + Wide[0] + tex2D(Second, Tint.xy) + tex2D(First, Tint.xy)");
    ASSERT_TRUE(result.ok) << result.messages;
    // A missing constant gives -1, so it shows up as a failed comparison instead of a null
    // dereference.
    const auto reg = [&](const char* name) {
        const shc::Constant* constant = result.constants.Find(name);
        return constant ? constant->registerIndex : -1;
    };
    EXPECT_EQ(reg("Tint"), 3);
    EXPECT_EQ(reg("Offset"), 1);
    EXPECT_EQ(reg("Amount"), 0);
    EXPECT_EQ(reg("Extra"), 2);
    EXPECT_EQ(reg("Wide"), 4);  // four free registers in a row
    EXPECT_EQ(reg("Second"), 1);
    // Second is declared earlier but is fixed at s1, which leaves s0 for First.
    EXPECT_EQ(reg("First"), 0);
    // Registers c0 to c7 are in use, so the count is 8.
    EXPECT_EQ(result.constants.GetFloatRegisterCount(), 8);
}

TEST(ConstantTable, DescribesEachKindOfConstant) {
    struct Case {
        const char* declaration;
        const char* use;
        const char* type;
        shc::BaseType base;
        // Matrices are stored by column unless declared row_major: float4x3 takes 3 registers for
        // its columns, or 4 for its rows. Array elements start on a register of their own, so
        // float[2] takes 2, and float4x4[2] takes 2 * 4 = 8.
        int32_t registers;
    };
    const Case cases[] = {
        {"float x;", "x.xxxx", "float", shc::BaseType::Float, 1},
        {"float2 x;", "x.xyxy", "float2", shc::BaseType::Float, 1},
        {"float3 x;", "x.xyzz", "float3", shc::BaseType::Float, 1},
        {"half4 x;", "x", "float4", shc::BaseType::Float, 1},
        {"int x;", "float4(x, 0, 0, 0)", "int", shc::BaseType::Int, 1},
        {"int2 x;", "float4(x, 0, 0)", "int2", shc::BaseType::Int, 1},
        {"bool x;", "x ? 1 : 0", "bool", shc::BaseType::Bool, 1},
        {"float4x4 x;", "x[1]", "float4x4", shc::BaseType::Float, 4},
        {"float4x3 x;", "float4(x[1], 1)", "float4x3", shc::BaseType::Float, 3},
        {"row_major float4x3 x;", "float4(x[1], 1)", "float4x3", shc::BaseType::Float, 4},
        {"float3x3 x;", "float4(x[1], 1)", "float3x3", shc::BaseType::Float, 3},
        {"float4 x[3];", "x[2]", "float4[3]", shc::BaseType::Float, 3},
        {"float x[2];", "x[1].xxxx", "float[2]", shc::BaseType::Float, 2},
        {"float4x4 x[2];", "x[1][2]", "float4x4[2]", shc::BaseType::Float, 8},
        {"sampler2D x;", "tex2D(x, float2(0, 0))", "sampler", shc::BaseType::Sampler, 1},
        {"sampler x;", "tex2D(x, float2(0, 0))", "sampler", shc::BaseType::Sampler, 1},
        {"samplerCUBE x;", "texCUBE(x, float3(1, 0, 0))", "sampler", shc::BaseType::Sampler, 1},
    };
    for (const Case& c : cases) {
        const shc::CompileResult result = CompileUse(c.declaration, c.use);
        ASSERT_TRUE(result.ok) << c.declaration << "\n" << result.messages;
        const shc::Constant* constant = result.constants.Find("x");
        ASSERT_NE(constant, nullptr) << c.declaration;
        // The reported type is normalised: half4 is listed as float4, and sampler2D and
        // samplerCUBE both as sampler.
        EXPECT_EQ(shc::TypeName(*constant), c.type) << c.declaration;
        EXPECT_EQ(constant->type, c.base) << c.declaration;
        EXPECT_EQ(constant->registerCount, c.registers) << c.declaration;
        // Being the one constant in the shader, x lands on the first register of its set.
        EXPECT_EQ(constant->registerIndex, 0) << c.declaration;
    }
}

TEST(ConstantTable, LeavesOutConstantsTheShaderNeverReads) {
    // Three kinds are dropped: a float constant and a sampler that are not read, and a static
    // const, whose value is built into the code instead of being set from outside.
    const shc::CompileResult result =
        CompileUse("float4 used;\nfloat4 unused;\nsampler2D idle;\nstatic const float4 folded = 1;", "used * folded");
    ASSERT_TRUE(result.ok) << result.messages;
    ASSERT_EQ(result.constants.GetCount(), 1);
    EXPECT_EQ(result.constants.GetConstant(0)->name, "used");
    // The unread sampler must also be absent from the GLSL, not just from the table.
    EXPECT_FALSE(Contains(result.glsl, "idle"));
}

TEST(ConstantTable, TakesInitialValuesFromTheSource) {
    struct Case {
        const char* declaration;
        const char* use;
        // The values as one flat list, whatever the braces: {{1, 2}, {3, 4}} gives 1, 2, 3, 4. A
        // single number fills a whole vector, so float4 a = 2 gives four twos; true becomes 1 and
        // 0x10 becomes 16.
        std::vector<float> defaults;
    };
    const Case cases[] = {
        {"float a = 0.5;", "a", {0.5f}},
        {"float4 a = float4(1, 0.5, 0.25, 1);", "a", {1, 0.5f, 0.25f, 1}},
        {"float2 a = {1, -2};", "a.xyxy", {1, -2}},
        {"float4 a = 2;", "a", {2, 2, 2, 2}},
        {"float a = -1.5e1f;", "a", {-15}},
        {"bool a = true;", "a ? 1 : 0", {1}},
        {"int a = 0x10;", "a", {16}},
        {"float2 a[2] = { {1, 2}, {3, 4} };", "a[1].xyxy", {1, 2, 3, 4}},
        {"float2x2 a = {1, 2, 3, 4};", "a[1].xyxy", {1, 2, 3, 4}},
        {"uniform float a : register(c5) = 3;", "a", {3}},
        {"#define RED float4(1, 0, 0, 1)\nfloat4 a = RED;", "a", {1, 0, 0, 1}},
        {"#if 0\nfloat a = 1;\n#else\nfloat a = 2;\n#endif", "a", {2}},
        {"float a;", "a", {}},
        {"/* float a = 9; */ float a; // = 7", "a", {}},
        {"struct S { float b; };\nfloat f(float x = 4) { return x; }\nfloat a = 6;", "f(a)", {6}},
    };
    // Some cases hold decoys: an initial value inside a comment, one in a disabled #if branch, and
    // a parameter default of 4 in a function placed before a. None of them may be taken for the
    // value of a.
    for (const Case& c : cases) {
        const shc::CompileResult result = CompileUse(c.declaration, c.use);
        ASSERT_TRUE(result.ok) << c.declaration << "\n" << result.messages;
        const shc::Constant* constant = result.constants.Find("a");
        ASSERT_NE(constant, nullptr) << c.declaration;
        EXPECT_EQ(constant->defaults, c.defaults) << c.declaration;
        // No message may appear, because an initial value that cannot be used is reported as a
        // warning.
        EXPECT_EQ(result.messages, "") << c.declaration;
    }
}

TEST(ConstantTable, IgnoresInitialValuesThatAreNotPlainNumbersWithAWarning) {
    // These are a function call, a swizzled constructor, and a list with two numbers where four
    // are needed.
    for (const char* declaration : {"float4 a = sin(1.0);", "float4 a = float2(1, 2).xyxy;", "float4 a = {1, 2};"}) {
        const shc::CompileResult result = CompileUse(declaration, "a");
        ASSERT_TRUE(result.ok) << declaration << "\n" << result.messages;
        // The constant stays in the table without defaults, and compiling still succeeds; a partly
        // read value such as 1, 2 is not kept.
        EXPECT_TRUE(result.constants.Find("a")->defaults.empty()) << declaration;
        EXPECT_TRUE(Contains(result.messages, "warning: the initial value of a ")) << result.messages;
    }
}

TEST(ShaderCompiler, RefusesBrokenSourcesWithMessagesThatNameTheLine) {
    struct Case {
        const char* source;
        const char* profile;
        const char* message;
    };
    const Case cases[] = {
        {"float4 Tint;\nfloat4 main(float2 uv : TEXCOORD0) : COLOR\n{\n  return Tin * 2;\n}\n", "ps_3_0",
         "(4): error: 'Tin' : unknown variable"},
        {"float4 main() : COLOR\n{\n  return float4(1, 1, 1, 1)\n}\n", "ps_3_0", "(4): error: ';' : Expected"},
        {"texture TexA;\nsampler S = sampler_state { Texture = <TexA>; };\n"
         "float4 main(float2 uv : TEXCOORD0) : COLOR { return tex2D(S, uv); }\n",
         "ps_3_0", "(1"},
        {"float4 mainx() : COLOR { return 1; }\n", "ps_3_0", "error: entry point 'main' not found"},
        {"", "ps_3_0", "error: entry point 'main' not found"},
        {"#include \"common.hlsl\"\nfloat4 main() : COLOR { return 1; }\n", "ps_3_0", "(1): error:"},
        {"float4 main() : COLOR { return 1; }\n", "vs_3_0", "error: profile 'vs_3_0' is not supported"},
        {"float4 main(float2 p : VPOS) : COLOR { return p.xyxy; }\n", "ps_3_0",
         "error: input p : VPOS is not given by the vertex stage"},
        {"float4 main(float4 c : COLOR1) : COLOR { return c; }\n", "ps_3_0", "COLOR1 is not given by the vertex stage"},
        {"cbuffer Values { float4 q; };\nfloat4 main() : COLOR { return q; }\n", "ps_3_0",
         "error: constant buffers are not supported"},
        {"struct Out { float4 a : COLOR0; float4 b : COLOR1; };\n"
         "Out main() { Out o; o.a = 1; o.b = 0; return o; }\n",
         "ps_3_0", "error: the shader must write exactly one colour"},
        {"Texture2D t;\nSamplerState s;\nfloat4 main(float2 uv : TEXCOORD0) : COLOR { return t.Sample(s, uv); }\n",
         "ps_3_0", "error: separate textures and sampler states are not supported"},
        {"float4 a : register(c2);\nfloat4x4 b : register(c0);\nfloat4 main() : COLOR { return a + b[0]; }\n",
         "ps_3_0", "error: constants a and b share register c2"},
        {"float4 a : register(c40);\nfloat4 main() : COLOR { return a; }\n", "ps_2_0",
         "error: constant a at c40 needs 1 registers; the profile has 32"},
        {"float4 big[40];\nint i;\nfloat4 main() : COLOR { return big[i]; }\n", "ps_2_0",
         "error: constant big does not fit: the profile has 32 float registers"},
        {"struct Light { float4 colour; };\nLight light;\nfloat4 main() : COLOR { return light.colour; }\n", "ps_3_0",
         "error: constant light: structures are not supported"},
        {"sampler2D s : register(s1);\nsampler2D t : register(s1);\n"
         "float4 main(float2 uv : TEXCOORD0) : COLOR { return tex2D(s, uv) + tex2D(t, uv); }\n",
         "ps_3_0", "error: samplers s and t share register s1"},
    };
    // Passed as the source's name, which the compiler puts in front of its messages.
    const std::string name = "shaders/broken.hlsl";
    for (const Case& c : cases) {
        const shc::CompileResult result = shc::Compile(c.source, "main", c.profile, name);
        EXPECT_FALSE(result.ok) << c.source;
        // A failed compile hands back neither code nor constants, even when the error is found
        // after the source has been parsed, as with clashing registers.
        EXPECT_EQ(result.glsl, "") << c.source;
        EXPECT_EQ(result.constants.GetCount(), 0) << c.source;
        EXPECT_TRUE(Contains(result.messages, c.message)) << c.source << "\n" << result.messages;
        // Every line starts with the source's name.
        size_t line = 0;
        // Steps from one line start to the next. When no newline follows, line is set to the full
        // length, which ends the loop; otherwise it moves just past the newline, so a final
        // newline does not count as an extra empty line.
        while (line < result.messages.size()) {
            EXPECT_EQ(result.messages.compare(line, name.size(), name), 0) << result.messages;
            line = result.messages.find('\n', line);
            line = line == std::string::npos ? result.messages.size() : line + 1;
        }
    }
}

TEST(ShaderCompiler, CompilesFromSeveralThreadsAtOnce) {
    // Compiled before the threads start, to give a reference made without any concurrency.
    const std::string expected = shc::Compile(kOutlineShader, "main", "ps_3_0").glsl;
    ASSERT_FALSE(expected.empty());
    // Sized before the threads start, so the strings do not move in memory while they are written.
    // A thread writes just its own slot, which is why no lock is needed.
    std::vector<std::string> outputs(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < outputs.size(); ++t) {
        // The index is captured by value because the loop goes on changing t while the threads
        // run; outputs is captured by reference and outlives them, since they are joined below.
        threads.emplace_back([&outputs, t] {
            for (int i = 0; i < 5; ++i) {
                const shc::CompileResult result = shc::Compile(kOutlineShader, "main", "ps_3_0");
                // On failure the messages are stored in place of the code, so the comparison at
                // the end fails and prints the reason.
                outputs[t] = result.ok ? result.glsl : result.messages;
            }
        });
    }
    // Joining has to come before the outputs are read, and destroying a thread that is still
    // joinable would end the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::string& output : outputs) {
        EXPECT_EQ(output, expected);
    }
}

}  // namespace
}  // namespace shadertest
