// Shader packages on the device renderer: the package file, compiling the shader files,
// parameters, one-pass and multi-pass drawing read back from the offscreen window, and
// reloads; the sources translated ahead on a worker, and kept in the cache.
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/dx9/shaders/dx9_shader.h"
#include "engine/graphics/dx9/shaders/shader_library.h"
#include "engine/graphics/dx9/shaders/shader_translation.h"
#include "tests/support/gl/dx9_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace dx9test {
namespace {

// The constant colour, whatever is drawn.
constexpr const char* kSolidShader = R"(float4 colour = float4(1, 0, 0, 1);
float4 main() : COLOR { return colour; }
)";

// One value of each kind, shown by mode.
constexpr const char* kKindsShader = R"(int mode = 0;
float amount = 0;
float2 pair = float2(0, 0);
float4 colour = float4(0, 0, 0, 1);
float4 main() : COLOR
{
    if (mode == 1) return float4(amount, 0, 0, 1);
    if (mode == 2) return float4(pair, 0, 1);
    return colour;
}
)";

// The texel size as a colour: red 4 x width, green 8 x height.
constexpr const char* kTexelShader = R"(float2 texel_size;
float4 main() : COLOR { return float4(texel_size.x * 4, texel_size.y * 8, 0, 1); }
)";

// The picture one texel to the right.
constexpr const char* kShiftShader = R"(sampler2D Scene : register(s0);
float2 texel_size;
float4 main(float2 uv : TEXCOORD0) : COLOR { return tex2D(Scene, uv - float2(texel_size.x, 0)); }
)";

// Red and green exchanged.
constexpr const char* kSwapShader = R"(sampler2D Scene : register(s0);
float4 main(float2 uv : TEXCOORD0) : COLOR { float4 c = tex2D(Scene, uv); return float4(c.g, c.r, c.b, c.a); }
)";

// Green and Blue run the same solid shader and differ only in their colour parameter, so their
// pixels show that a package's values override the red written in the shader. Texel names no
// texel_size, since the renderer has to supply it. The two font names are the ones HasFontShaders
// depends on.
constexpr const char* kStandardPackages = R"(ShaderPackages = {
    Green = { [1] = { fragment = "solid", colour = { 0, 1, 0, 1 } } },
    Blue = { [1] = { fragment = "solid", colour = { 0, 0, 1, 1 } } },
    Kinds = { [1] = { fragment = "kinds" } },
    Texel = { [1] = { fragment = "texel" } },
    ShiftSwap = { [1] = { fragment = "shift" }, [2] = { fragment = "swap" } },
    ShiftTwice = { [1] = { fragment = "shift" }, [2] = { fragment = "shift" } },
    DefaultFontOutline = { [1] = { fragment = "solid" } },
    DefaultFontFill = { [1] = { fragment = "solid" } },
}
)";

// Each test gets a folder of its own holding the five shader files, and the process works inside
// it because the renderer opens shaders by relative path. No package file exists at first: a test
// writes one and calls ReloadShaders, and only then can it look packages up.
class ShaderPackageTest : public Dx9Test {
protected:
    void SetUp() override {
        Dx9Test::SetUp();
        // The old directory has to be read before the change below, or TearDown would have nowhere
        // to return to.
        ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
        // Paths such as shaders/solid.hlsl resolve against the working directory, which belongs to
        // the whole process, so this comes before any reload.
        ASSERT_EQ(chdir(m_dir.Path().c_str()), 0);
        // The titles are what a package's fragment entry names.
        // AMissingFileOrTableLeavesNoPackages counts on exactly five files here, so adding one
        // means changing that number.
        WriteShader("solid", kSolidShader);
        WriteShader("kinds", kKindsShader);
        WriteShader("texel", kTexelShader);
        WriteShader("shift", kShiftShader);
        WriteShader("swap", kSwapShader);
    }

