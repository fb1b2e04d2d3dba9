// The pictures of the developer panels built in code, and the text caret:
// - framework/panel_bg.png: 64 x 64, a dark slate plate with a light one-pixel border, the
//   background of a code panel (stretched to the panel).
// - framework/entry.png: 64 x 16, a pale field with a darker edge: text entries and slider
//   tracks.
// - framework/button_off.png, button_over.png, button_click.png: 64 x 16, a grey button
//   shaded from top to bottom, lighter under the pointer, darker and turned over when
//   pressed.
// - framework/checked.png, unchecked.png: 16 x 16, a box with and without a green tick.
// - framework/light.png: 16 x 16, a round yellow light fading to its edge: the slider knob.
// - framework/blue.png: 8 x 8 opaque blue, the caret's stand-in.
// - ui_img/cursor.png: 4 x 32, the text caret: an opaque near-black bar.

#include <cmath>
#include <cstdint>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

using Shade = uint32_t (*)(uint32_t x, uint32_t y, uint32_t width, uint32_t height);

img::Picture Paint(uint32_t width, uint32_t height, Shade shade) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) picture.SetArgb(x, y, shade(x, y, width, height));
    }
    return picture;
}

bool OnEdge(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    return x == 0 || y == 0 || x + 1 == width || y + 1 == height;
}

uint32_t Panel(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    return OnEdge(x, y, width, height) ? Argb(1.0f, {0.75f, 0.78f, 0.85f}) : Argb(0.92f, {0.16f, 0.18f, 0.24f});
}

uint32_t Entry(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    return OnEdge(x, y, width, height) ? Argb(1.0f, {0.35f, 0.37f, 0.42f}) : Argb(1.0f, {0.9f, 0.91f, 0.94f});
}

// A button lit from above; `light` raises every shade, `pressed` turns the shading over.
uint32_t Button(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float light, bool pressed) {
    if (OnEdge(x, y, width, height)) return Argb(1.0f, {0.2f, 0.2f, 0.22f});
    float t = static_cast<float>(y) / static_cast<float>(height - 1);
    if (pressed) t = 1.0f - t;
    const Rgb top{0.72f + light, 0.73f + light, 0.76f + light};
    const Rgb bottom{0.45f + light, 0.46f + light, 0.5f + light};
    return Argb(1.0f, Mix(top, bottom, t));
}

uint32_t ButtonOff(uint32_t x, uint32_t y, uint32_t w, uint32_t h) { return Button(x, y, w, h, 0.0f, false); }
uint32_t ButtonOver(uint32_t x, uint32_t y, uint32_t w, uint32_t h) { return Button(x, y, w, h, 0.15f, false); }
uint32_t ButtonClick(uint32_t x, uint32_t y, uint32_t w, uint32_t h) { return Button(x, y, w, h, -0.1f, true); }

uint32_t Unchecked(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const bool frame = x <= 1 || y <= 1 || x + 2 >= width || y + 2 >= height;
    return frame ? Argb(1.0f, {0.2f, 0.2f, 0.22f}) : Argb(1.0f, {0.95f, 0.95f, 0.95f});
}

// The tick: a short stroke down to (6, 12), then a long one up to (13, 3).
uint32_t Checked(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const bool shortStroke = fx >= 3.0f && fx <= 6.0f && std::fabs(fy - (fx + 6.0f)) <= 1.2f;
    const bool longStroke = fx >= 6.0f && fx <= 13.0f && std::fabs(fy - (12.0f - (fx - 6.0f) * 9.0f / 7.0f)) <= 1.2f;
    if (shortStroke || longStroke) return Argb(1.0f, {0.1f, 0.6f, 0.2f});
    return Unchecked(x, y, width, height);
}

uint32_t Light(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(width) / 2.0f;
    const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(height) / 2.0f;
    const float d = std::sqrt(dx * dx + dy * dy) / (static_cast<float>(width) / 2.0f);
    if (d >= 1.0f) return 0;
    return Argb(1.0f - d * d, Mix({1.0f, 1.0f, 0.8f}, {1.0f, 0.8f, 0.2f}, d));
}

uint32_t Blue(uint32_t, uint32_t, uint32_t, uint32_t) { return Argb(1.0f, {0.15f, 0.35f, 0.95f}); }
uint32_t Caret(uint32_t, uint32_t, uint32_t, uint32_t) { return Argb(1.0f, {0.08f, 0.08f, 0.1f}); }

}  // namespace

bool WriteDeveloperArt(const std::filesystem::path& data) {
    const std::filesystem::path framework = data / "framework";
    bool written = Write(framework / "panel_bg.png", Paint(64, 64, &Panel));
    written = Write(framework / "entry.png", Paint(64, 16, &Entry)) && written;
    written = Write(framework / "button_off.png", Paint(64, 16, &ButtonOff)) && written;
    written = Write(framework / "button_over.png", Paint(64, 16, &ButtonOver)) && written;
    written = Write(framework / "button_click.png", Paint(64, 16, &ButtonClick)) && written;
    written = Write(framework / "checked.png", Paint(16, 16, &Checked)) && written;
    written = Write(framework / "unchecked.png", Paint(16, 16, &Unchecked)) && written;
    written = Write(framework / "light.png", Paint(16, 16, &Light)) && written;
    written = Write(framework / "blue.png", Paint(8, 8, &Blue)) && written;
    written = Write(data / "ui_img" / "cursor.png", Paint(4, 32, &Caret)) && written;
    return written;
}

}  // namespace artgen
