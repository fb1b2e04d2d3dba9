// Pixel formats: sizes, names, one pixel to and from ARGB, whole-picture conversion.
#include <algorithm>
#include <cstring>

#include "platform/base/report.h"
#include "platform/image/codec_internal.h"

namespace img {

namespace {

// 5 and 6 bits widened by repeating their top bits, so 0 stays 0 and the maximum is 255.
uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
// The shift leaves two low bits empty, which the top two bits fill: 32 becomes 128 | 2 = 130.
uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }
// 8 bits narrowed to the nearest of 2^bits - 1 steps.
uint32_t Narrow(uint32_t v, uint32_t maximum) { return (v * maximum + 127) / 255; }

}  // namespace

// Compares without regard to ASCII case and expects the extension without its dot. A name not
// listed here counts as PNG, so callers can't tell an unknown extension from a real "png".
FileFormat FileFormatForExtension(const std::string& extension) {
    std::string ext = extension;
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    if (ext == "tga") return FileFormat::TGA;
    if (ext == "jpg") return FileFormat::JPG;
    if (ext == "dds") return FileFormat::DDS;
    if (ext == "bmp") return FileFormat::BMP;
    return FileFormat::PNG;
}

const char* StatusText(Status status) {
    switch (status) {
        case Status::Ok:
            return "ok";
        case Status::InvalidData:
            return "invalid data";
        case Status::Unsupported:
            return "unsupported";
        case Status::TooLarge:
            return "too large";
        case Status::WriteFailed:
            return "write failed";
    }
    // Reached only by a value outside the listed ones. With no default label above, compilers can
    // warn when a new Status lacks its text.
    return "unknown";
}

// Pixels start as zero bytes, which ResizeNone relies on for the area it doesn't fill. The cast
// comes first so that the product is computed in size_t rather than 32 bits. A format of 0 bytes
// per pixel gives a picture with sizes but no pixels.
Picture::Picture(uint32_t width_, uint32_t height_, Format format_)
    : width(width_), height(height_), format(format_), pixels(size_t(width_) * height_ * BytesPerPixel(format_), 0) {}

// There is no range check here or in SetArgb: x and y must lie inside the picture.
uint32_t Picture::GetArgb(uint32_t x, uint32_t y) const {
    return detail::LoadArgb(format, Row(y) + size_t(x) * BytesPerPixel(format));
}

void Picture::SetArgb(uint32_t x, uint32_t y, uint32_t argb) {
    detail::StoreArgb(format, Row(y) + size_t(x) * BytesPerPixel(format), argb);
}

// Returns false and leaves out alone if either format has no pixel size. What the target can't
// hold is lost on the way through ARGB: A8 keeps alpha only, and an A8 source turns into black
// with its alpha.
bool ConvertFormat(const Picture& source, Format format, Picture& out) {
    if (BytesPerPixel(format) == 0 || BytesPerPixel(source.format) == 0) return false;
    if (format == source.format) {
        out = source;
        return true;
    }
    // Built apart from out and moved there at the end, so out may be the same object as source.
    Picture result(source.width, source.height, format);
    const uint32_t from = BytesPerPixel(source.format);
    const uint32_t to = BytesPerPixel(format);
    // Rows follow each other without padding, so one run over all pixels covers the picture.
    const size_t count = size_t(source.width) * source.height;
    const uint8_t* in = source.pixels.data();
    uint8_t* dest = result.pixels.data();
    for (size_t i = 0; i < count; ++i, in += from, dest += to)
        detail::StoreArgb(format, dest, detail::LoadArgb(source.format, in));
    out = std::move(result);
    return true;
}

namespace detail {

// Hands the status back so that a decoder can report and return in one statement.
Status Fail(Status status, const char* format, const std::string& reason) {
    base::Report(base::Level::Error) << "Image decode failed (" << format << "): " << reason;
    return status;
}

// Encoders have no status of their own to pass on; the failures reported here all come back as
// InvalidData.
Status FailEncode(const char* format, const std::string& reason) {
    base::Report(base::Level::Error) << "Image encode failed (" << format << "): " << reason;
    return Status::InvalidData;
}

Status CheckDimensions(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) return Status::InvalidData;
    if (width > kMaxDimension || height > kMaxDimension) return Status::TooLarge;
    // Two sides that each pass can still make too large an area. The product is taken in 64 bits
    // so that it can't wrap below the limit.
    if (uint64_t(width) * height > kMaxPixels) return Status::TooLarge;
    return Status::Ok;
}

ImageInfo FlatInfo(uint32_t width, uint32_t height, Format format, FileFormat fileFormat) {
    ImageInfo info;
    info.width = width;
    info.height = height;
    info.format = format;
    info.fileFormat = fileFormat;
    return info;
}