    // Shaders are released while the base fixture still has its device. The cache folder is static
    // and would outlive the test, pointing at a temporary folder that is already deleted, so it is
    // reset for each test. The working directory moves back before m_dir is destroyed.
    void TearDown() override {
        Gfx().ReleaseShaders();
        graphics::ShaderTranslation::SetCacheFolder(std::string());
        EXPECT_EQ(chdir(m_previous), 0);
        Dx9Test::TearDown();
    }

    // Writing a title a second time replaces its source, which is how tests change a shader
    // between reloads. The renderer notices nothing until the next ReloadShaders.
    void WriteShader(const std::string& title, const std::string& source) {
        m_dir.Write("shaders/" + title + ".hlsl", source);
    }
    void WritePackages(const std::string& lua) { m_dir.Write("shaders/shaderpackages.lua", lua); }
    void LoadStandardPackages() {
        WritePackages(kStandardPackages);
        Gfx().ReloadShaders();
    }

    // The pointer is borrowed from the renderer. Null means either that no such package was loaded
    // or that it is not a DX9Shader, so callers check it before use.
    graphics::DX9Shader* Package(const std::string& name) {
        return dynamic_cast<graphics::DX9Shader*>(Gfx().GetShaderPackage(name));
    }
    // The caller owns the copy, which is why tests that go through a reload or a release hold one
    // of these instead of the renderer's own pointer.
    std::unique_ptr<graphics::Shader> Clone(const std::string& name) {
        return Gfx().CloneShaderPackage(name);
    }
    // What a one-pass package draws over a white quad at the top left corner.
    uint32_t DrawnBy(const std::string& name) {
        graphics::DX9Shader* package = Package(name);
        // Zero is black with no alpha, which matches none of the colours the callers expect, so a
        // missing package shows up as a failed comparison and not as a crash.
        if (!package) return 0;
        package->Begin();
        // The quad covers pixels 0 to 3 both ways, so the pixel read at (1, 1) lies inside it,
        // clear of the edges.
        DrawQuad(0, 0, 4, 4, kWhite);
        package->End();
        return Pixel(1, 1);
    }

    // Destroyed after TearDown has run, when the process no longer works inside the folder.
    testsupport::TempDir m_dir;

private:
    char m_previous[4096] = {};
};

// ---------------------------------------------------------------------------------------
// The package file.

