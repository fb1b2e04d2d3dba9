// The mini timer drawn for real on the offscreen device (64 x 64 logical screen): the face
// pie of the first look and the half-white third of the second, read back, with the hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget.h"
#include "tests/support/gl/images_test_support.h"
#include "wvh/ui/hud/wvh_mini_timer.h"

namespace {

constexpr float kSize = static_cast<float>(dx9test::kSize);
constexpr uint32_t kClear = 0x00000000u;

// A hand over the whole 32 x 32 dial, pointing up: a green needle four pixels wide from the
// centre to the top edge, the rest clear.
img::Picture Hand() {
    img::Picture picture = imagestest::Solid(32, 32, kClear);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 14; x < 18; ++x) picture.SetArgb(x, y, dx9test::kGreen);
    }
    return picture;
}

class MiniTimerGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        // 32 x 32 blue dials, a red face, hands as above.
        WritePicture("timer/dial.png", imagestest::Solid(32, 32, dx9test::kBlue));
        WritePicture("timer/face.png", imagestest::Solid(32, 32, dx9test::kRed));
        WritePicture("timer/hand.png", Hand());
        WriteFile("sprites.lua",
                  "Sprites = {\n"
                  "  { Name = 'minitimer_empty', ImageFile = 'timer/dial.png', SpriteC = 1 },\n"
                  "  { Name = 'minitimer_full', ImageFile = 'timer/face.png', SpriteC = 1 },\n"
                  "  { Name = 'minitimer_hand', ImageFile = 'timer/hand.png', SpriteC = 1 },\n"
                  "  { Name = 'timer2_empty', ImageFile = 'timer/dial.png', SpriteC = 1 },\n"
                  "  { Name = 'timer2_hand', ImageFile = 'timer/hand.png', SpriteC = 1 },\n"
                  "}\n");
        ui::SpriteSet::GetInstance().Clear();
        ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);
        m_Panel = std::make_unique<ui::UIWidget>(nullptr, "hud");
        m_Counter.Start(4.0f);
    }
    void TearDown() override {
        m_Panel.reset();
        ui::SpriteSet::GetInstance().Clear();
        ImagesGlTest::TearDown();
    }

    // The timer of that look at progress p, its dial over pixels [16, 48) both ways.
    std::vector<uint32_t> DrawTimer(bool secondStyle, float p) {
        m_Counter.m_remaining = m_Counter.m_duration * (1.0f - p);
        wvh::WVHMiniTimer timer(m_Panel.get(), "timer", &m_Counter, {16.0f / kSize, 16.0f / kSize}, secondStyle, 0.0f);
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        timer.RenderTimer({0.0f, 0.0f}, 1.0f);
        Renderer().EndScene();
        return ReadBack();
    }

    // Each probe's pixel near its colour.
    struct Probe {
        const char* what;
        uint32_t x, y, colour;
    };
    void ExpectColours(const std::vector<uint32_t>& pixels, const std::vector<Probe>& probes) const {
        for (const Probe& probe : probes) {
            const uint32_t pixel = PixelAt(pixels, probe.x, probe.y);
            EXPECT_TRUE(dx9test::ColourNear(pixel, probe.colour, 8)) << probe.what << ": " << std::hex << pixel;
        }
    }

    std::unique_ptr<ui::UIWidget> m_Panel;
    math::Counter m_Counter;
};

TEST_F(MiniTimerGlTest, FirstLookFillsAQuarterOfTheFaceAndTurnsTheHandToThree) {
    const std::vector<uint32_t> pixels = DrawTimer(false, 0.25f);
    const std::vector<Probe> probes = {
        {"face, upper right", 40, 22, dx9test::kRed},  {"dial, upper left", 22, 22, dx9test::kBlue},
        {"dial, lower right", 40, 42, dx9test::kBlue}, {"dial, lower left", 22, 42, dx9test::kBlue},
        {"hand at three", 42, 32, dx9test::kGreen},    {"no hand at nine", 22, 32, dx9test::kBlue},
        {"no hand at twelve", 30, 20, dx9test::kBlue}, {"outside the dial", 8, 8, dx9test::kBlack},
    };
    ExpectColours(pixels, probes);
}

