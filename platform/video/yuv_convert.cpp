/*
 * Converts pixels between BGRX and Y'CbCr in integer arithmetic scaled by 256. Towards BGRX, each
 * channel is a sum of table entries looked up by byte value, then shifted down and clamped; the
 * tables are built once, on first use. The other direction computes luma for each pixel and then
 * chroma from averaged 2 x 2 blocks. The caller provides all buffers, and no bounds are checked.
 */
#include "platform/video/yuv_convert.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace video {

namespace yuv_detail {

// The matrix's terms for every byte value, scaled by 256.
struct Tables {
    std::array<int32_t, 256> luma{};
    std::array<int32_t, 256> redFromCr{};
    std::array<int32_t, 256> greenFromCb{};
    std::array<int32_t, 256> greenFromCr{};
    std::array<int32_t, 256> blueFromCb{};
    Tables() {
        for (int32_t i = 0; i < 256; ++i) {
            // The 128 rounds to nearest and sits only here because every channel adds exactly one
            // luma term. Luma 16 gives 128, which shifts down to 0; 235 gives 65390, which becomes
            // 255.
            luma[i] = 298 * (i - 16) + 128;
            redFromCr[i] = 409 * (i - 128);
            greenFromCb[i] = -100 * (i - 128);
            greenFromCr[i] = -208 * (i - 128);
            blueFromCb[i] = 516 * (i - 128);
        }
    }
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

// The clamp is needed because sums can leave the byte range: luma 0 with neutral chroma gives
// -4640, which shifts to -19 and ends as 0.
inline uint8_t ClampByte(int32_t scaled) { return static_cast<uint8_t>(std::clamp(scaled >> 8, 0, 255)); }

}  // namespace yuv_detail

void ConvertYcbcrToBgrx(const Plane& luma, const Plane& cb, const Plane& cr, int32_t xShift, int32_t yShift, int32_t x,
                        int32_t y, int32_t width, int32_t height, uint8_t* out, int32_t outStride) {
    const yuv_detail::Tables& t = yuv_detail::GetTables();
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* ySrc = luma.data + static_cast<std::ptrdiff_t>(y + row) * luma.stride + x;
        // Shifted after adding `y`, so chroma stays aligned when the picture starts on an odd row:
        // with `y` 3 and halved chroma, the first two rows read chroma rows 1 and 2.
        int32_t chromaRow = (y + row) >> yShift;
        const uint8_t* cbRow = cb.data + static_cast<std::ptrdiff_t>(chromaRow) * cb.stride;
        const uint8_t* crRow = cr.data + static_cast<std::ptrdiff_t>(chromaRow) * cr.stride;
        uint8_t* dst = out + static_cast<std::ptrdiff_t>(row) * outStride * 4;
        for (int32_t col = 0; col < width; ++col) {
            int32_t c = (x + col) >> xShift;
            int32_t l = t.luma[ySrc[col]];
            uint8_t u = cbRow[c];
            uint8_t v = crRow[c];
            dst[0] = yuv_detail::ClampByte(l + t.blueFromCb[u]);
            dst[1] = yuv_detail::ClampByte(l + t.greenFromCb[u] + t.greenFromCr[v]);
            dst[2] = yuv_detail::ClampByte(l + t.redFromCr[v]);
            dst[3] = 0xFF;
            dst += 4;
        }
    }
}

void ConvertBgrxToYcbcr420(const uint8_t* pixels, int32_t stride, int32_t width, int32_t height, uint8_t* luma,
                           int32_t lumaStride, uint8_t* cb, uint8_t* cr, int32_t chromaStride) {
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* src = pixels + static_cast<std::ptrdiff_t>(row) * stride * 4;
        uint8_t* dst = luma + static_cast<std::ptrdiff_t>(row) * lumaStride;
        for (int32_t col = 0; col < width; ++col) {
            int32_t b = src[4 * col];
            int32_t g = src[4 * col + 1];
            int32_t r = src[4 * col + 2];
            // No clamp is needed: black gives 16 and white gives (56100 + 128) >> 8 = 219, plus
            // 16, so 235.
            dst[col] = static_cast<uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
        }
    }
    // The halves round down, so an odd last row or column counts for luma only.
    for (int32_t row = 0; row < height / 2; ++row) {
        for (int32_t col = 0; col < width / 2; ++col) {
            int32_t r = 0;
            int32_t g = 0;
            int32_t b = 0;
            for (int32_t dy = 0; dy < 2; ++dy) {
                const uint8_t* src = pixels + (static_cast<std::ptrdiff_t>(row * 2 + dy) * stride + col * 2) * 4;
                b += src[0] + src[4];
                g += src[1] + src[5];
                r += src[2] + src[6];
            }
            // Adding 2 rounds the average of four: a sum of 6 gives 2.
            r = (r + 2) / 4;
            g = (g + 2) / 4;
            b = (b + 2) / 4;
            size_t at = static_cast<size_t>(row) * chromaStride + col;
            // The weights of each chroma row add up to 0, so any grey gives 128; pure blue gives
            // the highest cb, 112 + 128 = 240.
            cb[at] = static_cast<uint8_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
            cr[at] = static_cast<uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
        }
    }
}

}  // namespace video