TEST_F(ShaderPackageTest, PackagesLoadFromTheLuaFileWithTheirParameters) {
    // Keys come in mixed case and parameters as a bare number and as tables of one to four values,
    // plus a string. The last two entries are no packages at all: one has a number for its name,
    // the other is not a table.
    WritePackages(R"(ShaderPackages = {
    Plain = {
        [1] = { Fragment = "solid", vertex = "ignored", GEOMETRY = 3,
                single = { 0.5 }, number = 2, pair = { 1, 2 }, quad = { 1, 2, 3, 4 },
                triple = { 1, 2, 3 }, word = "x" },
    },
    Layered = {
        [1] = { fragment = "solid", first = 1 },
        [2] = { fragment = "swap", second = 2 },
    },
    [7] = { [1] = { fragment = "solid" } },
    Broken = "not a table",
}
)");
    // Capturing starts before the reload, because the messages checked below are written while it
    // runs.
    testsupport::LogCapture log;
    Gfx().ReloadShaders();

    EXPECT_TRUE(log.Contains("Compiling shader shaders/solid.hlsl"));
    EXPECT_TRUE(log.Contains("Successfully compiled and created shader shaders/solid.hlsl"));
    EXPECT_TRUE(log.Contains("Constants for shader: "));
    EXPECT_TRUE(log.Contains("0 : colour type 3"));
    EXPECT_TRUE(Gfx().GetShaderLibrary().HasCompiledShader("swap"));
    // Plain and Layered are counted; the entry under the number 7 and the string under Broken are
    // not.
    EXPECT_EQ(Gfx().GetShaderLibrary().GetPackageCount(), 2u);

    graphics::DX9Shader* plain = Package("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetName(), "Plain");
    EXPECT_EQ(plain->GetPassCount(), 1);
    EXPECT_TRUE(log.Contains("Parsing shader package Plain"));
    EXPECT_TRUE(log.Contains("  Pass #1"));
    EXPECT_TRUE(log.Contains("Shader = solid"));
    EXPECT_TRUE(log.Contains("  Package ready"));
    // A table of three, and a string, are refused by name; vertex and geometry say nothing.
    EXPECT_TRUE(log.Contains("Parameter in definition for Plain[1].triple is invalid (must be float or array of floats)"));
    EXPECT_TRUE(log.Contains("Parameter in definition for Plain[1].word is invalid"));
    EXPECT_FALSE(log.Contains("Plain[1].vertex"));
    EXPECT_FALSE(log.Contains("Plain[1].GEOMETRY"));

    // Components a parameter does not use are expected to be zero, so pair, given as { 1, 2 },
    // must be held as 1, 2, 0, 0.
    struct Expected {
        const char* name;
        int32_t kind;
        float values[4];
    };
    // A table of one and a bare number both become a single float: { 0.5 } gives 0.5 and 2 gives
    // 2.
    const Expected expected[] = {
        {"single", graphics::kShaderParameterFloat, {0.5f, 0, 0, 0}},
        {"number", graphics::kShaderParameterFloat, {2, 0, 0, 0}},
        {"pair", graphics::kShaderParameterFloat2, {1, 2, 0, 0}},
        {"quad", graphics::kShaderParameterFloat4, {1, 2, 3, 4}},
    };
    const graphics::Shader::ParameterList& defaults = plain->GetDefaults();
    // Four remain of the nine entries in the pass: fragment, vertex and GEOMETRY are not
    // parameters, and triple and word were refused.
    EXPECT_EQ(defaults.size(), 4u);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        // Searched by name because Lua promises no order for the string keys of a table.
        auto found = std::find_if(defaults.begin(), defaults.end(),
                                  [&](const graphics::ShaderParameter& p) { return p.name == e.name; });
        ASSERT_NE(found, defaults.end());
        EXPECT_EQ(found->kind, e.kind);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(found->values[i], e.values[i]);
    }

    // Two passes: the second pass's parameters are the package's defaults.
    graphics::DX9Shader* layered = Package("Layered");
    ASSERT_NE(layered, nullptr);
    EXPECT_EQ(layered->GetPassCount(), 2);
    // Only one entry is left: "first", given in pass one, does not appear among the defaults.
    ASSERT_EQ(layered->GetDefaults().size(), 1u);
    EXPECT_EQ(layered->GetDefaults()[0].name, "second");
}

TEST_F(ShaderPackageTest, APackageWhosePassOneShaderIsMissingOrBrokenIsDiscarded) {
    // The source uses a name it never declares, so the file is found but cannot be compiled. That
    // is a different road to the same discard as a file that does not exist.
    WriteShader("broken", "float4 main() : COLOR { return undefined_value; }\n");
    m_dir.Write("shaders/notashader.txt", "ignored");
    // Missing has a perfectly good second pass, which does not save it: without a shader for pass
    // one the whole package goes.
    WritePackages(R"(ShaderPackages = {
    Missing = { [1] = { fragment = "nosuchshader" }, [2] = { fragment = "solid" } },
    Broken = { [1] = { fragment = "broken" } },
    Fine = { [1] = { fragment = "solid" }, [4] = { fragment = "solid" } },
}
)");
    testsupport::LogCapture log;
    Gfx().ReloadShaders();

    EXPECT_TRUE(log.Contains("Shader compilation failed: "));
    EXPECT_FALSE(Gfx().GetShaderLibrary().HasCompiledShader("broken"));
    EXPECT_TRUE(log.Contains("    Pixel shader nosuchshader isn't compiled"));
    EXPECT_TRUE(log.Contains("    Pixel shader broken isn't compiled"));
    // Once for Missing and once for Broken; Fine must not add a third.
    EXPECT_EQ(log.Count("  Package discarded (no valid shader sets)"), 2);
    EXPECT_EQ(Gfx().GetShaderPackage("Missing"), nullptr);
    // Cloning a discarded package gives null as well, not an empty copy.
    EXPECT_EQ(Gfx().CloneShaderPackage("Missing"), nullptr);
    EXPECT_EQ(Gfx().GetShaderPackage("Broken"), nullptr);
    // A pass number past the three slots is left out; the rest of the package stands.
    EXPECT_TRUE(log.Contains("Pass #4 of shader package Fine is left out"));
    ASSERT_NE(Package("Fine"), nullptr);
    EXPECT_EQ(Package("Fine")->GetPassCount(), 1);
}

