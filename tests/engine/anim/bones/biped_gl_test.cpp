// A waving biped (its source and bone pictures from the fixture folder, packed here)
// drawn on the offscreen device (64 x 64 logical screen) at half size, upright and mirrored,
// checked by the pixels where its bones stand, and picked through its pictures' hit masks.
#include <gtest/gtest.h>


#include "engine/anim/bones/biped_animation_set.h"
#include "engine/anim/bones/biped_instance.h"
#include "engine/core/files/file_system.h"
#include "engine/graphics/window/screen_values.h"
#include "tests/support/fixture_files.h"
#include "tests/support/gl/images_test_support.h"

namespace biped_gl_test {

constexpr float kPixel = 1.0f / static_cast<float>(dx9test::kSize);

class BipedGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        ASSERT_TRUE(testsupport::CopyFixtures("anim", Folder().Path(), {"anim"}));
        bones::BipedAnimationSet::Instance().Clear();
        bones::BipedAnimationSet::Instance().LoadOrBuild("anim/mega.pak");
        ASSERT_TRUE(util::FileExists("anim/mega.pak"));
    }
    void TearDown() override {
        figure.Clear();  // its pictures go before the device does
        bones::BipedAnimationSet::Instance().Clear();
        ImagesGlTest::TearDown();
    }

    // The figure at half size, feet at (32, 63).
    bool StartFigure() {
        if (!figure.SetAnimation("waver", false) || !figure.LoadSprites()) return false;
        figure.SetScale(0.5f);
        figure.SetPosition({32 * kPixel, 63 * kPixel});
        return true;
    }
    std::vector<uint32_t> DrawFigure() {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        figure.Render({0.0f, 0.0f});
        Renderer().EndScene();
        return ReadBack();
    }

    bones::BipedInstance figure;
};

bool IsBlack(uint32_t argb) { return (argb & 0x00FFFFFFu) == 0; }
uint32_t Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
uint32_t Green(uint32_t argb) { return (argb >> 8) & 0xFF; }
uint32_t Blue(uint32_t argb) { return argb & 0xFF; }

TEST_F(BipedGlTest, WavingFigureDrawsItsBonesWhereTheyStand) {
    ASSERT_TRUE(StartFigure());

    // Feet at (32, 63): legs up to y 47, the body from 49 up to 17, the head from 18 up to
    // 2, the right arm raised from the shoulder (38, 20) to about (48, 8).
    std::vector<uint32_t> pixels = DrawFigure();
    const uint32_t leg = PixelAt(pixels, 28, 56);
    const uint32_t body = PixelAt(pixels, 32, 33);
    const uint32_t head = PixelAt(pixels, 32, 10);
    const uint32_t arm = PixelAt(pixels, 43, 14);
    EXPECT_TRUE(Blue(leg) > Red(leg) && Blue(leg) > 100) << std::hex << leg;
    EXPECT_TRUE(Red(body) > 2 * Green(body) && Red(body) > 150) << std::hex << body;
    EXPECT_TRUE(Red(head) > 200 && Green(head) > 150) << std::hex << head;
    EXPECT_TRUE(Red(arm) > 150 && Green(arm) > 100) << std::hex << arm;
    for (const auto& [x, y] : {std::pair{21u, 14u}, std::pair{5u, 5u}, std::pair{60u, 40u}, std::pair{32u, 0u}})
        EXPECT_TRUE(IsBlack(PixelAt(pixels, x, y))) << x << ", " << y;

    // Mirrored: the waving arm is raised on the other side.
    figure.SetFlipped(true);
    pixels = DrawFigure();
    EXPECT_FALSE(IsBlack(PixelAt(pixels, 21, 14)));
    EXPECT_TRUE(IsBlack(PixelAt(pixels, 43, 14)));
    EXPECT_FALSE(IsBlack(PixelAt(pixels, 32, 33)));
}

// The head's quad runs from (24, 2) to (40, 18); its picture is a disc, so the quad's
// corners are transparent.
TEST_F(BipedGlTest, HitMasksPickOnlyWhereABoneIsOpaque) {
    ASSERT_TRUE(StartFigure());
    DrawFigure();  // measures the bone pictures

    const math::Vec2 centre(32 * kPixel, 10 * kPixel);
    const math::Vec2 corner(24.7f * kPixel, 2.7f * kPixel);
    bones::BipedInstance::BoneData* head = figure.FindBone("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(figure.PickBone(centre, 0.0f), head);
    EXPECT_EQ(figure.PickBone(corner, 0.0f), head);

    figure.SetHitMasks(true, false);
    EXPECT_EQ(figure.PickBone(centre, 0.0f), head);
    EXPECT_EQ(figure.PickBone(corner, 0.0f), nullptr);
    figure.SetHitMasks(false, false);
    EXPECT_EQ(figure.PickBone(corner, 0.0f), head);
}

}  // namespace biped_gl_test
