// DXT1, DXT3 and DXT5 blocks: 4x4 pixels each, two 5-6-5 end colours with 2-bit indices,
// and for DXT3 explicit 4-bit alpha, for DXT5 two end alphas with 3-bit indices.
#include "platform/image/codec_internal.h"

namespace img::detail {

namespace {

uint32_t Expand565(uint32_t v) {
    const uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// weightA / total of a plus the rest of b, per colour channel.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t weightA, uint32_t total) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * weightA + cb * (total - weightA)) / total) << shift;
    }
    return out;
}

// The four colours of a colour block (RGB only; alpha in the top byte as 255 or, for the
// transparent entry of a three-colour DXT1 block, 0). DXT3 and DXT5 blocks always use
// four colours.
void BlockColours(const uint8_t* block, bool dxt1, uint32_t colours[4]) {
    const uint32_t c0 = ReadU16(block), c1 = ReadU16(block + 2);
    const uint32_t rgb0 = Expand565(c0), rgb1 = Expand565(c1);
    colours[0] = 0xFF000000u | rgb0;
    colours[1] = 0xFF000000u | rgb1;
    if (!dxt1 || c0 > c1) {
        colours[2] = 0xFF000000u | Mix(rgb0, rgb1, 2, 3);
        colours[3] = 0xFF000000u | Mix(rgb0, rgb1, 1, 3);
    } else {
        colours[2] = 0xFF000000u | Mix(rgb0, rgb1, 1, 2);
        colours[3] = 0;
    }
}

// The eight alphas of a DXT5 alpha block.
void BlockAlphas(const uint8_t* block, uint32_t alphas[8]) {
    const uint32_t a0 = block[0], a1 = block[1];
    alphas[0] = a0;
    alphas[1] = a1;
    if (a0 > a1) {
        for (uint32_t i = 1; i < 7; ++i) alphas[i + 1] = (a0 * (7 - i) + a1 * i) / 7;
    } else {
        for (uint32_t i = 1; i < 5; ++i) alphas[i + 1] = (a0 * (5 - i) + a1 * i) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
}

}  // namespace

void DecodeDxtBlock(Format format, const uint8_t* block, Picture& out, uint32_t x, uint32_t y) {
    const uint8_t* colourBlock = format == Format::DXT1 ? block : block + 8;
    uint32_t colours[4];
    BlockColours(colourBlock, format == Format::DXT1, colours);
    const uint32_t indices = ReadU32(colourBlock + 4);
    uint32_t alphas[8];
    uint64_t alphaBits = 0;
    if (format == Format::DXT5) {
        BlockAlphas(block, alphas);
        for (int i = 0; i < 6; ++i) alphaBits |= uint64_t(block[2 + i]) << (8 * i);
    }
    for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t px = x + i % 4, py = y + i / 4;
        if (px >= out.width || py >= out.height) continue;
        uint32_t argb = colours[(indices >> (2 * i)) & 3];
        if (format == Format::DXT3) {
            const uint32_t a4 = (block[i / 2] >> (4 * (i & 1))) & 0xF;
            argb = (argb & 0xFFFFFF) | ((a4 * 17) << 24);
        } else if (format == Format::DXT5) {
            argb = (argb & 0xFFFFFF) | (alphas[(alphaBits >> (3 * i)) & 7] << 24);
        }
        out.SetArgb(px, py, argb);
    }
}

}  // namespace img::detail
