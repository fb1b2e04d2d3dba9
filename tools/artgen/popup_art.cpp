// The popups' pictures, under ui_img/popup/ (sides are powers of two):
// - box.png: 512 x 256, the dialog box: warm parchment with rounded corners, a brown frame
//   and a faint shade towards the bottom; stretched over the box of the yes/no and prompt
//   panels.
// - button.png, button_over.png, button_down.png: 128 x 64, a rounded golden button with a
//   dark rim in its plain, pointed-at (a deeper copper, so that the white label stays
//   readable on it) and pressed (darker, lit from below) looks.
// - close.png, close_over.png: 32 x 32, a round brown button with a cream cross, on a clear
//   ground; the pointed-at look is redder.
// - button_disabled.png, close_disabled.png: the plain button and close button greyed, for
//   a button that cannot be used at the moment.
// The dim panel behind the top popup uses the framework's plain black ui_img/fade_bg.png.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

// Signed distance (pixels) from the pixel centre to the edge of a rounded rectangle
// filling the picture: negative inside.
float RoundedDistance(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float radius) {
    const float px = static_cast<float>(x) + 0.5f - width / 2.0f;
    const float py = static_cast<float>(y) + 0.5f - height / 2.0f;
    const float qx = std::fabs(px) - (width / 2.0f - radius);
    const float qy = std::fabs(py) - (height / 2.0f - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

img::Picture Box() {
    constexpr uint32_t kWidth = 512;
    constexpr uint32_t kHeight = 256;
    constexpr float kFrame = 7.0f;
    const Rgb paper{0.98f, 0.93f, 0.80f};
    const Rgb shade{0.90f, 0.80f, 0.62f};
    const Rgb frame{0.45f, 0.27f, 0.13f};
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const float d = RoundedDistance(x, y, kWidth, kHeight, 28.0f);
            const float inFrame = Coverage(d + kFrame);  // 1 inside the frame's inner edge
            const Rgb inner = Mix(paper, shade, static_cast<float>(y) / kHeight);
            picture.SetArgb(x, y, Argb(Coverage(d), Mix(frame, inner, inFrame)));
        }
    }
    return picture;
}

img::Picture Button(const Rgb& top, const Rgb& bottom) {
    constexpr uint32_t kWidth = 128;
    constexpr uint32_t kHeight = 64;
    constexpr float kRim = 3.0f;
    const Rgb rim{0.36f, 0.22f, 0.08f};
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const float d = RoundedDistance(x, y, kWidth, kHeight, 18.0f);
            const Rgb face = Mix(top, bottom, static_cast<float>(y) / kHeight);
            picture.SetArgb(x, y, Argb(Coverage(d), Mix(rim, face, Coverage(d + kRim))));
        }
    }
    return picture;
}

img::Picture Close(const Rgb& ground) {
    constexpr uint32_t kSide = 32;
    const Rgb cross{0.98f, 0.93f, 0.80f};
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            const float px = static_cast<float>(x) + 0.5f - kSide / 2.0f;
            const float py = static_cast<float>(y) + 0.5f - kSide / 2.0f;
            const float circle = std::hypot(px, py) - (kSide / 2.0f - 1.0f);
            // Distance to the nearer diagonal, limited to the cross's arms.
            const float diagonal = std::min(std::fabs(px - py), std::fabs(px + py)) / std::sqrt(2.0f);
            const float arms = std::max(diagonal - 2.0f, std::max(std::fabs(px), std::fabs(py)) - 8.0f);
            picture.SetArgb(x, y, Argb(Coverage(circle), Mix(ground, cross, Coverage(arms))));
        }
    }
    return picture;
}

}  // namespace

bool WritePopupArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "popup";
    const Rgb gold{0.98f, 0.80f, 0.35f};
    const Rgb amber{0.85f, 0.58f, 0.18f};
    bool written = Write(folder / "box.png", Box());
    written = Write(folder / "button.png", Button(gold, amber)) && written;
    written = Write(folder / "button_disabled.png", Greyed(Button(gold, amber))) && written;
    // White text needs a face at least three times darker than white (contrast 3:1).
    const Rgb copper{0.80f, 0.47f, 0.12f};
    const Rgb deepCopper{0.62f, 0.33f, 0.06f};
    written = Write(folder / "button_over.png", Button(copper, deepCopper)) && written;
    written = Write(folder / "button_down.png", Button(Mix(amber, {0, 0, 0}, 0.2f), Mix(gold, {0, 0, 0}, 0.1f))) &&
              written;
    written = Write(folder / "close.png", Close({0.55f, 0.30f, 0.15f})) && written;
    written = Write(folder / "close_disabled.png", Greyed(Close({0.55f, 0.30f, 0.15f}))) && written;
    written = Write(folder / "close_over.png", Close({0.78f, 0.25f, 0.15f})) && written;
    return written;
}

}  // namespace artgen
