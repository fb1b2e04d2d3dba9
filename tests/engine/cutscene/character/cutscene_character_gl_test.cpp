// A layered character drawn on the offscreen device (64 x 64 logical screen): the layers land
// at their offsets, later layers in front, a hidden layer is not drawn and a flipped
// character mirrors its layers and their pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cutscene/character/char_data.h"
#include "engine/cutscene/character/cutscene_character.h"
#include "tests/engine/cutscene/video_vis_test_support.h"

namespace cutscene_character_gl_test {

constexpr uint32_t kBodyRed = 0xFFFF0000u;

uint32_t RedOf(uint32_t argb) { return (argb >> 16) & 0xFFu; }
uint32_t BlueOf(uint32_t argb) { return argb & 0xFFu; }

class CutsceneCharacterGlTest : public videovistest::VideoVisGlTest {
protected:
    void SetUp() override {
        VideoVisGlTest::SetUp();
        cutscene::CutsceneCharacterData::Reset();
        // The body is plain red; the hat's red grows one step per column from the left, so
        // its facing shows in the pixels, and its blue is 0x40.
        WritePicture("body.png", imagestest::Solid(32, 32, kBodyRed));
        WritePicture("hat.png", imagestest::Pattern(16, 8));
        WriteFile("character/cara.lua", R"(
System = { Width = 64, Height = 64 }
Character = { Animations = {"stand"} }
stand = { Layers = { { ElementID = "body", Frames = "body.png" },
                     { ElementID = "hat", Offset = {0, 4}, Frames = "hat.png" } } }
)");
        element.SetCharacter("cara");
        element.SetAnimation("stand");
        element.SetPos({0.25f, 0.25f});  // (16, 16) pixels
    }
    void TearDown() override {
        cutscene::CutsceneCharacterData::Reset();
        VideoVisGlTest::TearDown();
    }
    std::vector<uint32_t> DrawCharacter() {
        return Draw([this] { element.Render({0.0f, 0.0f}, 1.0f); });
    }
    // The hat has blue 0x40; the body none.
    bool IsHat(uint32_t argb) const { return BlueOf(argb) > 0x20; }

    cutscene::CutsceneCharacter element{nullptr};
};

TEST_F(CutsceneCharacterGlTest, LayersStackAtTheirOffsetsAndMirrorWhenFlipped) {
    const std::vector<uint32_t> plain = DrawCharacter();
    EXPECT_EQ(PixelAt(plain, 4, 4), dx9test::kBlack);
    EXPECT_EQ(PixelAt(plain, 40, 40), kBodyRed);
    // The hat covers (16..31, 20..27): its left column dark, its right column bright.
    EXPECT_TRUE(IsHat(PixelAt(plain, 16, 22)));
    EXPECT_TRUE(IsHat(PixelAt(plain, 31, 22)));
    EXPECT_LE(RedOf(PixelAt(plain, 16, 22)), 2u);
    EXPECT_GE(RedOf(PixelAt(plain, 31, 22)), 13u);
    EXPECT_EQ(PixelAt(plain, 40, 22), kBodyRed);
    EXPECT_EQ(PixelAt(plain, 20, 30), kBodyRed);

    // Flipped: the hat moves to the body's right half (32..47) and faces the other way.
    element.SetFlip(true);
    const std::vector<uint32_t> flipped = DrawCharacter();
    EXPECT_EQ(PixelAt(flipped, 20, 22), kBodyRed);
    EXPECT_TRUE(IsHat(PixelAt(flipped, 32, 22)));
    EXPECT_TRUE(IsHat(PixelAt(flipped, 47, 22)));
    EXPECT_GE(RedOf(PixelAt(flipped, 32, 22)), 13u);
    EXPECT_LE(RedOf(PixelAt(flipped, 47, 22)), 2u);

    // Hidden: only the body is left.
    element.SetFlip(false);
    element.SetLayerValue("hat", 0);
    const std::vector<uint32_t> hidden = DrawCharacter();
    EXPECT_EQ(PixelAt(hidden, 20, 22), kBodyRed);
    EXPECT_EQ(CountLit(hidden, 0, 0, 64, 64), 32 * 32);
}

}  // namespace cutscene_character_gl_test
