// Compiled shaders drawing on the graphics device: constants, samplers and inputs reach
// the HLSL where it expects them.
#include <string>

#include "platform/shader/shader_compiler.h"
#include "tests/platform/shader/shader_sources.h"
#include "tests/support/gpu/gpu_test_support.h"

namespace shadertest {
namespace {

using gputest::ColourNear;

// Runs small HLSL shaders through the compiler and the graphics device and judges them by the
// colour of a pixel. Build turns a source into a linked program and a constant table. A test then
// sets constants by their HLSL names, binds textures, draws a quad a few pixels wide and compares
// what it reads back. The program and the table belong together and are replaced together by the
// next Build, so a test that calls Build again goes on with the newer shader and its default
// values.
class ShaderPixelTest : public gputest::GpuTest {
protected:
    // Compiles the source, creates its program with the defaults set and makes it current.
    bool Build(const std::string& source) {
        // The entry point and profile are fixed here, so a source passed to Build has to define a
        // function called main.
        shc::CompileResult result = shc::Compile(source, "main", "ps_3_0");
        if (!result.ok) {
            ADD_FAILURE() << result.messages;
            return false;
        }
        std::string log;
        m_program = Dev().CreatePixelProgram(result.glsl, &log);
        if (!m_program) {
            // The generated GLSL is printed after the log because the messages in the log are
            // about that text and not about the HLSL the test wrote.
            ADD_FAILURE() << log << "\n" << result.glsl;
            return false;
        }
        m_table = std::move(result.constants);
        // The initialisers written in the HLSL take effect through this call. Tests that draw
        // before setting a constant depend on it, as with the white fill_color of the tint shader.
        m_table.SetDefaults(*m_program);
        Dev().SetPixelProgram(m_program.get());
        return true;
    }

    void TearDown() override {
        // The device was given a plain pointer by Build, so it is made to let go of the program
        // before the program is destroyed. The base class comes last because Dev() is still needed
        // here.
        Dev().SetPixelProgram(nullptr);
        m_program.reset();
        GpuTest::TearDown();
    }

    void BlendStates() {
        // The current states are read first and written back with three fields changed, so the
        // rest stay as the fixture set them. The blend gives source * alpha + destination * (1 -
        // alpha).
        gpu::RenderStates states = Dev().GetRenderStates();
        states.blendEnabled = true;
        states.sourceBlend = gpu::BlendFactor::SourceAlpha;
        states.destBlend = gpu::BlendFactor::InvSourceAlpha;
        Dev().SetRenderStates(states);
    }

    std::unique_ptr<gpu::PixelProgram> m_program;
    shc::ConstantTable m_table;
};

TEST_F(ShaderPixelTest, TintShaderMultipliesTextureConstantAndVertexColour) {
    ASSERT_TRUE(Build(kTintShader));
    auto texture = MakeTexture(1, 1, {0xFF80FF40});
    ASSERT_EQ(Dev().SetTexture(0, texture.get()), gpu::kOk);
    DrawTexturedQuad(0, 0, 4, 4, gputest::kWhite);
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFF80FF40));  // the default fill_color is white

    EXPECT_TRUE(m_table.SetVector(*m_program, "fill_color", {0.5f, 1.0f, 1.0f, 1.0f}));
    // Red is 0x80 * 0.5 = 0x40, green stays 0xFF, and the yellow vertex colour has no blue, so
    // 0x40 becomes 0. Each of the three factors therefore leaves its mark on the result.
    DrawTexturedQuad(0, 0, 4, 4, 0xFFFFFF00);
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFF40FF00));
}