TEST_F(MiniTimerGlTest, SecondLookLightsTheThirdAtHalfAlpha) {
    // p = 0.5: the second third, from four to eight o'clock, white at alpha 0x80 over blue.
    const std::vector<uint32_t> pixels = DrawTimer(true, 0.5f);
    const uint32_t lit = PixelAt(pixels, 38, 44);
    EXPECT_TRUE(dx9test::ColourNear(lit, 0xFF8080FFu, 12)) << std::hex << lit;
    for (const auto& [x, y] : {std::pair<uint32_t, uint32_t>{40, 22}, {22, 22}}) {
        const uint32_t pixel = PixelAt(pixels, x, y);
        EXPECT_TRUE(dx9test::ColourNear(pixel, dx9test::kBlue, 8)) << x << "," << y << ": " << std::hex << pixel;
    }
    // The hand points down at half time.
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(pixels, 32, 42), dx9test::kGreen, 8));
}

// Pictures padded to power-of-two sides, their entries clipping the pad off: 40 x 40 paintings
// at the top left of 64 x 64 pictures whose pad is opaque white. The timer draws the clipped
// part alone, at its size: the dial over pixels [16, 56) both ways, no white anywhere.
class ClippedMiniTimerGlTest : public MiniTimerGlTest {
protected:
    static constexpr uint32_t kPainted = 40;

    void SetUp() override {
        MiniTimerGlTest::SetUp();
        img::Picture hand = imagestest::Solid(kPainted, kPainted, kClear);
        for (uint32_t y = 0; y < kPainted / 2; ++y) {
            for (uint32_t x = kPainted / 2 - 2; x < kPainted / 2 + 2; ++x) hand.SetArgb(x, y, dx9test::kGreen);
        }
        WritePicture("timer/padded_dial.png", Padded(imagestest::Solid(kPainted, kPainted, dx9test::kBlue)));
        WritePicture("timer/padded_face.png", Padded(imagestest::Solid(kPainted, kPainted, dx9test::kRed)));
        WritePicture("timer/padded_hand.png", Padded(hand));
        WriteFile("clipped.lua",
                  "Sprites = {\n"
                  "  { Name = 'minitimer_empty', ImageFile = 'timer/padded_dial.png', SpriteC = 1,"
                  "    ClipX = 24, ClipY = 24 },\n"
                  "  { Name = 'minitimer_full', ImageFile = 'timer/padded_face.png', SpriteC = 1,"
                  "    ClipX = 24, ClipY = 24 },\n"
                  "  { Name = 'minitimer_hand', ImageFile = 'timer/padded_hand.png', SpriteC = 1,"
                  "    ClipX = 24, ClipY = 24 },\n"
                  "}\n");
        ui::SpriteSet::GetInstance().Clear();
        ui::SpriteSet::GetInstance().AddSet("clipped.lua", true);
    }

    // The painting at the top left of a 64 x 64 opaque white picture.
    static img::Picture Padded(const img::Picture& painting) {
        img::Picture picture = imagestest::Solid(64, 64, dx9test::kWhite);
        for (uint32_t y = 0; y < painting.height; ++y) {
            for (uint32_t x = 0; x < painting.width; ++x) picture.SetArgb(x, y, painting.GetArgb(x, y));
        }
        return picture;
    }
};

TEST_F(ClippedMiniTimerGlTest, DrawsOnlyTheClippedPartAtItsSize) {
    EXPECT_FLOAT_EQ(wvh::WVHMiniTimer::GetTimerSize(false).x * kSize, static_cast<float>(kPainted));
    const std::vector<uint32_t> pixels = DrawTimer(false, 0.25f);
    // The dial's centre is at (36, 36).
    const std::vector<Probe> probes = {
        {"face, upper right", 46, 24, dx9test::kRed},  {"dial, upper left", 24, 24, dx9test::kBlue},
        {"dial, lower right", 48, 50, dx9test::kBlue}, {"dial, lower left", 24, 50, dx9test::kBlue},
        {"hand at three", 48, 36, dx9test::kGreen},    {"no hand at twelve", 34, 22, dx9test::kBlue},
        {"outside the dial", 60, 60, dx9test::kBlack},
    };
    ExpectColours(pixels, probes);
}

}  // namespace
