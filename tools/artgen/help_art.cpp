// The help screen's pictures, under ui_img/help/ (sides are powers of two); its window is the
// popups' parchment box and its close button the popups' round one:
// - arrow_left.png, arrow_right.png, arrow_left_over.png, arrow_right_over.png: 64 x 64, a
//   golden arrow head with a dark rim on a clear ground, pointing left or right; the
//   pointed-at look is a deeper copper.
// - page_counter.png, page_table.png, page_cashier.png, page_help.png: 256 x 128, the pictures
//   of the help pages: a pale panel with a soft frame and a simple brown figure in the middle
//   (the counter's long block with a cup, a round table on one leg, a coin, a question mark).
// - ui_help.png: 64 x 64, the marker the help overlay puts on each object that has a help
//   page: a golden disc with a dark rim and a white question mark, clear around it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

// Coverage of a pixel by a shape from its signed distance (pixels): a one-pixel soft edge.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Signed distance to a box given by its centre and half sides.
float BoxDistance(float px, float py, float cx, float cy, float hx, float hy) {
    const float qx = std::fabs(px - cx) - hx;
    const float qy = std::fabs(py - cy) - hy;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
}

float DiscDistance(float px, float py, float cx, float cy, float radius) {
    return std::hypot(px - cx, py - cy) - radius;
}

// An arrow head pointing right (mirrored for left): the triangle (12, 8), (54, 32), (12, 56).
img::Picture Arrow(bool left, const Rgb& face) {
    constexpr uint32_t kSide = 64;
    const Rgb rim{0.36f, 0.22f, 0.08f};
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            if (left) px = kSide - px;
            // The two slanted edges have the normal (24, +-42) / |.|; the back edge is x = 12.
            const float slant = (24.0f * (py - 32.0f) - 42.0f * (54.0f - px)) / std::hypot(24.0f, 42.0f);
            const float slant2 = (-24.0f * (py - 32.0f) - 42.0f * (54.0f - px)) / std::hypot(24.0f, 42.0f);
            const float d = std::max({slant, slant2, 12.0f - px});
            const Rgb shaded = Mix(face, rim, 0.25f * py / kSide);
            picture.SetArgb(x, y, Argb(Coverage(d), Mix(rim, shaded, Coverage(d + 3.0f))));
        }
    }
    return picture;
}

// The page picture: a pale panel and the figure given by its signed distance.
img::Picture Page(const std::function<float(float, float)>& figure) {
    constexpr uint32_t kWidth = 256;
    constexpr uint32_t kHeight = 128;
    const Rgb panel{0.99f, 0.96f, 0.88f};
    const Rgb frame{0.80f, 0.66f, 0.45f};
    const Rgb ink{0.45f, 0.27f, 0.13f};
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float edge = BoxDistance(px, py, kWidth / 2.0f, kHeight / 2.0f, kWidth / 2.0f - 2.0f,
                                           kHeight / 2.0f - 2.0f);
            const Rgb ground = Mix(frame, panel, Coverage(edge + 4.0f));
            picture.SetArgb(x, y, Argb(Coverage(edge), Mix(ground, ink, Coverage(figure(px, py)))));
        }
    }
    return picture;
}

float CounterFigure(float px, float py) {
    const float block = BoxDistance(px, py, 128.0f, 84.0f, 80.0f, 20.0f);
    const float cup = BoxDistance(px, py, 150.0f, 52.0f, 10.0f, 12.0f);
    return std::min(block, cup);
}

float TableFigure(float px, float py) {
    const float top = BoxDistance(px, py, 128.0f, 48.0f, 60.0f, 6.0f);
    const float leg = BoxDistance(px, py, 128.0f, 76.0f, 5.0f, 24.0f);
    const float foot = BoxDistance(px, py, 128.0f, 102.0f, 26.0f, 4.0f);
    return std::min({top, leg, foot});
}

float CashierFigure(float px, float py) {
    // A ring with a bar through it: a coin seen from the front.
    const float ring = std::fabs(DiscDistance(px, py, 128.0f, 64.0f, 36.0f)) - 6.0f;
    const float bar = BoxDistance(px, py, 128.0f, 64.0f, 5.0f, 22.0f);
    return std::min(ring, bar);
}

float HelpFigure(float px, float py) {
    // The hook of a question mark: the upper right half of a ring, its stem and its dot.
    const float ring = std::fabs(DiscDistance(px, py, 128.0f, 46.0f, 20.0f)) - 6.0f;
    const float hook = (py > 52.0f && px < 128.0f) ? 1e3f : ring;
    const float stem = BoxDistance(px, py, 128.0f, 76.0f, 6.0f, 10.0f);
    const float dot = DiscDistance(px, py, 128.0f, 102.0f, 7.0f);
    return std::min({hook, stem, dot});
}

// The help marker: the page's question mark, halved, white on a golden disc.
img::Picture Marker() {
    constexpr uint32_t kSide = 64;
    const Rgb gold{0.98f, 0.78f, 0.30f};
    const Rgb rim{0.45f, 0.27f, 0.10f};
    const Rgb white{1.0f, 1.0f, 1.0f};
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float disc = DiscDistance(px, py, 32.0f, 32.0f, 29.0f);
            // The page's figure is drawn around (128, 74) at twice this size.
            const float mark = HelpFigure(128.0f + (px - 32.0f) * 2.0f, 74.0f + (py - 32.0f) * 2.0f) / 2.0f;
            const Rgb face = Mix(gold, rim, 0.3f * py / kSide);
            Rgb colour = Mix(rim, face, Coverage(disc + 3.0f));
            colour = Mix(colour, white, Coverage(mark));
            picture.SetArgb(x, y, Argb(Coverage(disc), colour));
        }
    }
    return picture;
}

}  // namespace

bool WriteHelpArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "help";
    const Rgb gold{0.98f, 0.80f, 0.36f};
    const Rgb copper{0.80f, 0.45f, 0.20f};
    bool written = Write(folder / "arrow_left.png", Arrow(true, gold));
    written = Write(folder / "arrow_right.png", Arrow(false, gold)) && written;
    written = Write(folder / "arrow_left_over.png", Arrow(true, copper)) && written;
    written = Write(folder / "arrow_right_over.png", Arrow(false, copper)) && written;
    written = Write(folder / "page_counter.png", Page(CounterFigure)) && written;
    written = Write(folder / "page_table.png", Page(TableFigure)) && written;
    written = Write(folder / "page_cashier.png", Page(CashierFigure)) && written;
    written = Write(folder / "page_help.png", Page(HelpFigure)) && written;
    written = Write(folder / "ui_help.png", Marker()) && written;
    return written;
}

}  // namespace artgen