TEST_F(ShaderPixelTest, OutlineShaderDrawsTheOutlineAroundAGlyph) {
    ASSERT_TRUE(Build(kOutlineShader));
    // Away from the glyph the shader still returns the outline's green, with alpha 0. Blending is
    // what leaves the black background there; without it the pixel at 6,6 would come out green.
    BlendStates();
    std::vector<uint32_t> glyph(64, 0x00000000);
    // Row 3, column 3 of the 8 by 8 texture is the one opaque texel.
    glyph[3 * 8 + 3] = 0xFFFFFFFF;
    auto texture = MakeTexture(8, 8, glyph);
    ASSERT_EQ(Dev().SetTexture(0, texture.get()), gpu::kOk);
    // One texel is 1/8 of the texture, and the quad draws the texture at one texel a pixel, so the
    // shader's neighbour samples land on the adjoining pixels.
    EXPECT_TRUE(m_table.SetVector(*m_program, "texel_size", {1.0f / 8, 1.0f / 8, 0, 0}));
    EXPECT_TRUE(m_table.SetVector(*m_program, "outline_color", {0, 1, 0, 1}));
    EXPECT_TRUE(m_table.SetVector(*m_program, "fill_color", {1, 0, 0, 1}));
    DrawTexturedQuad(0, 0, 8, 8, gputest::kWhite);

    const auto pixels = ReadBack();
    EXPECT_TRUE(ColourNear(gputest::At(pixels, 3, 3), gputest::kRed));
    // At 2,3 the centre sample is 0, but the sample one texel to the right hits the glyph. That
    // makes around 1 and the result opaque outline_color.
    for (const auto& [x, y] : {std::pair{2, 3}, {4, 3}, {3, 2}, {3, 4}}) {
        EXPECT_TRUE(ColourNear(gputest::At(pixels, x, y), gputest::kGreen)) << x << "," << y;
    }
    EXPECT_TRUE(ColourNear(gputest::At(pixels, 2, 2), gputest::kBlack));  // diagonal: no outline
    EXPECT_TRUE(ColourNear(gputest::At(pixels, 6, 6), gputest::kBlack));
}

TEST_F(ShaderPixelTest, GreyscaleShaderMixesTowardsGrey) {
    ASSERT_TRUE(Build(kGreyscaleShader));
    auto texture = MakeTexture(1, 1, {gputest::kRed});
    ASSERT_EQ(Dev().SetTexture(0, texture.get()), gpu::kOk);
    DrawTexturedQuad(0, 0, 4, 4, gputest::kWhite);
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFF4C4C4C));  // 0.299 of full red

    EXPECT_TRUE(m_table.SetFloat(*m_program, "amount", 0.5f));
    // Half way between red and its grey: red is (255 + 76) / 2, about 0xA5, and green and blue are
    // 76 / 2 = 0x26. The tolerance of 2 takes up the rounding.
    DrawTexturedQuad(0, 0, 4, 4, gputest::kWhite);
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFFA52626, 2));
}

TEST_F(ShaderPixelTest, SamplersReadTheStageOfTheirRegister) {
    // The registers run against the order of declaration. If stages were handed out in that order,
    // A would read red from the green texture and B green from the red one, and the pixel would be
    // black instead of yellow.
    ASSERT_TRUE(Build("sampler2D A : register(s1);\nsampler2D B : register(s0);\n"
                      "float4 main(float2 uv : TEXCOORD0) : COLOR\n"
                      "{ return float4(tex2D(A, uv).r, tex2D(B, uv).g, 0, 1); }\n"));
    auto red = MakeTexture(1, 1, {gputest::kRed});
    auto green = MakeTexture(1, 1, {gputest::kGreen});
    ASSERT_EQ(Dev().SetTexture(1, red.get()), gpu::kOk);
    ASSERT_EQ(Dev().SetTexture(0, green.get()), gpu::kOk);
    DrawTexturedQuad(0, 0, 4, 4, gputest::kWhite);
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFFFFFF00));
}

