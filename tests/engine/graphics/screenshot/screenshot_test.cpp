// Screenshots of the finished frame: PNG and JPG files decoded back and compared with the
// back buffer (letterbox bars included), the half-size form into memory, replaced
// requests, failures, and the names the files get.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/screenshot/screenshot_request.h"
#include "platform/image/image_codec.h"
#include "tests/support/gl/dx9_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace dx9test {
namespace {

// Takes screenshots through the renderer and checks the files or bytes they give. A request waits
// until EndScene, which reads the finished frame, writes a file or fills a buffer, runs the
// callback on success and leaves nothing pending; a newer request replaces a waiting one.
// DrawFrame draws the same known scene each time, so the tests can check pixels by position or
// against the back buffer read after the frame. The first test stands apart and covers only how
// the base name of a file is made.
TEST(ScreenshotBaseName, DropsTheExtensionAndLowerCasesTheFileName) {
    // Only a dot after the last slash or backslash starts an extension, so the dot of .local does
    // not count, and a.b.JPG loses just its last part. Lower-casing touches the file name alone,
    // and only when an extension was dropped: Player keeps its capital.
    const struct {
        const char* name;
        const char* base;
    } cases[] = {
        {"shots/Frame.PNG", "shots/frame"},
        {"capture", "capture"},
        {"Capture", "Capture"},  // no extension: the name as it is
        {"a.b.JPG", "a.b"},
        {"/home/Player/.local/share/Game/Shot_01", "/home/Player/.local/share/Game/Shot_01"},
        {"/home/Player/.local/Shot.Png", "/home/Player/.local/shot"},
        {"dir.d\\Pic.bmp", "dir.d\\pic"},
    };
    for (const auto& c : cases) EXPECT_EQ(graphics::ScreenshotBaseName(c.name), c.base) << c.name;
}

img::Picture Decode(const std::string& path) {
    const std::string bytes = testsupport::TempDir::Read(path);
    img::DecodedImage decoded;
    // EXPECT and not ASSERT, since the function returns a value; on failure an empty picture can
    // come back, and the caller's size check then stops the test.
    EXPECT_EQ(img::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), decoded), img::Status::Ok)
        << path;
    return decoded.surfaces.empty() ? img::Picture() : decoded.surfaces[0];
}

class ScreenshotTest : public Dx9Test {
protected:
    // White, with a red square over x [16, 32), y [8, 24) and a green one over x [32, 48),
    // y [24, 40), and the black letterbox bars of an 8-pixel horizontal margin over x [0, 8)
    // and [56, 64).
    void DrawFrame(const std::string& name, uint32_t flags, graphics::ScreenshotRequest::Callback callback = nullptr,
                   uintptr_t user = 0) {
        // Set before drawing, because the offset shifts what is drawn: the quad from x = 8 to 24
        // lands on 16 to 32. It goes back to 0 at the end so that later scenes are not shifted.
        Gfx().SetLetterboxOffset(8, 0);
        ASSERT_TRUE(Gfx().BeginScene());
        Gfx().Clear(kWhite, 1.0f, 0, true, false, false);
        DrawQuad(8, 8, 24, 24, kRed);
        DrawQuad(24, 24, 40, 40, kGreen);
        Gfx().RequestScreenshot(name, flags, callback, user);
        Gfx().EndScene();
        Gfx().SetLetterboxOffset(0, 0);
    }

    testsupport::TempDir m_dir;
};

TEST_F(ScreenshotTest, APngFileHoldsTheFinishedFrameWithItsLetterbox) {
    testsupport::LogCapture log;
    DrawFrame(m_dir.File("shot"), 0);
    EXPECT_EQ(Gfx().GetPendingScreenshot(), nullptr);
    EXPECT_TRUE(log.Contains("Saving screenshot at " + m_dir.File("shot.png")));
    const img::Picture picture = Decode(m_dir.File("shot.png"));
    ASSERT_EQ(picture.width, kSize);
    ASSERT_EQ(picture.height, kSize);
    const std::vector<uint32_t> back = ReadBack();
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            ASSERT_EQ(picture.GetArgb(x, y), back[y * kSize + x]) << x << ", " << y;
        }
    }
    EXPECT_EQ(picture.GetArgb(2, 30), kBlack);   // left bar
    EXPECT_EQ(picture.GetArgb(60, 30), kBlack);  // right bar
    EXPECT_EQ(picture.GetArgb(20, 20), kRed);
    EXPECT_EQ(picture.GetArgb(40, 30), kGreen);
    EXPECT_EQ(picture.GetArgb(40, 10), kWhite);
}