TEST_F(ShaderPackageTest, AMissingFileOrTableLeavesNoPackages) {
    {
        // SetUp wrote shader files but no package file, so this reload finds nothing to parse.
        // Each half has its own scope, so that a capture holds the messages of one reload only.
        testsupport::LogCapture log;
        Gfx().ReloadShaders();
        EXPECT_TRUE(log.Contains("Unable to load shader package data shaders/shaderpackages.lua"));
        // Shader files are compiled whether or not a package uses them, so all five from SetUp are
        // there even without a package file.
        EXPECT_EQ(Gfx().GetShaderLibrary().GetCompiledShaderCount(), 5u);
        EXPECT_FALSE(Gfx().HasFontShaders());
    }
    {
        // Valid Lua that defines a table of another name: the file loads, and the lookup of
        // ShaderPackages is what fails.
        WritePackages("Packages = {}\n");
        testsupport::LogCapture log;
        Gfx().ReloadShaders();
        EXPECT_TRUE(log.Contains("Unable to load shader package data - no ShaderPackages table"));
        EXPECT_EQ(Gfx().GetShaderLibrary().GetPackageCount(), 0u);
    }
}

// ---------------------------------------------------------------------------------------
// Parameters and drawing.

TEST_F(ShaderPackageTest, AOnePassPackageReplacesThePixelShaderBetweenBeginAndEnd) {
    LoadStandardPackages();
    graphics::Shader* green = Gfx().GetShaderPackage("Green");
    ASSERT_NE(green, nullptr);

    green->Begin();
    EXPECT_EQ(graphics::DX9Shader::GetCurrent(), green);
    // The quad is red, but the solid shader ignores the vertex colour, so green can only come from
    // the package. The second quad, drawn after End, must come out in its own red.
    DrawQuad(4, 4, 12, 12, kRed);
    green->End();
    EXPECT_EQ(graphics::DX9Shader::GetCurrent(), nullptr);
    DrawQuad(20, 4, 28, 12, kRed);

    EXPECT_TRUE(ColourNear(Pixel(8, 8), kGreen, 0));
    EXPECT_TRUE(ColourNear(Pixel(24, 8), kRed, 0));
    // Column 14 lies between the quads, which end at 12 and start at 20, so neither draw may have
    // spilled over the background.
    EXPECT_TRUE(ColourNear(Pixel(14, 8), kBlack, 0));
}

