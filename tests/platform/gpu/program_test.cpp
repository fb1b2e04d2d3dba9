// User pixel programs in place of the texture stages.
#include "tests/support/gpu/gpu_test_support.h"

#include <algorithm>

#include "platform/gpu/gl_program.h"

namespace gputest {
namespace {

using ProgramTest = GpuTest;

const char* kTintProgram = R"(#version 330 core
in vec4 v_diffuse;
in vec2 v_tex0;
uniform sampler2D image;
uniform vec4 tint[2];
uniform float strength;
out vec4 colour;
void main() {
    colour = texture(image, v_tex0) * tint[1] * strength + v_diffuse * 0.0;
}
)";

TEST_F(ProgramTest, ReplacesTheStagesAndTakesConstantsByName) {
    std::string log;
    auto program = Dev().CreatePixelProgram(kTintProgram, &log);
    ASSERT_NE(program, nullptr) << log;
    std::vector<std::string> names;
    for (const auto& constant : program->GetConstants()) {
        names.push_back(constant.name);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "tint"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "image"), names.end());

    const float tint[4] = {0.0f, 1.0f, 0.5f, 1.0f};
    const float strength = 1.0f;
    const int32_t unit = 2;
    EXPECT_TRUE(program->SetFloats("tint", tint, 1, 1));
    EXPECT_TRUE(program->SetFloats("strength", &strength, 1));
    EXPECT_TRUE(program->SetInts("image", &unit, 1));
    EXPECT_FALSE(program->SetFloats("tint", tint, 1, 2));  // past the array
    EXPECT_FALSE(program->SetFloats("missing", tint, 1));
    EXPECT_FALSE(program->SetInts("tint", &unit, 1));      // not an integer constant

    auto texture = MakeTexture(1, 1, {0xFFFFFFFF});
    ASSERT_EQ(Dev().SetTexture(2, texture.get()), gpu::kOk);
    Dev().SetPixelProgram(program.get());
    DrawQuad(0, 0, 4, 4, 0xFFFF0000);
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFF00FF80));

    // The world vertex program feeds it as well.
    Dev().SetVertexLayout(gpu::VertexLayout::World);
    const Vertex3D triangle[3] = {{-1, -1, 0.5f, 0, 0, 0}, {-1, 3, 0.5f, 0, 0, 0}, {3, -1, 0.5f, 0, 0, 0}};
    ASSERT_EQ(Dev().Clear(gpu::kClearTarget, 0xFF000000, 1.0f, 0), gpu::kOk);
    ASSERT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleList, 1, triangle), gpu::kOk);
    EXPECT_TRUE(ColourNear(Pixel(40, 40), 0xFF00FF80));

    Dev().SetPixelProgram(nullptr);
    DrawQuad(0, 0, 4, 4, 0xFFFF0000);
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFFFF0000));
}

// Programs are made at start for every shader file, so each link waits for a draw that
// needs it; constants given before that link still reach the draw.
TEST_F(ProgramTest, LinksEachVertexProgramAtItsFirstDraw) {
    auto program = Dev().CreatePixelProgram(kTintProgram, nullptr);
    ASSERT_NE(program, nullptr);
    auto* gl = dynamic_cast<gpu::GLPixelProgram*>(program.get());
    ASSERT_NE(gl, nullptr);
    EXPECT_FALSE(gl->IsLinked(gpu::VertexProgram::Transformed));
    EXPECT_FALSE(gl->IsLinked(gpu::VertexProgram::World));

    const float tint[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    const float strength = 1.0f;
    const int32_t unit = 0;
    ASSERT_TRUE(program->SetFloats("tint", tint, 1, 1));
    ASSERT_TRUE(program->SetFloats("strength", &strength, 1));
    ASSERT_TRUE(program->SetInts("image", &unit, 1));
    auto texture = MakeTexture(1, 1, {0xFFFFFFFF});
    ASSERT_EQ(Dev().SetTexture(0, texture.get()), gpu::kOk);
    Dev().SetPixelProgram(program.get());
    DrawQuad(0, 0, 4, 4, 0xFF00FF00);
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFFFF00FF));
    EXPECT_TRUE(gl->IsLinked(gpu::VertexProgram::Transformed));
    EXPECT_FALSE(gl->IsLinked(gpu::VertexProgram::World));

    Dev().SetVertexLayout(gpu::VertexLayout::World);
    const Vertex3D triangle[3] = {{-1, -1, 0.5f, 0, 0, 0}, {-1, 3, 0.5f, 0, 0, 0}, {3, -1, 0.5f, 0, 0, 0}};
    ASSERT_EQ(Dev().Clear(gpu::kClearTarget, 0xFF000000, 1.0f, 0), gpu::kOk);
    ASSERT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleList, 1, triangle), gpu::kOk);
    EXPECT_TRUE(ColourNear(Pixel(40, 40), 0xFFFF00FF));
    EXPECT_TRUE(gl->IsLinked(gpu::VertexProgram::World));
    Dev().SetPixelProgram(nullptr);
}