// Picks one of three colours by an int, and with a bool sends it through a matrix that
// moves blue into red: checks the conversions and the matrix layout in both majors.
TEST_F(ShaderPixelTest, IntBoolAndMatrixConstantsReachTheShader) {
    for (const char* major : {"", "column_major", "row_major"}) {
        SCOPED_TRACE(major);
        // The braces list the matrix by rows whichever major is named, so the three variants must
        // draw the same colours. Blue times the matrix is row 2 plus row 3, which is (1, 0, 0, 1);
        // a transposed matrix would give black.
        ASSERT_TRUE(Build(std::string("bool use_matrix;\nint channel = 1;\n"
                                      "float4 values[3] = { {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1} };\n") +
                          major +
                          " float4x4 swizzle = { 0, 0, 0, 0,  0, 0, 0, 0,  1, 0, 0, 0,  0, 0, 0, 1 };\n"
                          "float4 main() : COLOR\n{\n    float4 c = values[channel];\n"
                          "    if (use_matrix) c = mul(c, swizzle);\n    return c;\n}\n"));
        DrawQuad(0, 0, 4, 4, gputest::kWhite);
        // Green is values[1], from the initialiser of channel. It also shows that use_matrix,
        // which has no initialiser, starts as false, because the matrix would turn green into
        // black.
        EXPECT_TRUE(ColourNear(Pixel(1, 1), gputest::kGreen));
        EXPECT_TRUE(m_table.SetInt(*m_program, "channel", 2));
        DrawQuad(0, 0, 4, 4, gputest::kWhite);
        EXPECT_TRUE(ColourNear(Pixel(1, 1), gputest::kBlue));
        // Any int but zero has to count as true for a bool, so 7 is used rather than 1. The
        // channel is still 2, and the blue it picks becomes red.
        EXPECT_TRUE(m_table.SetInt(*m_program, "use_matrix", 7));
        DrawQuad(0, 0, 4, 4, gputest::kWhite);
        EXPECT_TRUE(ColourNear(Pixel(1, 1), gputest::kRed));
    }
}

TEST_F(ShaderPixelTest, ExplicitAndAutomaticRegistersHoldTheirOwnValues) {
    // Two constants name their registers, out of order and with gaps, and two leave the choice to
    // the compiler. Values that shared a register would overwrite each other.
    ASSERT_TRUE(Build("float4 Tint : register(c3);\nfloat4 Offset : register(c1);\nfloat Amount;\nfloat4 Extra;\n"
                      "float4 main() : COLOR { return Extra * Amount + Tint * Offset.x; }\n"));
    EXPECT_TRUE(m_table.SetVector(*m_program, "Tint", {1, 0, 0, 1}));
    EXPECT_TRUE(m_table.SetVector(*m_program, "Offset", {0, 0, 0, 0}));
    EXPECT_TRUE(m_table.SetFloat(*m_program, "Amount", 1));
    EXPECT_TRUE(m_table.SetVector(*m_program, "Extra", {0, 0, 1, 1}));
    DrawQuad(0, 0, 4, 4, gputest::kWhite);
    // Offset.x is 0, so Tint drops out and Extra * 1 is left.
    EXPECT_TRUE(ColourNear(Pixel(1, 1), gputest::kBlue));
    // An int set on a float4 must arrive as 1.0 in x. Tint's red is then added to the blue, which
    // gives magenta.
    EXPECT_TRUE(m_table.SetInt(*m_program, "Offset", 1));
    DrawQuad(0, 0, 4, 4, gputest::kWhite);
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFFFF00FF));

    EXPECT_FALSE(m_table.SetFloat(*m_program, "missing", 1));
}

// GLSL keywords are renamed in the GLSL; the table still finds them by their HLSL names.
TEST_F(ShaderPixelTest, ConstantsNamedLikeGlslKeywordsStillTakeTheirValues) {
    ASSERT_TRUE(Build("float4 output;\nsampler2D input : register(s1);\n"
                      "float4 main(float2 uv : TEXCOORD0) : COLOR { return output * tex2D(input, uv); }\n"));
    auto texture = MakeTexture(1, 1, {gputest::kWhite});
    // The sampler asks for s1, so the texture goes on stage 1. As it is white, the pixel shows the
    // constant unchanged.
    ASSERT_EQ(Dev().SetTexture(1, texture.get()), gpu::kOk);
    EXPECT_TRUE(m_table.SetVector(*m_program, "output", {0, 0, 1, 1}));
    DrawTexturedQuad(0, 0, 4, 4, gputest::kWhite);
    EXPECT_TRUE(ColourNear(Pixel(1, 1), gputest::kBlue));
}

