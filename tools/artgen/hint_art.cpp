// The hint arrow, in ui_img/hints/ with the sprite set naming it:
// - arrow_move_down.png: 128 x 32, four frames of 32 x 32 side by side, a yellow arrow with a
//   dark outline pointing down, 26 pixels tall, its tip near the frame's bottom centre. From
//   frame to frame it stands 1, 3, 5 and 3 pixels below the frame's top, so that playing the
//   frames at 8 per second makes it bounce. The first and last rows and columns of every frame
//   stay clear: pictures are sampled with wrapping, and ink on one edge would bleed into the
//   opposite one.

#include <cstdint>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr int32_t kFrame = 32;
constexpr int32_t kFrames = 4;
constexpr int32_t kArrowHeight = 26;
constexpr uint32_t kFill = 0xFFFFC828;
constexpr uint32_t kOutline = 0xFF5A3008;

// The arrow in frame coordinates with its top at row 0: a stem 8 pixels wide over a head
// whose half width shrinks from 13 pixels to 1 at the tip (row 25).
bool InArrow(int32_t x, int32_t y) {
    if (y < 0 || y >= kArrowHeight) return false;
    const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(kFrame) * 0.5f;
    if (y < 12) return dx >= -4.0f && dx < 4.0f;
    const float halfWidth = 13.0f * static_cast<float>(kArrowHeight - y) / static_cast<float>(kArrowHeight - 12);
    return dx >= -halfWidth && dx < halfWidth;
}

img::Picture ArrowStrip() {
    static const int32_t kDrop[kFrames] = {1, 3, 5, 3};
    img::Picture picture(kFrame * kFrames, kFrame, img::Format::A8R8G8B8);
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        for (int32_t y = 0; y < kFrame; ++y) {
            for (int32_t x = 0; x < kFrame; ++x) {
                const int32_t ay = y - kDrop[frame];
                uint32_t argb = 0;
                if (InArrow(x, ay)) {
                    const bool edge =
                        !InArrow(x - 1, ay) || !InArrow(x + 1, ay) || !InArrow(x, ay - 1) || !InArrow(x, ay + 1);
                    argb = edge ? kOutline : kFill;
                }
                picture.SetArgb(static_cast<uint32_t>(frame * kFrame + x), static_cast<uint32_t>(y), argb);
            }
        }
    }
    return picture;
}

}  // namespace

bool WriteHintArt(const std::filesystem::path& data) {
    const std::filesystem::path hints = data / "ui_img" / "hints";
    const bool written = Write(hints / "arrow_move_down.png", ArrowStrip());
    return WriteText(hints / "sprites.lua",
                     "-- The hint arrow shown over the props to click (written by tools/artgen): four frames\n"
                     "-- side by side, eight a second.\n"
                     "Sprites =\n"
                     "{\n"
                     "\t{ Name = \"arrow_move_down\", ImageFile = \"ui_img/hints/arrow_move_down.png\", SpriteC = 4,\n"
                     "\t  GridU = 4, GridV = 1, FrameTime = 8 },\n"
                     "}\n") &&
           written;
}

}  // namespace artgen
