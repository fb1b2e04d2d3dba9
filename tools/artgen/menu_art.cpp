// The main-menu panel's pictures, all under ui/main_menu/ (sides are powers of two; the
// panel stretches them over its widgets):
// - background.png: 512 x 256, drawn over the whole 1366 x 768 panel in front of the
//   menu's background scene: clear but for two rounded, see-through plates that keep the
//   menu readable, one behind the title and one behind the column of buttons and sound
//   controls; a blue ground darkening downwards with faint diagonal stripes.
// - button_off.png, button_over.png, button_press.png: 256 x 64, a rounded plate with a
//   dark rim on a clear ground: warm brown at rest, lighter under the pointer, darker while
//   pressed. Each plate is shaded a little lighter at the top.
// - checkbox_off.png, checkbox_on.png: 32 x 32, a cream box with a brown rim; the checked
//   one holds a green square in its middle.
// - slider_track.png: 256 x 16, a dark rounded groove with a light rim.
// - slider_knob.png: 32 x 32, a golden disc with a dark outline on a clear ground.
// - moregames_tile_off.png, moregames_tile_over.png: 256 x 128, the frame of the more-games
//   tile (its trailer plays inside): the buttons' rim and warm brown, lighter under the
//   pointer.
//
// Shapes are edge-smoothed from 4 x 4 samples per pixel in integer arithmetic, so the files
// are the same on every machine.

#include <algorithm>
#include <cstdint>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

// Sample coordinates are eighths of a pixel; the 16 samples of pixel (x, y) sit at
// x * 8 + 1, 3, 5, 7 and likewise down.
constexpr int32_t kSub = 8;
constexpr int32_t kSamples = 16;

struct RoundedRect {
    int32_t left, top, right, bottom;  // pixels, right and bottom exclusive
    int32_t radius;                    // pixels

    bool Contains(int32_t sx, int32_t sy) const {
        const int32_t l = left * kSub, t = top * kSub, r = right * kSub, b = bottom * kSub, rad = radius * kSub;
        if (sx < l || sx >= r || sy < t || sy >= b) return false;
        // The nearest point of the rectangle shrunk by the radius.
        const int32_t cx = sx < l + rad ? l + rad : (sx > r - rad ? r - rad : sx);
        const int32_t cy = sy < t + rad ? t + rad : (sy > b - rad ? b - rad : sy);
        const int64_t dx = sx - cx, dy = sy - cy;
        return dx * dx + dy * dy <= int64_t(rad) * rad;
    }
    RoundedRect Inset(int32_t by) const {
        return {left + by, top + by, right - by, bottom - by, radius > by ? radius - by : 0};
    }
};

struct Disc {
    int32_t centreX, centreY;  // eighths of a pixel
    int32_t radius;            // eighths of a pixel

    bool Contains(int32_t sx, int32_t sy) const {
        const int64_t dx = sx - centreX, dy = sy - centreY;
        return dx * dx + dy * dy <= int64_t(radius) * radius;
    }
};

// How many of the pixel's 16 samples the shape holds.
template <typename Shape>
int32_t Coverage(const Shape& shape, uint32_t x, uint32_t y) {
    int32_t count = 0;
    for (int32_t j = 0; j < 4; ++j) {
        for (int32_t i = 0; i < 4; ++i) {
            if (shape.Contains(static_cast<int32_t>(x) * kSub + 1 + 2 * i, static_cast<int32_t>(y) * kSub + 1 + 2 * j))
                ++count;
        }
    }
    return count;
}

uint32_t Channel(uint32_t argb, int shift) { return argb >> shift & 0xFF; }

// `over` weighted by weight / 16 against `under`, channel by channel (alpha too).
uint32_t Mix(uint32_t under, uint32_t over, int32_t weight) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t value =
            (Channel(under, shift) * static_cast<uint32_t>(kSamples - weight) + Channel(over, shift) * static_cast<uint32_t>(weight) +
             kSamples / 2) /
            kSamples;
        out |= value << shift;
    }
    return out;
}

// Each colour channel moved by `delta`, kept within 0 to 255; alpha unchanged.
uint32_t Shade(uint32_t argb, int32_t delta) {
    uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        int32_t value = static_cast<int32_t>(Channel(argb, shift)) + delta;
        value = value < 0 ? 0 : (value > 255 ? 255 : value);
        out |= static_cast<uint32_t>(value) << shift;
    }
    return out;
}

uint32_t WithAlpha(uint32_t argb, int32_t coverage) {
    const uint32_t alpha = (Channel(argb, 24) * static_cast<uint32_t>(coverage) + kSamples / 2) / kSamples;
    return (argb & 0x00FFFFFFu) | alpha << 24;
}

