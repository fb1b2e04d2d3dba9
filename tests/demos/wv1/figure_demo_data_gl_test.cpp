// The demo's own figure (its sources and part pictures from the data folder, packed here)
// drawn on the offscreen device (64 x 64 logical screen): an upright one mirrored, and a
// walking one turned a quarter to lie along the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/anim/bones/vanim_instance.h"
#include "tests/support/gl/images_test_support.h"

namespace {

constexpr float kPixel = 1.0f / static_cast<float>(dx9test::kSize);

// The demo's own figure (its sources and part pictures from the data folder, packed here):
// an upright one mirrored, and a walking one turned a quarter to lie along the screen.
class DemoFigureGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        const std::filesystem::path demo = std::filesystem::path(WV_DEMO_DATA_DIR) / "vanim";
        std::filesystem::create_directories(std::filesystem::path(Folder().Path()) / "vanim");
        for (const auto& entry : std::filesystem::directory_iterator(demo)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".va1" || extension == ".png") {
                std::filesystem::copy_file(entry.path(), std::filesystem::path(Folder().Path()) / "vanim" / entry.path().filename());
            }
        }
        bones::VAnimCache::Instance().Clear();
        ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true));
    }
    void TearDown() override {
        bones::VAnimCache::Instance().Clear();
        ImagesGlTest::TearDown();
    }
};

TEST_F(DemoFigureGlTest, UprightAndTurnedFiguresDrawWhereTheyStand) {
    // About 56 x 110 pixels as authored (feet at the origin); a quarter of that here.
    bones::VAnimInstance upright;
    ASSERT_TRUE(upright.SetAnimation("idle"));
    upright.SetScale({0.25f, 0.25f});
    upright.SetPosition({16 * kPixel, 60 * kPixel});
    bones::VAnimInstance turned;
    ASSERT_TRUE(turned.SetAnimation("walk"));
    turned.SetScale({0.25f, 0.25f});
    turned.SetXFacing(true);
    turned.SetRotation(-90.0f);  // head to the left
    turned.SetPosition({60 * kPixel, 12 * kPixel});
    upright.Update(0.5f);
    turned.Update(0.25f);

    ASSERT_TRUE(Renderer().BeginScene());
    Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
    upright.Render({0.0f, 0.0f}, 1.0f);
    turned.Render({0.0f, 0.0f}, 1.0f);
    Renderer().EndScene();
    EXPECT_EQ(upright.GetPendingImageCount(), 0);
    EXPECT_EQ(turned.GetPendingImageCount(), 0);

    // The upright figure (mirrored: the default facing) stands at x 16 with its feet at y 60
    // and its head near y 30; the turned one lies along y 12, feet at x 60, head near x 30.
    const std::vector<uint32_t> pixels = ReadBack();
    struct Probe {
        const char* what;
        uint32_t x, y;
        bool lit;
    };
    const Probe probes[] = {
        {"upright: its body", 16, 40, true},      {"upright: above its head", 16, 24, false},
        {"upright: left of it", 6, 40, false},    {"upright: right of it", 26, 40, false},
        {"turned: its body", 40, 12, true},       {"turned: its head end", 32, 12, true},
        {"turned: beyond its head", 20, 12, false}, {"turned: not standing up", 40, 30, false},
    };
    for (const Probe& p : probes) {
        const uint32_t pixel = PixelAt(pixels, p.x, p.y);
        EXPECT_EQ(pixel != dx9test::kBlack, p.lit) << p.what << ": " << std::hex << pixel;
    }
}

}  // namespace
