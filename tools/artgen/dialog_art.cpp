// The dialog windows' frame pieces, in ui_img/dialog/ with the sprite set naming them: two
// sets, "tipbubble" (the tips: a deep teal panel with a cream rim) and "dialog" (the speech
// bubbles: a dark plum panel with a white rim), each of twelve pieces named after the set:
// "_tl", "_t", "_tr", "_l", "_c", "_r", "_bl", "_b", "_br" cut from one rounded panel, and
// the tails "_bt" (below), "_tip_l" and "_tip_r" (on the sides) cut from panels that carry
// one. The texts are drawn white over the panel.
//
// Pixel layout of the cut (both sets; every piece a power of two on both sides, as the
// renderer's textures must be): the panel's body has a 16-pixel top band, 8-pixel side bands
// and a 24-pixel bottom band (room for a label) around a 16 x 16 middle, its corners rounded
// with a radius of 8 and a 3-pixel rim. Left, right and below the body lies a clear 8-pixel
// margin that the tails reach into, so the corner and side pieces are 16 pixels wide and the
// bottom pieces 32 high; "_bt" is 32 x 32, "_tip_l" and "_tip_r" 16 x 32, each drawn where
// the window's frame meets its target.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr int32_t kMargin = 8;
constexpr int32_t kTop = 16;
constexpr int32_t kSide = 8;
constexpr int32_t kBottom = 24;
constexpr int32_t kMiddle = 16;
constexpr float kRadius = 8.0f;
constexpr float kRim = 3.0f;
// Tails: half the base width, and how far into the body the base reaches.
constexpr float kTailHalf = 7.0f;
constexpr float kTailRoot = 5.0f;
// Panels with a tail are this much longer along the tail's side, so its corners stay clear.
constexpr int32_t kTailRoom = 96;
constexpr int32_t kTailPiece = 32;

enum class Tail { kNone, kBelow, kLeft, kRight };

struct Look {
    const char* name;
    Rgb fill;
    Rgb rim;
};

// Distance to the triangle (a, b, c): the largest of the distances to its edges' lines.
float TriangleDistance(float px, float py, const float (&x)[3], const float (&y)[3]) {
    float d = -1e9f;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const float ex = x[j] - x[i], ey = y[j] - y[i];
        const float length = std::hypot(ex, ey);
        // Outward normal of a clockwise (in y-down pixels) triangle.
        d = std::max(d, ((px - x[i]) * ey - (py - y[i]) * ex) / length);
    }
    return d;
}

// A panel of the given body size with its margins, and a tail on one side.
img::Picture Panel(const Look& look, int32_t middleWidth, int32_t middleHeight, Tail tail) {
    const int32_t bodyW = 2 * kSide + middleWidth;
    const int32_t bodyH = kTop + middleHeight + kBottom;
    const int32_t width = bodyW + 2 * kMargin;
    const int32_t height = bodyH + kMargin;
    const float cx = static_cast<float>(kMargin) + static_cast<float>(bodyW) * 0.5f;
    const float cy = static_cast<float>(bodyH) * 0.5f;
    float tx[3] = {0, 0, 0};
    float ty[3] = {0, 0, 0};
    const float midX = static_cast<float>(width) * 0.5f;
    const float midY = static_cast<float>(kTop + middleHeight / 2);
    switch (tail) {
        case Tail::kBelow:
            tx[0] = midX - kTailHalf, ty[0] = static_cast<float>(bodyH) - kTailRoot;
            tx[1] = midX + kTailHalf, ty[1] = ty[0];
            tx[2] = midX, ty[2] = static_cast<float>(height) - 0.5f;
            break;
        case Tail::kRight:
            tx[0] = static_cast<float>(kMargin + bodyW) - kTailRoot, ty[0] = midY + kTailHalf;
            tx[1] = tx[0], ty[1] = midY - kTailHalf;
            tx[2] = static_cast<float>(width) - 0.5f, ty[2] = midY;
            break;
        case Tail::kLeft:
            tx[0] = static_cast<float>(kMargin) + kTailRoot, ty[0] = midY - kTailHalf;
            tx[1] = tx[0], ty[1] = midY + kTailHalf;
            tx[2] = 0.5f, ty[2] = midY;
            break;
        case Tail::kNone:
            break;
    }
    img::Picture picture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), img::Format::A8R8G8B8);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float d = BoxDistance(px, py, cx, cy, static_cast<float>(bodyW) * 0.5f - kRadius,
                                  static_cast<float>(bodyH) * 0.5f - kRadius) -
                      kRadius;
            if (tail != Tail::kNone) d = std::min(d, TriangleDistance(px, py, tx, ty));
            const float toRim = std::clamp(d + kRim + 0.5f, 0.0f, 1.0f);
            picture.SetArgb(static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                            Argb(Coverage(d), Mix(look.fill, look.rim, toRim)));
        }
    }
    return picture;
}