// A rounded plate: `rim` pixels of the rim colour around the fill, clear outside. The fill
// is `shading` steps lighter at the top row than at the bottom.
img::Picture Plate(uint32_t width, uint32_t height, int32_t radius, int32_t rim, uint32_t rimColour,
                   uint32_t fillColour, int32_t shading) {
    const RoundedRect outer{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height), radius};
    const RoundedRect inner = outer.Inset(rim);
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y) {
        const int32_t lift = shading * static_cast<int32_t>(height - 1 - y) / static_cast<int32_t>(height - 1);
        const uint32_t fill = Shade(fillColour, lift);
        for (uint32_t x = 0; x < width; ++x) {
            const int32_t covered = Coverage(outer, x, y);
            if (covered == 0) continue;
            picture.SetArgb(x, y, WithAlpha(Mix(rimColour, fill, Coverage(inner, x, y)), covered));
        }
    }
    return picture;
}

img::Picture Background() {
    constexpr uint32_t kWidth = 512;
    constexpr uint32_t kHeight = 256;
    constexpr uint32_t kTop = 0xB834476A;
    constexpr uint32_t kBottom = 0xB818213A;
    // In picture pixels (the design's 1366 x 768 at 512 / 1366 across, a third down): the
    // title's band (design 163 to 1203 by 66 to 204) and the column (493 to 873 by 252 to 712).
    const RoundedRect title{61, 22, 451, 68, 6};
    const RoundedRect column{185, 84, 327, 237, 6};
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kHeight; ++y) {
        const int32_t weight = static_cast<int32_t>(y * kSamples / kHeight);
        const uint32_t ground = Mix(kTop, kBottom, weight);
        for (uint32_t x = 0; x < kWidth; ++x) {
            const int32_t covered = std::max(Coverage(title, x, y), Coverage(column, x, y));
            if (covered == 0) continue;  // clear: the scene shows
            const bool stripe = (x + y) % 32 < 6;
            picture.SetArgb(x, y, WithAlpha(stripe ? Shade(ground, 5) : ground, covered));
        }
    }
    return picture;
}

// The three button states: at rest, under the pointer, pressed.
constexpr uint32_t kButtonRim = 0xFF4A2C14;
constexpr uint32_t kButtonOff = 0xFFB07A3E;
constexpr uint32_t kButtonOver = 0xFFD9A15A;
constexpr uint32_t kButtonPress = 0xFF7E5128;

img::Picture Button(uint32_t fill) { return Plate(256, 64, 16, 4, kButtonRim, fill, 24); }

img::Picture MoreGamesTile(uint32_t fill) { return Plate(256, 128, 14, 5, kButtonRim, fill, 16); }

img::Picture CheckBox(bool checked) {
    img::Picture picture = Plate(32, 32, 5, 3, 0xFF5A3A1E, 0xFFF2E6C8, 0);
    if (!checked) return picture;
    const RoundedRect mark{8, 8, 24, 24, 3};
    for (uint32_t y = 8; y < 24; ++y) {
        for (uint32_t x = 8; x < 24; ++x) picture.SetArgb(x, y, Mix(picture.GetArgb(x, y), 0xFF3F9A3A, Coverage(mark, x, y)));
    }
    return picture;
}

img::Picture SliderTrack() { return Plate(256, 16, 8, 2, 0xFFC9B48A, 0xFF2A2233, -10); }

img::Picture SliderKnob() {
    constexpr uint32_t kSide = 32;
    const Disc outline{16 * kSub, 16 * kSub, 15 * kSub};
    const Disc face{16 * kSub, 16 * kSub, 12 * kSub};
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSide; ++y) {
        const uint32_t gold = Shade(0xFFE2B23C, 20 - static_cast<int32_t>(y) * 40 / 31);
        for (uint32_t x = 0; x < kSide; ++x) {
            const int32_t covered = Coverage(outline, x, y);
            if (covered == 0) continue;
            picture.SetArgb(x, y, WithAlpha(Mix(0xFF3A2410, gold, Coverage(face, x, y)), covered));
        }
    }
    return picture;
}

}  // namespace

bool WriteMenuArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui" / "main_menu";
    bool written = Write(folder / "background.png", Background());
    written = Write(folder / "button_off.png", Button(kButtonOff)) && written;
    written = Write(folder / "button_over.png", Button(kButtonOver)) && written;
    written = Write(folder / "button_press.png", Button(kButtonPress)) && written;
    written = Write(folder / "checkbox_off.png", CheckBox(false)) && written;
    written = Write(folder / "checkbox_on.png", CheckBox(true)) && written;
    written = Write(folder / "slider_track.png", SliderTrack()) && written;
    written = Write(folder / "slider_knob.png", SliderKnob()) && written;
    written = Write(folder / "moregames_tile_off.png", MoreGamesTile(kButtonOff)) && written;
    written = Write(folder / "moregames_tile_over.png", MoreGamesTile(kButtonOver)) && written;
    return written;
}

}  // namespace artgen
