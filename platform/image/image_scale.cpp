// Scaling with the none, point and box filters; mip chains; power-of-two sizes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/image/codec_internal.h"

namespace img {

namespace {

// For one axis of a box-filtered resize: which source pixels each target pixel covers and
// with what weight (the share of the target pixel's extent they cover; the weights of one
// target pixel add up to 1).
struct BoxTaps {
    std::vector<uint32_t> first;   // per target pixel: first source pixel
    std::vector<uint32_t> offset;  // per target pixel: its first weight in `weights`
    std::vector<uint32_t> count;   // per target pixel: number of source pixels
    std::vector<float> weights;
};

// Cuts the source axis into targetSize equal stretches and lists the pixels under each. Going from
// 5 pixels to 2, the scale is 2.5: target 0 spans 0 to 2.5 and gets weights 0.4, 0.4, 0.2 from
// pixel 0 on, target 1 spans 2.5 to 5 and gets 0.2, 0.4, 0.4 from pixel 2 on. So first is {0, 2},
// offset {0, 3} and count {3, 3}. The caller rules out a zero size on either side.
BoxTaps MakeBoxTaps(uint32_t sourceSize, uint32_t targetSize) {
    BoxTaps taps;
    const double scale = double(sourceSize) / targetSize;
    for (uint32_t d = 0; d < targetSize; ++d) {
        const double lo = d * scale;
        const double hi = (d + 1) * scale;
        const uint32_t begin = uint32_t(lo);
        // The cap matters for the last target pixel, where rounding in hi could otherwise reach
        // one pixel past the source.
        const uint32_t end = std::min<uint32_t>(sourceSize, uint32_t(std::ceil(hi)));
        taps.first.push_back(begin);
        taps.offset.push_back(uint32_t(taps.weights.size()));
        uint32_t n = 0;
        for (uint32_t i = begin; i < end; ++i) {
            const double covered = std::min(hi, double(i + 1)) - std::max(lo, double(i));
            if (covered <= 0.0) continue;
            // Dividing by the scale turns the covered length into a share of the target pixel.
            // When enlarging 2 to 4, target 1 covers 0.5 of pixel 0, and 0.5 / 0.5 gives weight 1,
            // a plain copy.
            taps.weights.push_back(float(covered / scale));
            ++n;
        }
        if (n == 0) {  // rounding left nothing: take the nearest pixel whole
            taps.weights.push_back(1.0f);
            n = 1;
        }
        taps.count.push_back(n);
    }
    return taps;
}

// One source row filtered horizontally into `out` (4 floats per target pixel, B G R A).
void FilterRow(const Picture& source, uint32_t y, const BoxTaps& taps, std::vector<float>& out) {
    const uint32_t bpp = BytesPerPixel(source.format);
    const uint8_t* row = source.Row(y);
    for (size_t d = 0; d < taps.first.size(); ++d) {
        float sum[4] = {0, 0, 0, 0};
        for (uint32_t k = 0; k < taps.count[d]; ++k) {
            const uint32_t argb = detail::LoadArgb(source.format, row + size_t(taps.first[d] + k) * bpp);
            const float w = taps.weights[taps.offset[d] + k];
            // Channel c sits at bit 8 * c of the ARGB value, so index 0 is blue and 3 is alpha.
            // Alpha is averaged like the colours.
            for (int c = 0; c < 4; ++c) sum[c] += w * float((argb >> (8 * c)) & 0xFF);
        }
        for (int c = 0; c < 4; ++c) out[d * 4 + c] = sum[c];
    }
}

// Row by row, so that memory stays proportional to one target row.
Picture ResizeBox(const Picture& source, uint32_t width, uint32_t height) {
    Picture out(width, height, source.format);
    const BoxTaps across = MakeBoxTaps(source.width, width);
    const BoxTaps down = MakeBoxTaps(source.height, height);
    const uint32_t bpp = BytesPerPixel(source.format);
    // Both buffers are allocated once and reused for each row; FilterRow overwrites its output,
    // while the sum has to be cleared by hand.
    std::vector<float> filtered(size_t(width) * 4);
    std::vector<float> sum(size_t(width) * 4);
    for (uint32_t y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (uint32_t k = 0; k < down.count[y]; ++k) {
            // A source row on the border of two target rows is filtered once for each of them:
            // time is spent to keep memory small.
            FilterRow(source, down.first[y] + k, across, filtered);
            const float w = down.weights[down.offset[y] + k];
            for (size_t i = 0; i < sum.size(); ++i) sum[i] += w * filtered[i];
        }
        uint8_t* row = out.Row(y);
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t argb = 0;
            for (int c = 0; c < 4; ++c) {
                // Adding 0.5 makes the cast round to nearest, so an average of 127.5 is stored as
                // 128. The clamp keeps the value within one byte, so it can't spill into the next
                // channel.
                const float v = std::clamp(sum[size_t(x) * 4 + c] + 0.5f, 0.0f, 255.0f);
                argb |= uint32_t(v) << (8 * c);
            }
            detail::StoreArgb(source.format, row + size_t(x) * bpp, argb);
        }
    }
    return out;
}

Picture ResizePoint(const Picture& source, uint32_t width, uint32_t height) {
    Picture out(width, height, source.format);
    const uint32_t bpp = BytesPerPixel(source.format);
    for (uint32_t y = 0; y < height; ++y) {
        // Takes the source row under the centre of the target row. From 4 rows to 2 this picks
        // rows 1 and 3; from 2 to 4 it picks 0, 0, 1, 1. The result stays below source.height,
        // because 2 * y + 1 is less than 2 * height.
        const uint32_t sy = uint32_t((uint64_t(2 * y + 1) * source.height) / (2 * uint64_t(height)));
        const uint8_t* in = source.Row(sy);
        uint8_t* row = out.Row(y);
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t sx = uint32_t((uint64_t(2 * x + 1) * source.width) / (2 * uint64_t(width)));
            // Source and target share one format, so the bytes are copied as they are, with no
            // trip through ARGB.
            std::memcpy(row + size_t(x) * bpp, in + size_t(sx) * bpp, bpp);
        }
    }
    return out;
}