TEST_F(ShaderPackageTest, ParametersAreSetByNameStoredUntilBeginOrSetAtOnce) {
    LoadStandardPackages();
    std::unique_ptr<graphics::Shader> kinds = Clone("Kinds");
    ASSERT_NE(kinds, nullptr);

    // Not begun: stored, and applied by the next Begin.
    EXPECT_TRUE(kinds->SetParameter("colour", math::Vec4(0, 0, 1, 1)));
    // Before Begin a name is merely recorded, so one the shader lacks is accepted and counted with
    // the other. The same call is refused further down, once the package has begun.
    EXPECT_TRUE(kinds->SetParameter("unknown", 1.0f));
    ASSERT_EQ(kinds->GetParameters().size(), 2u);
    kinds->Begin();
    DrawQuad(0, 0, 4, 4, kWhite);
    // mode was left at 0, so the shader returns colour, the blue stored before Begin.
    EXPECT_TRUE(ColourNear(Pixel(1, 1), kBlue, 0));

    // Begun: each kind reaches the shader at once; a name it lacks is refused.
    struct Case {
        const char* name;
        std::function<bool(graphics::Shader&)> set;
        uint32_t expected;
    };
    // Each case first picks the branch through mode, then sets the value that branch shows. With
    // mode 1, amount 1 gives (1, 0, 0), red; with mode 2, pair (1, 1) gives (1, 1, 0), yellow;
    // mode 0 goes back to colour. All of it happens between one Begin and one End.
    const Case cases[] = {
        {"float", [](graphics::Shader& s) { return s.SetParameter("mode", 1) && s.SetParameter("amount", 1.0f); }, kRed},
        {"float2", [](graphics::Shader& s) { return s.SetParameter("mode", 2) && s.SetParameter("pair", math::Vec2(1, 1)); },
         0xFFFFFF00},
        {"float4",
         [](graphics::Shader& s) { return s.SetParameter("mode", 0) && s.SetParameter("colour", math::Vec4(0, 1, 0, 1)); },
         kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.set(*kinds));
        DrawQuad(0, 0, 4, 4, kWhite);
        EXPECT_TRUE(ColourNear(Pixel(1, 1), c.expected, 0));
    }
    EXPECT_FALSE(kinds->SetParameter("unknown", 1.0f));
    kinds->End();
}

TEST_F(ShaderPackageTest, TheTexelSizeReachesTheBegunPackage) {
    LoadStandardPackages();
    graphics::Shader* texel = Gfx().GetShaderPackage("Texel");
    ASSERT_NE(texel, nullptr);
    // The shader sees the reciprocal of each size: 4 x 1/8 and 8 x 1/16 are both 0.5, hence 0x80
    // in red and green.
    Gfx().SetTexelSize(8, 16);
    texel->Begin();  // takes the size in place
    DrawQuad(0, 0, 4, 4, kWhite);
    // Half of 255 is 127.5 and may round to 127 or 128, so a difference of one is allowed.
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFF808000, 1));
    Gfx().SetTexelSize(4, 8);  // and a size set while begun
    DrawQuad(0, 0, 4, 4, kWhite);
    // Now 4 x 1/4 and 8 x 1/8 are both 1, which is exact and needs no tolerance. The package was
    // not begun again in between.
    EXPECT_TRUE(ColourNear(Pixel(1, 1), 0xFFFFFF00, 0));
    texel->End();
}

TEST_F(ShaderPackageTest, ABegunPackageResumesTheOneItInterrupted) {
    LoadStandardPackages();
    graphics::Shader* green = Gfx().GetShaderPackage("Green");
    graphics::Shader* blue = Gfx().GetShaderPackage("Blue");
    ASSERT_TRUE(green && blue);
    green->Begin();
    // Begun inside green, blue takes over until its own End, after which green must be back
    // without another Begin. Three red quads, one per stage, show which shader was active: blue,
    // green, then none.
    blue->Begin();
    DrawQuad(0, 0, 4, 4, kRed);
    blue->End();
    DrawQuad(8, 0, 12, 4, kRed);
    green->End();
    DrawQuad(16, 0, 20, 4, kRed);
    EXPECT_TRUE(ColourNear(Pixel(1, 1), kBlue, 0));
    EXPECT_TRUE(ColourNear(Pixel(9, 1), kGreen, 0));
    EXPECT_TRUE(ColourNear(Pixel(17, 1), kRed, 0));
}

