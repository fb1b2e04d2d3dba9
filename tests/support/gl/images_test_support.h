#pragma once
// What the image tests share: picture files written into a temporary working folder, and a
// fixture that makes the device renderer the process's renderer (Graphics::Instance, which
// surfaces and images reach) on the renderer tests' offscreen window. The shared renderer
// of dx9_test_support.h gives its device up for the length of each test (a window takes
// one device at a time) and makes it again for the next renderer test.
//
// Each test starts in an empty working folder holding "framework/error.png" (4 x 4 opaque
// green, kErrorGreen), with the resource manager empty, no masks, a 64 x 64 back buffer
// cleared to opaque black and the image formats registered.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/dx9/dx9_graphics.h"
#include "platform/image/image_codec.h"
#include "tests/support/gl/dx9_test_support.h"
#include "tests/support/temp_dir.h"

namespace graphics { class Image; }

namespace imagestest {

constexpr uint32_t kErrorGreen = 0xFF00FF00;

// A picture filled with one ARGB colour.
img::Picture Solid(uint32_t width, uint32_t height, uint32_t argb);
// The same without an alpha channel (X8R8G8B8): files made from it have none.
img::Picture Opaque(uint32_t width, uint32_t height, uint32_t rgb);
// A picture whose pixel (x, y) is 0xFF000000 | (x << 16) | (y << 8) | 0x40: every pixel
// differs and all are opaque.
img::Picture Pattern(uint32_t width, uint32_t height);
// The file bytes of a picture.
std::string Encode(const img::Picture& picture, img::FileFormat format);
// The file bytes of a DDS holding the levels (each half the previous).
std::string EncodeLevels(const std::vector<img::Picture>& levels);
// A DDS cube map whose six faces are the picture (square).
std::string CubeMapFile(const img::Picture& face);
// A 4 x 4 DXT1 or DXT5 file of one colour (RGB 5-6-5) and, for DXT5, one alpha.
std::string Dxt1File(uint16_t colour565);
std::string Dxt5File(uint16_t colour565, uint8_t alpha);

// The device capabilities a test's renderer reports.
struct DeviceCaps {
    bool squareOnly = false;
    int32_t maxTextureSize = 0;  // 0: the device's own
};

class ImagesGlTest : public dx9test::Dx9Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Capabilities for the renderer made in SetUp; the device's own here.
    virtual DeviceCaps Caps() const { return {}; }

    graphics::Dx9Graphics& Renderer() { return *m_renderer; }
    const testsupport::TempDir& Folder() const { return m_folder; }
    // Writes a file under the working folder (folders made); returns the relative name.
    std::string WriteFile(const std::string& name, const std::string& bytes);
    std::string WritePicture(const std::string& name, const img::Picture& picture,
                             img::FileFormat format = img::FileFormat::PNG);

    // Draws an image over the pixels [x, x + width) x [y, y + height) with texture
    // coordinates from (0, 0) to (u, v), point sampled, in a scene of its own.
    void DrawImage(graphics::Image* image, float x, float y, float width, float height, float u = 1.0f, float v = 1.0f);
    // The back buffer as ARGB words, top row first.
    std::vector<uint32_t> ReadBack();
    uint32_t PixelAt(const std::vector<uint32_t>& pixels, uint32_t x, uint32_t y) const;

private:
    graphics::Dx9Graphics* m_renderer = nullptr;
    graphics::Graphics::Factory m_previousFactory = nullptr;
    testsupport::TempDir m_folder;
    std::string m_previousFolder;
};

}  // namespace imagestest