// Keeps the pixels at their size: the top left part that both pictures share is copied, a larger
// source is cut off, and the rest of a larger target keeps the zero bytes the Picture constructor
// gave it.
Picture ResizeNone(const Picture& source, uint32_t width, uint32_t height) {
    Picture out(width, height, source.format);
    const size_t bytes = size_t(std::min(width, source.width)) * BytesPerPixel(source.format);
    for (uint32_t y = 0; y < std::min(height, source.height); ++y) std::memcpy(out.Row(y), source.Row(y), bytes);
    return out;
}

}  // namespace

Picture Resize(const Picture& source, uint32_t width, uint32_t height, Filter filter) {
    if (BytesPerPixel(source.format) == 0 || width == 0 || height == 0) return Picture();
    if (width == source.width && height == source.height) return source;
    // The filters need at least one source pixel: with none, MakeBoxTaps would still hand out
    // pixel 0 at full weight.
    if (source.width == 0 || source.height == 0) return Picture(width, height, source.format);
    switch (filter) {
        case Filter::Point:
            return ResizePoint(source, width, height);
        case Filter::Box:
            return ResizeBox(source, width, height);
        case Filter::None:
            break;
    }
    return ResizeNone(source, width, height);
}

// Clearing the lowest set bit leaves 0 only if it was the sole one: 64 & 63 is 0, but 96 & 95 is
// 64. Zero would pass that test, hence the first condition.
bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// 0 and 1 both give 1. Above 0x80000000 the result stays at 0x80000000, since one more shift would
// make p zero and the loop endless.
uint32_t RoundUpToPowerOfTwo(uint32_t value) {
    uint32_t p = 1;
    while (p < value && p < 0x80000000u) p <<= 1;
    return p;
}

// Counts the halvings of the longer side down to 1, the top level included: 640 x 480 runs 640,
// 320, 160, 80, 40, 20, 10, 5, 2, 1 and has 10 levels.
uint32_t FullMipCount(uint32_t width, uint32_t height) {
    uint32_t side = std::max(width, height);
    uint32_t levels = 1;
    while (side > 1) {
        side >>= 1;
        ++levels;
    }
    return levels;
}

std::vector<Picture> MakeMipChain(const Picture& top, uint32_t levels) {
    const uint32_t full = FullMipCount(top.width, top.height);
    // Zero levels asks for the whole chain; a larger request than the full count is cut, so the 1
    // x 1 level isn't repeated.
    const uint32_t count = levels == 0 ? full : std::min(levels, full);
    std::vector<Picture> chain;
    chain.reserve(count);
    chain.push_back(top);
    while (chain.size() < count) {
        const Picture& last = chain.back();
        // Each level is made from the one before it, not from the top. Halves round down but stay
        // at least 1: 5 x 3 is followed by 2 x 1 and 1 x 1.
        chain.push_back(Resize(last, std::max(1u, last.width / 2), std::max(1u, last.height / 2), Filter::Box));
    }
    return chain;
}

// Adjusts the arguments in place to what the limits allow. On false, which only a zero side
// causes, nothing has been changed.
bool CheckTextureRequirements(uint32_t& width, uint32_t& height, Format& format, const TextureLimits& limits) {
    if (width == 0 || height == 0) return false;
    width = RoundUpToPowerOfTwo(width);
    height = RoundUpToPowerOfTwo(height);
    // A maximum of 0 means that side has no limit.
    uint32_t maxWidth = limits.maxWidth;
    uint32_t maxHeight = limits.maxHeight;
    if (limits.squareOnly) {
        // Both sides are powers of two by now, so the larger one can serve for both. The two
        // maxima are then merged as well, to the smaller one or to the only one set, so that the
        // cuts below keep the picture square.
        width = height = std::max(width, height);
        if (maxWidth && maxHeight)
            maxWidth = maxHeight = std::min(maxWidth, maxHeight);
        else
            maxWidth = maxHeight = std::max(maxWidth, maxHeight);
    }
    // The largest power of two within each maximum.
    if (maxWidth && width > maxWidth) width = RoundUpToPowerOfTwo(maxWidth / 2 + 1);
    // A maximum of 1000 gives 501, rounded up to 512; a maximum of 1024 gives 513, rounded up to
    // 1024 itself.
    if (maxHeight && height > maxHeight) height = RoundUpToPowerOfTwo(maxHeight / 2 + 1);
    if (BytesPerPixel(format) == 0) format = Format::A8R8G8B8;
    return true;
}

}  // namespace img