TEST_F(ScreenshotTest, AJpgRequestReplacesTheExtensionAndLowerCasesTheName) {
    // The folder must exist beforehand, as taking a screenshot does not create one.
    std::filesystem::create_directories(m_dir.File("shots"));
    int calls = 0;
    DrawFrame(m_dir.File("shots/Frame.PNG"), graphics::kScreenshotJpg,
              [](const graphics::ScreenshotRequest& request) {
                  ++*reinterpret_cast<int*>(request.userData);
                  EXPECT_EQ(request.width, 64);
                  // This field has two meanings: for a file it is the pixel format, for a request
                  // to memory the bytes per pixel, as the next test shows.
                  EXPECT_EQ(request.formatOrBytesPerPixel, 22);  // X8R8G8B8
                  EXPECT_TRUE(request.data.empty());
              },
              reinterpret_cast<uintptr_t>(&calls));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(std::filesystem::exists(m_dir.File("shots/frame.jpg")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("shots/frame.png")));
    const img::Picture picture = Decode(m_dir.File("shots/frame.jpg"));
    ASSERT_EQ(picture.width, kSize);
    // JPG is lossy, so the colours are compared with a tolerance, at points away from the edges of
    // the squares.
    EXPECT_TRUE(ColourNear(picture.GetArgb(20, 20), kRed, 12));
    EXPECT_TRUE(ColourNear(picture.GetArgb(48, 10), kWhite, 12));
}

TEST_F(ScreenshotTest, TheHalfSizeFormInMemoryHandsTheCallbackABoxFilteredCopy) {
    struct Seen {
        int calls = 0;
        int32_t width = 0, height = 0, bytesPerPixel = 0;
        std::vector<uint8_t> data;
    } seen;
    DrawFrame(m_dir.File("capture"), graphics::kScreenshotToMemory | graphics::kScreenshotHalfSize,
              [](const graphics::ScreenshotRequest& request) {
                  Seen& s = *reinterpret_cast<Seen*>(request.userData);
                  ++s.calls;
                  s.width = request.width;
                  s.height = request.height;
                  s.bytesPerPixel = request.formatOrBytesPerPixel;
                  s.data = request.data;
              },
              reinterpret_cast<uintptr_t>(&seen));
    ASSERT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.width, 32);
    EXPECT_EQ(seen.height, 32);
    EXPECT_EQ(seen.bytesPerPixel, 4);
    ASSERT_EQ(seen.data.size(), 32u * 32 * 4);
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.Path()));

    // Each pixel is the average of the 2 x 2 pixels under it (bytes B, G, R, unused 255).
    const std::vector<uint32_t> back = ReadBack();
    for (uint32_t y = 0; y < 32; y += 3) {
        for (uint32_t x = 0; x < 32; x += 3) {
            const uint8_t* pixel = seen.data.data() + (y * 32 + x) * 4;
            for (int channel = 0; channel < 3; ++channel) {
                uint32_t sum = 0;
                for (uint32_t dy = 0; dy < 2; ++dy) {
                    for (uint32_t dx = 0; dx < 2; ++dx) sum += back[(2 * y + dy) * kSize + 2 * x + dx] >> (8 * channel) & 0xFF;
                }
                // The average of four values can have a fraction, and the tolerance of 1 allows
                // for rounding either way: 255 + 255 + 255 + 0 gives 191.25, which may be stored
                // as 191 or 192.
                EXPECT_NEAR(pixel[channel], sum / 4.0, 1.0) << x << ", " << y << " channel " << channel;
            }
            EXPECT_EQ(pixel[3], 255);
        }
    }
    // Half-size pixel (10, 10) covers x and y 20 to 21, which lie wholly inside the red square, so
    // its average is exact.
    const uint8_t* red = seen.data.data() + (10 * 32 + 10) * 4;  // back-buffer pixel (20, 20)
    EXPECT_EQ(red[2], 255);
    EXPECT_EQ(red[1], 0);
}

TEST_F(ScreenshotTest, OnlyTheLastRequestOfAFrameIsTaken) {
    // No scene is open yet, so the request is only stored; the one in DrawFrame replaces it before
    // EndScene takes it.
    Gfx().RequestScreenshot(m_dir.File("first"), 0, nullptr, 0);
    DrawFrame(m_dir.File("second"), 0);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("first.png")));
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("second.png")));
    // Nothing is pending any more: the next frame writes nothing.
    DrawFrame(m_dir.File("third"), 0);
    ASSERT_TRUE(Gfx().BeginScene());
    Gfx().EndScene();
    // The two files are second.png and third.png: the empty frame added none, since the request
    // for third was used up by its own frame.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), std::filesystem::directory_iterator()), 2);
}

TEST_F(ScreenshotTest, AFileThatCannotBeWrittenDropsTheRequestWithoutTheCallback) {
    int calls = 0;
    testsupport::LogCapture log;
    DrawFrame(m_dir.File("no/such/folder/shot"), 0,
              [](const graphics::ScreenshotRequest& request) { ++*reinterpret_cast<int*>(request.userData); },
              reinterpret_cast<uintptr_t>(&calls));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains("Unable to take screenshot : couldn't save " + m_dir.File("no/such/folder/shot.png")));
    // The failed request is gone, so the save is not tried again with the next frame.
    EXPECT_EQ(Gfx().GetPendingScreenshot(), nullptr);
}

}  // namespace
}  // namespace dx9test
