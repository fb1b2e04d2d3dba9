/*
 * Builds picture files in memory and swaps in a renderer with adjustable capabilities for each
 * image test. The picture builders feed the encoders, while the compressed files are put together
 * byte by byte and the cube map is made by patching an encoded DDS. SetUp stores the test's Caps()
 * in a file-wide variable before it creates the renderer, because the factory function takes no
 * arguments. TearDown drops resources and masks while that renderer still exists, then puts back
 * the factory and the working folder.
 */
#include "tests/support/gl/images_test_support.h"

#include <unistd.h>

#include <climits>
#include <cstring>

#include "engine/core/res/res_man.h"
#include "engine/graphics/images/alpha_mask_cache.h"
#include "engine/graphics/images/image.h"
#include "engine/graphics/images/surface.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/window/screen_values.h"

namespace imagestest {

namespace {

// Read by CapsRenderer::ReadCaps, filled by SetUp and reset by TearDown, so one test's limits
// don't reach the next.
DeviceCaps g_caps;

// The device renderer with the capabilities the test asks for.
class CapsRenderer : public graphics::Dx9Graphics {
protected:
    gpu::Result ReadCaps(int32_t adapter, gpu::Caps& caps) const override {
        const gpu::Result result = graphics::Dx9Graphics::ReadCaps(adapter, caps);
        // The real query has already run; false and 0 leave the device's own values in place, and
        // the query's result is passed on unchanged.
        if (g_caps.squareOnly) caps.squareOnly = true;
        if (g_caps.maxTextureSize > 0) caps.maxTextureWidth = caps.maxTextureHeight = g_caps.maxTextureSize;
        return result;
    }
};

std::unique_ptr<graphics::Graphics> MakeRenderer() { return std::make_unique<CapsRenderer>(); }

void NoSleep(uint32_t) {}

void PutU32(std::string& out, uint32_t value) {
    // Lowest byte first, as DDS stores its fields: 0x1007 goes out as 07 10 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// The 128-byte header of a 4 x 4 compressed DDS.
std::string DxtHeader(const char* fourCC) {
    std::string h = "DDS ";
    PutU32(h, 124);
    PutU32(h, 0x1007);
    PutU32(h, 4);  // height
    PutU32(h, 4);  // width
    PutU32(h, 0);
    PutU32(h, 0);
    PutU32(h, 1);
    for (int i = 0; i < 11; ++i) PutU32(h, 0);
    PutU32(h, 32);
    PutU32(h, 0x4);
    // Exactly four characters, without the terminator; one byte more would shift every later field
    // and break the 128-byte length.
    h.append(fourCC, 4);
    for (int i = 0; i < 5; ++i) PutU32(h, 0);
    PutU32(h, 0x1000);
    for (int i = 0; i < 4; ++i) PutU32(h, 0);
    return h;
}

// A colour block whose 16 texels all take the first colour.
void PutColourBlock(std::string& out, uint16_t colour565) {
    out.push_back(static_cast<char>(colour565 & 0xFF));
    out.push_back(static_cast<char>(colour565 >> 8));
    out.append(2, '\0');  // second colour 0: four-colour mode whenever the first is above it
    // These 32 bits are sixteen 2-bit indices. Index 0 picks the first colour in either block
    // mode, so the block is right for colour565 0 as well.
    PutU32(out, 0);
}

}  // namespace

img::Picture Solid(uint32_t width, uint32_t height, uint32_t argb) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) picture.SetArgb(x, y, argb);
    }
    return picture;
}

img::Picture Opaque(uint32_t width, uint32_t height, uint32_t rgb) {
    img::Picture picture;
    // Going through a conversion gives a picture whose format has no alpha channel, where Solid
    // alone would give one with alpha 255.
    EXPECT_TRUE(img::ConvertFormat(Solid(width, height, 0xFF000000u | rgb), img::Format::X8R8G8B8, picture));
    return picture;
}

img::Picture Pattern(uint32_t width, uint32_t height) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y) {
        // Pixels stay distinct up to 256 a side. At x = 256 the column bit lands in the alpha
        // byte, which is already full, and the pixel repeats x = 0.
        for (uint32_t x = 0; x < width; ++x) picture.SetArgb(x, y, 0xFF000000u | (x << 16) | (y << 8) | 0x40u);
    }
    return picture;
}

std::string Encode(const img::Picture& picture, img::FileFormat format) {
    std::vector<uint8_t> bytes;
    // A failed encode marks the test as failed but doesn't end it, so the caller still gets
    // whatever bytes were produced.
    EXPECT_EQ(img::EncodeImage(picture, format, bytes), img::Status::Ok);
    return std::string(bytes.begin(), bytes.end());
}

std::string EncodeLevels(const std::vector<img::Picture>& levels) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(img::EncodeImage(levels, img::FileFormat::DDS, bytes), img::Status::Ok);
    return std::string(bytes.begin(), bytes.end());
}

std::string CubeMapFile(const img::Picture& face) {
    std::string file = Encode(face, img::FileFormat::DDS);
    const std::string pixels = file.substr(128);
    const uint32_t caps2 = 0x200 | 0xFC00;  // cube map with all six faces
    // The second capability word lies at byte 112 of the file; 0xFE00 is written as 00 FE 00 00.
    for (int i = 0; i < 4; ++i) file[112 + i] = static_cast<char>(caps2 >> (8 * i));
    // The encoder already wrote the first face, so five copies make six. A 4 x 4 face of 32-bit
    // pixels gives 128 + 6 * 64 = 512 bytes.
    for (int i = 0; i < 5; ++i) file += pixels;
    return file;
}