TEST_F(ShaderPackageTest, AMultiPassPackageRunsEachPassOverWhatWasDrawn) {
    LoadStandardPackages();
    // All texels are white, so the texture leaves the quad's red unchanged wherever it is sampled.
    auto texture = MakeTexture(2, 2, std::vector<uint32_t>(4, kWhite));

    struct Case {
        const char* package;
        int shift;          // pixels to the right
        uint32_t colour;    // what red becomes
    };
    // Each shift pass moves the picture one pixel right. ShiftSwap shifts once and then turns red
    // into green; ShiftTwice shifts twice and keeps the red, which shows that pass two works on
    // the result of pass one.
    for (const Case& c : {Case{"ShiftSwap", 1, kGreen}, Case{"ShiftTwice", 2, kRed}}) {
        SCOPED_TRACE(c.package);
        // Blue is neither quad colour nor a product of the swap, so untouched pixels can be told
        // from drawn ones.
        Gfx().Clear(kBlue, 1.0f, 0, true, false, false);
        // The caller's texture stays on stage 0 through the passes.
        Gfx().BindTexture(0, texture.get());
        graphics::Shader* package = Gfx().GetShaderPackage(c.package);
        ASSERT_NE(package, nullptr);
        package->Begin();
        DrawQuad(20, 20, 24, 22, kRed);
        package->End();
        EXPECT_EQ(Gfx().GetDevice()->GetTexture(0), texture.get());
        // A null render target means drawing goes to the window again, so End has put away the
        // scratch targets used by the passes.
        EXPECT_EQ(Gfx().GetDevice()->GetRenderTarget(), nullptr);

        const std::vector<uint32_t> pixels = ReadBack();
        // Pixels are stored row by row, kSize to a row, with y counted from the top.
        auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kSize + x]; };
        // The quad covers columns 20 to 23 and rows 20 and 21. Shifted by 1 it fills columns 21 to
        // 24, with blue at 20 and 25; shifted by 2 it fills 22 to 25, with blue at 21 and 26. Row
        // 22 stays blue, since nothing moves downwards.
        EXPECT_TRUE(ColourNear(at(20 + c.shift, 20), c.colour, 0));
        EXPECT_TRUE(ColourNear(at(23 + c.shift, 21), c.colour, 0));
        EXPECT_TRUE(ColourNear(at(19 + c.shift, 20), kBlue, 0));
        EXPECT_TRUE(ColourNear(at(24 + c.shift, 21), kBlue, 0));
        EXPECT_TRUE(ColourNear(at(21, 22), kBlue, 0));
        EXPECT_TRUE(ColourNear(at(2, 2), kBlue, 0));
        // Drawing goes on where it did before.
        DrawQuad(40, 40, 44, 44, kRed);
        EXPECT_TRUE(ColourNear(Pixel(41, 41), kRed, 0));
    }
}

TEST_F(ShaderPackageTest, AMultiPassPackageWithNothingDrawnLeavesTheTargetUntouched) {
    LoadStandardPackages();
    // The window is filled first, so that passes run over an empty scratch target would be seen if
    // they wiped out what was there.
    DrawQuad(0, 0, 64, 64, kRed);
    graphics::Shader* package = Gfx().GetShaderPackage("ShiftSwap");
    ASSERT_NE(package, nullptr);
    package->SetParameter("ignored", 1.0f);
    package->Begin();
    package->End();
    EXPECT_TRUE(ColourNear(Pixel(10, 10), kRed, 0));
    EXPECT_EQ(Gfx().GetDevice()->GetRenderTarget(), nullptr);
}

// ---------------------------------------------------------------------------------------
// Reloads.

