/*
 * Answers questions about a pixel format's size, row layout and name by plain switches over the
 * enum, with no state. RowPitch builds on BytesPerPixel, so a format without a whole byte count
 * per pixel gets a pitch of 0.
 */
#include "platform/base/pixel_format.h"

namespace pixel {

uint32_t BytesPerPixel(Format format) {
    switch (format) {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
            return 4;
        case Format::R8G8B8:
            return 3;
        case Format::R5G6B5:
            return 2;
        case Format::A8:
            return 1;
        // These leave the switch and give 0. With no default case, a compiler's switch warnings
        // can point out a newly added format.
        case Format::Unknown:
        case Format::DXT1:
        case Format::DXT3:
        case Format::DXT5:
            break;
    }
    return 0;
}

// Adding 3 and clearing the low two bits rounds up to a multiple of 4: 5 pixels of R8G8B8 take 15
// bytes, 15 + 3 = 18, which becomes 16.
int32_t RowPitch(Format format, int32_t width) {
    return (width * static_cast<int32_t>(BytesPerPixel(format)) + 3) & ~3;
}

bool IsCompressed(Format format) { return format == Format::DXT1 || format == Format::DXT3 || format == Format::DXT5; }

const char* FormatName(Format format) {
    switch (format) {
        case Format::A8R8G8B8:
            return "A8R8G8B8";
        case Format::X8R8G8B8:
            return "X8R8G8B8";
        case Format::R5G6B5:
            return "R5G6B5";
        case Format::A8:
            return "A8";
        case Format::R8G8B8:
            return "R8G8B8";
        case Format::DXT1:
            return "DXT1";
        case Format::DXT3:
            return "DXT3";
        case Format::DXT5:
            return "DXT5";
        case Format::Unknown:
            break;
    }
    return "Unknown";
}

}  // namespace pixel