// A program deleted while in use stays GL's current one until the next program is put in
// use; the first draw of a program made before that deletion links it then, and must leave
// neither a stale program in use nor a GL error behind.
TEST_F(ProgramTest, ProgramLinkedAfterTheCurrentOneWasDestroyedDrawsCleanly) {
    auto blue = Dev().CreatePixelProgram(
        "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(0.0, 0.0, 1.0, 1.0); }\n", nullptr);
    ASSERT_NE(blue, nullptr);
    Dev().SetPixelProgram(blue.get());
    DrawQuad(0, 0, 2, 2, 0xFFFF0000);
    EXPECT_TRUE(ColourNear(Pixel(0, 0), 0xFF0000FF));

    auto green = Dev().CreatePixelProgram(
        "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(0.0, 1.0, 0.0, 1.0); }\n", nullptr);
    ASSERT_NE(green, nullptr);
    blue.reset();
    Dev().SetPixelProgram(green.get());
    DrawQuad(0, 0, 2, 2, 0xFFFF0000);
    EXPECT_TRUE(ColourNear(Pixel(0, 0), 0xFF00FF00));  // Pixel also checks the read-back's result
    Dev().SetPixelProgram(nullptr);
    DrawQuad(0, 0, 2, 2, 0xFFFF0000);
    EXPECT_TRUE(ColourNear(Pixel(0, 0), 0xFFFF0000));
}

TEST_F(ProgramTest, RefusedSourceComesBackWithTheCompilerMessages) {
    std::string log;
    EXPECT_EQ(Dev().CreatePixelProgram("#version 330 core\nvoid main() { undefined(); }\n", &log), nullptr);
    EXPECT_FALSE(log.empty());
    // An input of another type than the vertex stage's output fails at link time.
    log.clear();
    EXPECT_EQ(Dev().CreatePixelProgram(
                  "#version 330 core\nin vec3 v_diffuse;\nout vec4 c;\nvoid main() { c = vec4(v_diffuse, 1.0); }\n",
                  &log),
              nullptr);
    EXPECT_FALSE(log.empty());
}

TEST_F(ProgramTest, DestroyedProgramFallsBackToTheStages) {
    auto program = Dev().CreatePixelProgram(
        "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(0.0, 0.0, 1.0, 1.0); }\n", nullptr);
    ASSERT_NE(program, nullptr);
    Dev().SetPixelProgram(program.get());
    DrawQuad(0, 0, 2, 2, 0xFFFF0000);
    EXPECT_TRUE(ColourNear(Pixel(0, 0), 0xFF0000FF));
    program.reset();
    DrawQuad(0, 0, 2, 2, 0xFFFF0000);
    EXPECT_TRUE(ColourNear(Pixel(0, 0), 0xFFFF0000));
}

// The compiler's tables are given back once frames pass without a compile. A program
// compiled before that and linked after it (a pixel program's first draw), and a texture
// stage combination first drawn after it (compiled anew), both draw what they should; the
// compile after the release counts as a new burst.
TEST_F(ProgramTest, ProgramsCompiledOrLinkedAroundACompilerReleaseDraw) {
    gpu::CompilerIdleRelease idle;
    auto program = Dev().CreatePixelProgram(kTintProgram, nullptr);
    ASSERT_NE(program, nullptr);
    const float tint[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float strength = 1.0f;
    const int32_t unit = 0;
    ASSERT_TRUE(program->SetFloats("tint", tint, 1, 1));
    ASSERT_TRUE(program->SetFloats("strength", &strength, 1));
    ASSERT_TRUE(program->SetInts("image", &unit, 1));

    EXPECT_FALSE(idle.FramePresented());  // sees the compiles so far
    for (int32_t frame = 1; frame < gpu::CompilerIdleRelease::kQuietFrames; ++frame) {
        ASSERT_FALSE(idle.FramePresented()) << "frame " << frame;
    }
    EXPECT_TRUE(idle.FramePresented());
    EXPECT_FALSE(idle.FramePresented());  // nothing loaded to give back

    auto texture = MakeTexture(1, 1, {0xFFFFFFFF});
    ASSERT_EQ(Dev().SetTexture(0, texture.get()), gpu::kOk);
    Dev().SetPixelProgram(program.get());
    DrawQuad(0, 0, 4, 4, 0xFFFF0000);
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFF0000FF));
    Dev().SetPixelProgram(nullptr);

    const uint64_t before = gpu::CompiledShaderCount();
    ASSERT_EQ(Dev().SetTexture(0, nullptr), gpu::kOk);
    DrawQuad(0, 0, 4, 4, 0xFF00FF00);
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFF00FF00));
    const auto tinted = MakeTexture(1, 1, {0xFF808080});
    ASSERT_EQ(Dev().SetTexture(0, tinted.get()), gpu::kOk);
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFF808080));
    EXPECT_GT(gpu::CompiledShaderCount(), before);
    EXPECT_FALSE(idle.FramePresented());
    for (int32_t frame = 1; frame < gpu::CompilerIdleRelease::kQuietFrames; ++frame) idle.FramePresented();
    EXPECT_TRUE(idle.FramePresented());
}

}  // namespace
}  // namespace gputest