TEST_F(ShaderPackageTest, AReloadRepointsCopiesAndForgetsFontPackagesThatAreGone) {
    LoadStandardPackages();
    EXPECT_TRUE(Gfx().HasFontShaders());
    EXPECT_EQ(Gfx().GetFontFillShader(), Gfx().GetShaderPackage("DefaultFontFill"));
    std::unique_ptr<graphics::Shader> green = Clone("Green");
    std::unique_ptr<graphics::Shader> fontFill = Clone("DefaultFontFill");
    ASSERT_TRUE(green && fontFill);

    // The new file has no font packages, and Green is solid red now.
    WritePackages(R"(ShaderPackages = { Green = { [1] = { fragment = "solid" } } })");
    // The shader's own colour is now (1, 0, 1), and the new Green sets none. A copy that had lost
    // its parameters would therefore draw magenta, not the green expected below.
    WriteShader("solid", "float4 colour = float4(1, 0, 1, 1);\nfloat4 main() : COLOR { return colour; }\n");
    testsupport::LogCapture log;
    Gfx().ReloadShaders();

    EXPECT_FALSE(Gfx().HasFontShaders());
    // The renderer keeps the font packages apart from the lookup by name, so these have to be
    // cleared too when a reload no longer finds them.
    EXPECT_EQ(Gfx().GetFontOutlineShader(), nullptr);
    EXPECT_EQ(Gfx().GetFontFillShader(), nullptr);
    EXPECT_TRUE(log.Contains("Reloading Green"));
    // The copy of a package that is gone is empty and harmless.
    EXPECT_FALSE(fontFill->IsValid());
    fontFill->Begin();
    DrawQuad(0, 0, 4, 4, kRed);
    fontFill->End();
    EXPECT_TRUE(ColourNear(Pixel(1, 1), kRed, 0));
    // The other copy draws with the new shader and keeps its own defaults.
    ASSERT_TRUE(green->IsValid());
    green->Begin();
    DrawQuad(0, 0, 4, 4, kRed);
    green->End();
    EXPECT_TRUE(ColourNear(Pixel(1, 1), kGreen, 0));

    // Font packages that come back are used again, and so are their copies. The device
    // goes on working: the program last drawn with was among those the reload replaced.
    WritePackages(kStandardPackages);
    // A second capture, so that the check for GL errors covers this reload and the texture made
    // after it.
    testsupport::LogCapture reloadLog;
    Gfx().ReloadShaders();
    EXPECT_TRUE(Gfx().HasFontShaders());
    // The copy is the one that was empty a moment ago; nobody cloned it again.
    EXPECT_TRUE(fontFill->IsValid());
    // Creating a texture makes the device work after the old programs are gone; an error left
    // behind by the reload would then reach the log.
    EXPECT_NE(MakeTexture(2, 2, std::vector<uint32_t>(4, kWhite)), nullptr);
    EXPECT_FALSE(reloadLog.Contains("GL error"));
}

TEST_F(ShaderPackageTest, ReleasingTheShadersEmptiesCopiesAndEndsThemFirst) {
    LoadStandardPackages();
    std::unique_ptr<graphics::Shader> shift = Clone("ShiftTwice");
    ASSERT_NE(shift, nullptr);
    // Taken as a baseline, so the test does not depend on how many other copies exist.
    const size_t copies = graphics::DX9Shader::CountCopies();
    shift->Begin();
    EXPECT_NE(Gfx().GetDevice()->GetRenderTarget(), nullptr);  // drawing goes to a scratch target
    // Called with the copy still begun, which is the hard case: its scratch target must be unbound
    // and the current shader cleared, although End was never called.
    Gfx().ReleaseShaders();
    EXPECT_EQ(Gfx().GetDevice()->GetRenderTarget(), nullptr);
    EXPECT_EQ(graphics::DX9Shader::GetCurrent(), nullptr);
    EXPECT_FALSE(Gfx().HasFontShaders());
    EXPECT_FALSE(shift->IsValid());
    // The release emptied the copy but left the object to its owner; the count falls by one once
    // that object is destroyed.
    shift.reset();
    EXPECT_EQ(graphics::DX9Shader::CountCopies(), copies - 1);
}

// ---------------------------------------------------------------------------------------
// Sources translated ahead, on a worker.