// Replaces whatever surfaces out held. The decoders call it as their last step, so a failed decode
// leaves the caller's image as it was.
void SetSinglePicture(DecodedImage& out, const ImageInfo& info, Picture picture) {
    out.info = info;
    out.faceCount = 1;
    out.surfaces.clear();
    out.surfaces.push_back(std::move(picture));
}

// Together with StoreArgb this is the one meeting point of the formats: a new one needs a case in
// both. Formats without alpha read as opaque, and A8 reads as black with that alpha.
uint32_t LoadArgb(Format format, const uint8_t* p) {
    switch (format) {
        case Format::A8R8G8B8:
            return ReadU32(p);
        case Format::X8R8G8B8:
            return ReadU32(p) | 0xFF000000u;
        case Format::R8G8B8:
            return 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        case Format::A8:
            return uint32_t(p[0]) << 24;
        case Format::R5G6B5: {
            const uint32_t v = ReadU16(p);
            // Pure red, 0xF800, has 31 in its top five bits, which widens to 255 and gives
            // 0xFFFF0000.
            return 0xFF000000u | (Expand5(v >> 11) << 16) | (Expand6((v >> 5) & 0x3F) << 8) | Expand5(v & 0x1F);
        }
        default:
            return 0;
    }
}

void StoreArgb(Format format, uint8_t* p, uint32_t argb) {
    const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    switch (format) {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
            p[0] = uint8_t(b);
            p[1] = uint8_t(g);
            p[2] = uint8_t(r);
            // The unused byte is written as 255, whatever alpha came in, so it also holds up if
            // the bytes are taken as A8R8G8B8.
            p[3] = format == Format::A8R8G8B8 ? uint8_t(a) : 0xFF;
            break;
        case Format::R8G8B8:
            p[0] = uint8_t(b);
            p[1] = uint8_t(g);
            p[2] = uint8_t(r);
            break;
        case Format::A8:
            p[0] = uint8_t(a);
            break;
        case Format::R5G6B5: {
            // A red of 200 narrows to (200 * 31 + 127) / 255 = 24, which LoadArgb widens to 198:
            // close, but not the same value.
            const uint32_t v = (Narrow(r, 31) << 11) | (Narrow(g, 63) << 5) | Narrow(b, 31);
            p[0] = uint8_t(v);
            p[1] = uint8_t(v >> 8);
            break;
        }
        default:
            break;
    }
}

MaskLayout::MaskLayout(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    // In this order channel c belongs at bit 8 * c of the ARGB result, which ToArgb uses.
    const uint32_t masks[4] = {blue, green, red, alpha};
    for (int c = 0; c < 4; ++c) {
        Channel& channel = m_channels[c];
        channel.mask = masks[c];
        // An absent channel has to be skipped: the search for its lowest bit would never end. For
        // a green mask of 0x07E0 that search stops at shift 5, and the maximum is 63.
        if (!channel.mask) continue;
        while (!((channel.mask >> channel.shift) & 1)) ++channel.shift;
        channel.maximum = channel.mask >> channel.shift;
    }
}

uint32_t MaskLayout::ToArgb(uint32_t pixel) const {
    // Without an alpha mask the pixel is opaque.
    uint32_t argb = m_channels[3].mask ? 0 : 0xFF000000u;
    for (int c = 0; c < 4; ++c) {
        const Channel& channel = m_channels[c];
        if (!channel.mask) continue;
        // 64 bits are needed because a wide mask can give a value that overflows 32 bits once
        // multiplied by 255. A 5-bit value of 16 scales to (16 * 255 + 15) / 31 = 132.
        const uint64_t value = (pixel & channel.mask) >> channel.shift;
        // Masks with gaps give values above `maximum`: clamp rather than wrap.
        const uint64_t scaled = std::min<uint64_t>(255, (value * 255 + channel.maximum / 2) / channel.maximum);
        argb |= uint32_t(scaled) << (8 * c);
    }
    return argb;
}

// Lowest byte first, at any alignment: the bytes 11 22 33 (hex) give 0x332211. At most 4 bytes fit
// the word.
uint32_t ReadPixelWord(const uint8_t* p, uint32_t bytes) {
    uint32_t word = 0;
    for (uint32_t i = 0; i < bytes; ++i) word |= uint32_t(p[i]) << (8 * i);
    return word;
}

bool HasAlpha(Format format) { return format == Format::A8R8G8B8 || format == Format::A8; }

// Leaves an encoder just two layouts to handle, both with 4 bytes per pixel in the order B, G, R
// and alpha or unused.
Picture ForWriting(const Picture& picture) {
    Picture out;
    ConvertFormat(picture, HasAlpha(picture.format) ? Format::A8R8G8B8 : Format::X8R8G8B8, out);
    return out;
}

}  // namespace detail

}  // namespace img