std::string Dxt1File(uint16_t colour565) {
    std::string file = DxtHeader("DXT1");
    PutColourBlock(file, colour565);
    return file;
}

std::string Dxt5File(uint16_t colour565, uint8_t alpha) {
    std::string file = DxtHeader("DXT5");
    file.push_back(static_cast<char>(alpha));
    file.push_back(static_cast<char>(alpha));
    // Sixteen 3-bit indices fill 48 bits, or 6 bytes. With the two alphas they form the 8-byte
    // alpha block, which DXT5 puts before the colour block.
    file.append(6, '\0');  // every texel takes the first alpha
    PutColourBlock(file, colour565);
    return file;
}

void ImagesGlTest::SetUp() {
    Dx9Test::SetUp();
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    // Stays empty if getcwd fails, which is how TearDown knows there is no folder to return to.
    m_previousFolder = previous;
    ASSERT_EQ(chdir(m_folder.Path().c_str()), 0);
    WritePicture("framework/error.png", Solid(4, 4, kErrorGreen));

    // The shared renderer's device goes; ours takes the window.
    Gfx().ReleaseDevice();
    g_caps = Caps();
    m_previousFactory = graphics::Graphics::GetFactory();
    graphics::Graphics::Destroy();
    graphics::Graphics::SetFactory(&MakeRenderer);
    graphics::Graphics::Create();
    m_renderer = dynamic_cast<graphics::Dx9Graphics*>(graphics::Graphics::Instance());
    ASSERT_NE(m_renderer, nullptr);
    // Set before Init, so that a wait during start-up already returns at once.
    m_renderer->SetSleepFunction(&NoSleep);
    ASSERT_TRUE(m_renderer->Init());
    ASSERT_TRUE(m_renderer->InitWindow(dx9test::kSize, dx9test::kSize, false, false));
    m_renderer->SetResolution(dx9test::kSize, dx9test::kSize);
    m_renderer->SetLetterboxOffset(0, 0);
    graphics::SetPixelOffsets(0, 0);
    m_renderer->ResetRenderStates();
    // With filtering and mipmaps off, texels reach the back buffer unblended and tests can compare
    // exact colours.
    m_renderer->SetBilinearFiltering(false);
    graphics::SetMipmapSwitch(false);
}

void ImagesGlTest::TearDown() {
    // Resources and masks may hold textures of this renderer's device, so they go before the
    // renderer is destroyed.
    res::ResMan::Instance().DeleteAll();
    graphics::AlphaMaskCache::Instance().Shutdown();
    // A test that stops at a failed assertion can leave its scene open; the pointer is null when
    // SetUp stopped early.
    if (m_renderer && m_renderer->IsInScene()) m_renderer->EndScene();
    graphics::Graphics::Destroy();
    graphics::Graphics::SetFactory(m_previousFactory);
    m_renderer = nullptr;
    g_caps = DeviceCaps();
    graphics::SetMipmapSwitch(false);
    if (!m_previousFolder.empty()) {
        EXPECT_EQ(chdir(m_previousFolder.c_str()), 0);
    }
    Dx9Test::TearDown();
}

std::string ImagesGlTest::WriteFile(const std::string& name, const std::string& bytes) {
    m_folder.Write(name, bytes);
    return name;
}

std::string ImagesGlTest::WritePicture(const std::string& name, const img::Picture& picture,
                                       img::FileFormat format) {
    return WriteFile(name, Encode(picture, format));
}

void ImagesGlTest::DrawImage(graphics::Image* image, float x, float y, float width, float height, float u, float v) {
    // Positions and sizes are passed to BuildQuad as fractions of the screen: x = 16 becomes 16 /
    // 64 = 0.25.
    const float size = static_cast<float>(dx9test::kSize);
    ASSERT_TRUE(m_renderer->BeginScene());
    // Each call starts again from black, so two calls in a row don't add up to one picture.
    m_renderer->Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
    m_renderer->SetTexture(0, image);
    graphics::Vertex2D quad[6];
    const uint32_t count = BuildQuad(math::Vec2(x / size, y / size), math::Vec2(width / size, height / size),
                                     math::Vec2(0.0f, 0.0f), math::Vec2(u, v), 0xFFFFFFFF, quad);
    m_renderer->DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
    m_renderer->EndScene();
}

std::vector<uint32_t> ImagesGlTest::ReadBack() {
    std::vector<uint32_t> pixels(size_t(dx9test::kSize) * dx9test::kSize);
    // The pitch is 64 * 4 = 256 bytes, so rows follow each other without gaps, as PixelAt expects.
    EXPECT_EQ(m_renderer->GetDevice()->ReadBackBuffer(pixels.data(), dx9test::kSize * 4), gpu::kOk);
    return pixels;
}

uint32_t ImagesGlTest::PixelAt(const std::vector<uint32_t>& pixels, uint32_t x, uint32_t y) const {
    // Works on a copy already read back, so many checks cost one read. There is no range check: x
    // and y must be below 64. Pixel (3, 2) is word 2 * 64 + 3 = 131.
    return pixels[size_t(y) * dx9test::kSize + x];
}

}  // namespace imagestest