TEST_F(ShaderPackageTest, ATranslationAheadIsHandedOutOnceAndOnlyForTheSameSource) {
    // The worker picks up the files SetUp wrote. The Take further down follows at once and must
    // succeed, so it may not depend on the worker having finished already.
    graphics::ShaderTranslation::Start();
    shc::CompileResult result;
    // A refused request uses nothing up: solid is still there for the matching Take below.
    EXPECT_FALSE(graphics::ShaderTranslation::Take("shaders/solid.hlsl", "float4 main() : COLOR { return 0; }", result))
        << "another text";
    EXPECT_FALSE(graphics::ShaderTranslation::Take("shaders/other.hlsl", kSolidShader, result)) << "another path";
    ASSERT_TRUE(graphics::ShaderTranslation::Take("shaders/solid.hlsl", kSolidShader, result));
    EXPECT_TRUE(result.ok) << result.messages;
    EXPECT_NE(result.constants.Find("colour"), nullptr);
    EXPECT_FALSE(graphics::ShaderTranslation::Take("shaders/solid.hlsl", kSolidShader, result)) << "taken twice";
    graphics::ShaderTranslation::Discard();
    // The path and text are right and nobody has taken this one, so only Discard can be the reason
    // for the refusal.
    EXPECT_FALSE(graphics::ShaderTranslation::Take("shaders/kinds.hlsl", kKindsShader, result)) << "discarded";
}

TEST_F(ShaderPackageTest, TheDeviceDrawsWithTheTranslationAheadUnlessItsFileChangedSince) {
    // Has to be written before Start to be translated ahead. It stays unchanged, which makes it
    // the counterpart to solid, whose text is replaced afterwards.
    WriteShader("plain", "float4 colour = float4(1, 0, 0, 1);\nfloat4 main() : COLOR { return colour; }\n");
    graphics::ShaderTranslation::Start();
    // "solid" is blue now; the worker translated the red one.
    WriteShader("solid", "float4 colour = float4(0, 0, 1, 1);\nfloat4 main() : COLOR { return colour; }\n");
    WritePackages(R"(ShaderPackages = { Plain = { [1] = { fragment = "plain" } }, Solid = { [1] = { fragment = "solid" } } })");
    Gfx().ReloadShaders();

    const struct {
        const char* package;
        uint32_t colour;
    } cases[] = {{"Plain", kRed}, {"Solid", kBlue}};
    for (const auto& c : cases) EXPECT_TRUE(ColourNear(DrawnBy(c.package), c.colour, 0)) << c.package;
    shc::CompileResult result;
    // The worker was given kinds with this very text, so a refusal shows that nothing is left over
    // after the reload.
    EXPECT_FALSE(graphics::ShaderTranslation::Take("shaders/kinds.hlsl", kKindsShader, result))
        << "the reload drops what it did not take";
}

TEST_F(ShaderPackageTest, TheDeviceDrawsWithCachedTranslationsAsWithCompiledOnes) {
    testsupport::TempDir cache;
    // Set before the first reload, so that the first round stores its translations there for the
    // second to find.
    graphics::ShaderTranslation::SetCacheFolder(cache.Path() + "/");
    WritePackages(R"(ShaderPackages = {
    Solid = { [1] = { fragment = "solid" } },
    Swap = { [1] = { fragment = "swap" } },
})");
    // Red all over, so Swap gives green wherever it samples: (1, 0, 0) becomes (0, 1, 0).
    auto texture = MakeTexture(2, 2, std::vector<uint32_t>(4, kRed));
    // The order matters: the first round fills the empty folder and the second must live on it.
    for (const bool fromCache : {false, true}) {
        SCOPED_TRACE(fromCache ? "from the cache" : "compiled and stored");
        const uint64_t compiles = shc::CompileCount();
        Gfx().ReloadShaders();
        if (fromCache) {
            // The count covers every shader file in the folder, not just the two that packages
            // use, so a single miss in the cache would show.
            EXPECT_EQ(shc::CompileCount(), compiles) << "no compiler ran";
        }
        // Solid draws its default colour; Swap samples stage 0.
        const struct {
            const char* package;
            uint32_t colour;
        } cases[] = {{"Solid", kRed}, {"Swap", kGreen}};
        for (const auto& c : cases) {
            // Cleared each time, so that a package drawing nothing cannot pass on the pixels of an
            // earlier case.
            Gfx().Clear(kBlack, 1.0f, 0, true, false, false);
            Gfx().BindTexture(0, texture.get());
            EXPECT_TRUE(ColourNear(DrawnBy(c.package), c.colour, 0)) << c.package;
        }
    }
}

}  // namespace
}  // namespace dx9test