TEST_F(ShaderPixelTest, SettingASamplerOrAnUnknownNameIsRefused) {
    ASSERT_TRUE(Build(kTintShader));
    EXPECT_FALSE(m_table.SetInt(*m_program, "Image", 1));
    // The name differs from fill_color by its capitals alone, so the lookup has to respect case.
    EXPECT_FALSE(m_table.SetVector(*m_program, "Fill_Color", {0, 0, 0, 0}));
}

TEST_F(ShaderPixelTest, InputsTakeTheVertexStagesValuesWithMissingComponentsFilled) {
    // The shader asks for more texture coordinate components than the quad supplies and for fewer
    // colour components. The missing z and w must read 0 and 1, so a red quad gives (1, 0, 1),
    // which is magenta.
    ASSERT_TRUE(Build("float4 main(float4 uv : TEXCOORD0, float3 colour : COLOR0) : COLOR\n"
                      "{ return float4(colour.r, uv.z, uv.w, 1); }\n"));
    DrawQuad(0, 0, 4, 4, gputest::kRed);
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFFFF00FF));

    ASSERT_TRUE(Build("float4 main(float2 a : TEXCOORD0, float2 b : TEXCOORD1) : COLOR\n"
                      "{ return float4(a.x, b.y, 0, 1); }\n"));
    // The four corners carry the same coordinates, so interpolation cannot change them: the first
    // set is (1, 0) and the second (0, 1). If b were fed from the first set, b.y would be 0 and
    // the pixel red instead of yellow.
    const gputest::Vertex2DTwo quad[4] = {
        {-0.5f, -0.5f, 0, 1, gputest::kWhite, 1, 0, 0, 1},
        {3.5f, -0.5f, 0, 1, gputest::kWhite, 1, 0, 0, 1},
        {-0.5f, 3.5f, 0, 1, gputest::kWhite, 1, 0, 0, 1},
        {3.5f, 3.5f, 0, 1, gputest::kWhite, 1, 0, 0, 1},
    };
    // The vertices are handed over as raw memory, so the layout has to match Vertex2DTwo before
    // the draw.
    Dev().SetVertexLayout(gpu::VertexLayout::TransformedTwo);
    ASSERT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleStrip, 2, quad), gpu::kOk);
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFFFFFF00));
}

TEST_F(ShaderPixelTest, EveryKindOfConstantLinksWithTheDevice) {
    // Nothing is drawn here: a source passes when it compiles and the device accepts the GLSL. The
    // four cover float vectors, ints and bools, matrices with an array of them, and arrays indexed
    // by a constant.
    for (const char* declarations : {
             "float x; float2 y; float3 z; float4 w;\nfloat4 main() : COLOR { return float4(x, y, z.x) + w; }\n",
             "int x; int2 y; int4 z; bool w; bool2 v;\n"
             "float4 main() : COLOR { return float4(x, y, w ? 1 : 0) + z + (v.y ? 1 : 0); }\n",
             "float3x3 x; float4x3 y; row_major float3x4 z; float2x2 w[2];\n"
             "float4 main() : COLOR { return float4(x[0] + y[1] + z[2].xyz, w[1][0].y); }\n",
             "float x[3]; float4 y[4]; int i;\nfloat4 main() : COLOR { return x[i] + y[i]; }\n",
         }) {
        // The check does not end the test, so one source that fails still lets the others be
        // tried.
        EXPECT_TRUE(Build(declarations)) << declarations;
    }
}

}  // namespace
}  // namespace shadertest