img::Picture Cut(const img::Picture& from, int32_t left, int32_t top, int32_t width, int32_t height) {
    img::Picture piece(static_cast<uint32_t>(width), static_cast<uint32_t>(height), img::Format::A8R8G8B8);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            piece.SetArgb(static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                          from.GetArgb(static_cast<uint32_t>(left + x), static_cast<uint32_t>(top + y)));
    return piece;
}

bool WriteSet(const std::filesystem::path& folder, const Look& look, std::string& sprites) {
    const std::string set = look.name;
    bool written = true;
    const auto put = [&](const std::string& suffix, const img::Picture& picture) {
        const std::string file = set + suffix + ".png";
        written = Write(folder / file, picture) && written;
        sprites += "\t{ Name = \"" + set + suffix + "\", ImageFile = \"ui_img/dialog/" + file + "\", SpriteC = 1 },\n";
    };
    const int32_t left = kMargin + kSide;
    const int32_t bottomTop = kTop + kMiddle;
    const int32_t bottomH = kBottom + kMargin;
    const img::Picture frame = Panel(look, kMiddle, kMiddle, Tail::kNone);
    const int32_t right = left + kMiddle;
    put("_tl", Cut(frame, 0, 0, left, kTop));
    put("_t", Cut(frame, left, 0, kMiddle, kTop));
    put("_tr", Cut(frame, right, 0, left, kTop));
    put("_l", Cut(frame, 0, kTop, left, kMiddle));
    put("_c", Cut(frame, left, kTop, kMiddle, kMiddle));
    put("_r", Cut(frame, right, kTop, left, kMiddle));
    put("_bl", Cut(frame, 0, bottomTop, left, bottomH));
    put("_b", Cut(frame, left, bottomTop, kMiddle, bottomH));
    put("_br", Cut(frame, right, bottomTop, left, bottomH));

    const img::Picture below = Panel(look, kTailRoom, kMiddle, Tail::kBelow);
    put("_bt", Cut(below, static_cast<int32_t>(below.width) / 2 - kTailPiece / 2, bottomTop, kTailPiece, bottomH));
    const img::Picture side = Panel(look, kMiddle, kTailRoom, Tail::kRight);
    const int32_t tipTop = kTop + kTailRoom / 2 - kTailPiece / 2;
    put("_tip_r", Cut(side, right, tipTop, left, kTailPiece));
    const img::Picture other = Panel(look, kMiddle, kTailRoom, Tail::kLeft);
    put("_tip_l", Cut(other, 0, tipTop, left, kTailPiece));
    return written;
}

}  // namespace

bool WriteDialogArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "dialog";
    std::string sprites =
        "-- The dialog windows' frame pieces (written by tools/artgen): the tips' set \"tipbubble\"\n"
        "-- and the speech bubbles' set \"dialog\", twelve pieces each.\n"
        "Sprites =\n"
        "{\n";
    bool written = WriteSet(folder, {"tipbubble", {0.12f, 0.31f, 0.37f}, {0.95f, 0.90f, 0.76f}}, sprites);
    written = WriteSet(folder, {"dialog", {0.23f, 0.16f, 0.29f}, {1.0f, 1.0f, 1.0f}}, sprites) && written;
    sprites += "}\n";
    return WriteText(folder / "sprites.lua", sprites) && written;
}

}  // namespace artgen
