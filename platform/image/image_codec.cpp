// Recognising a file by its content, dispatching to the codecs, textures from files, and
// writing files.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/report.h"
#include "platform/image/codec_internal.h"

namespace img {

namespace {

using namespace detail;

// Identifies a file from its leading bytes and hands it to the matching codec, for its header
// alone or for all its pixels. Texture loading builds on the full decode: it settles the size,
// reuses or resizes what the file holds, makes the missing mip levels and converts the format
// last. Saving encodes the whole file in memory before opening the path, so a failed encoding
// leaves an existing file as it was.
enum class Kind { Png, Jpeg, Dds, Bmp, Tga, Unknown };

// Null gives Unknown before anything is read. Each signature test checks the length first. TGA
// comes last because its test is only a plausibility check and could claim a file that has a real
// signature.
Kind Recognise(const uint8_t* data, size_t size) {
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data) return Kind::Unknown;
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return Kind::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Kind::Jpeg;
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) return Kind::Dds;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return Kind::Bmp;
    if (LooksLikeTga(data, size)) return Kind::Tga;
    return Kind::Unknown;
}

const char* Label(FileFormat format) {
    switch (format) {
        case FileFormat::BMP:
            return "BMP";
        case FileFormat::JPG:
            return "JPEG";
        case FileFormat::TGA:
            return "TGA";
        case FileFormat::PNG:
            return "PNG";
        case FileFormat::DDS:
            return "DDS";
    }
    return "?";
}

Status NotAPicture() { return Fail(Status::InvalidData, "unknown", "not a picture file"); }

// The texture's format: the one asked for, else the file's; compressed ones are decoded.
Format TextureFormat(const TextureLoadOptions& options, const ImageInfo& info) {
    const Format format = options.format != Format::Unknown ? options.format : info.format;
    // BytesPerPixel is 0 for formats a picture cannot hold, so a DXT5 file with no format asked
    // for, or a request for DXT1, ends as A8R8G8B8.
    return BytesPerPixel(format) ? format : Format::A8R8G8B8;
}

// Replaces the file with the bytes; reports why opening or closing failed.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        // Saved at once, since the logging below may itself change errno.
        const int error = errno;
        base::Report(base::Level::Error) << "fopen failed for " << path << " with error code: " << int32_t(error)
                                         << " : " << std::strerror(error);
        return false;
    }
    // A short write is only remembered here, so that the file is still closed.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only now, so a failed close means failure even after a
    // complete fwrite.
    if (std::fclose(file) != 0) {
        base::Report(base::Level::Error) << "Failed to close stream: " << path;
        return false;
    }
    return written;
}

}  // namespace

Status ReadImageInfo(const uint8_t* data, size_t size, ImageInfo& out) {
    switch (Recognise(data, size)) {
        case Kind::Png:
            return ReadPngInfo(data, size, out);
        case Kind::Jpeg:
            return ReadJpegInfo(data, size, out);
        case Kind::Dds:
            return ReadDdsInfo(data, size, out);
        case Kind::Bmp:
            return ReadBmpInfo(data, size, out);
        case Kind::Tga:
            return ReadTgaInfo(data, size, out);
        case Kind::Unknown:
            break;
    }
    return NotAPicture();
}

Status DecodeImage(const uint8_t* data, size_t size, DecodedImage& out) {
    out = DecodedImage();
    Status status = Status::InvalidData;
    switch (Recognise(data, size)) {
        case Kind::Png:
            status = DecodePng(data, size, out);
            break;
        case Kind::Jpeg:
            status = DecodeJpeg(data, size, out);
            break;
        case Kind::Dds:
            status = DecodeDds(data, size, out);
            break;
        case Kind::Bmp:
            status = DecodeBmp(data, size, out);
            break;
        case Kind::Tga:
            status = DecodeTga(data, size, out);
            break;
        case Kind::Unknown:
            status = NotAPicture();
            break;
    }
    // A codec may have filled part of the output before failing; callers get an empty result
    // instead.
    if (status != Status::Ok) out = DecodedImage();
    return status;
}

Status LoadTextureImage(const uint8_t* data, size_t size, const TextureLoadOptions& options, TextureImage& out) {
    out = TextureImage();
    DecodedImage decoded;
    const Status status = DecodeImage(data, size, decoded);
    if (status != Status::Ok) return status;
    const ImageInfo& info = decoded.info;
    // A size asked for is used as given; only the file's own is rounded, each side by itself: 100
    // x 60 becomes 128 x 64.
    const uint32_t width = options.width ? options.width : RoundUpToPowerOfTwo(info.width);
    const uint32_t height = options.height ? options.height : RoundUpToPowerOfTwo(info.height);
    // Rounding can push an acceptable file past the limits: 5000 x 9000 becomes 8192 x 16384,
    // which exceeds kMaxPixels.
    const Status fits = CheckDimensions(width, height);
    if (fits != Status::Ok) return Fail(fits, Label(info.fileFormat), "texture size out of range");
    const uint32_t full = FullMipCount(width, height);
    const uint32_t wanted = options.mipLevels == 0 ? full : std::min(options.mipLevels, full);

    // Face 0 comes first, so its levels are the first surfaces.
    std::vector<Picture> levels;
    // The file's smaller levels fit only while the top size is unchanged. After a resize they are
    // ignored and the chain is made anew from the resized top.
    if (width == info.width && height == info.height) {
        const uint32_t stored = std::min(wanted, info.mipLevels);
        for (uint32_t level = 0; level < stored; ++level) levels.push_back(std::move(decoded.surfaces[level]));
    } else {
        levels.push_back(Resize(decoded.surfaces[0], width, height, options.filter));
    }
    if (levels.size() < wanted) {
        // MakeMipChain returns its input as the first level, so one extra is requested and index 0
        // skipped. With 9 levels wanted and 3 stored, it is asked for 7 and adds 6.
        std::vector<Picture> rest = MakeMipChain(levels.back(), uint32_t(wanted - levels.size() + 1));
        for (size_t i = 1; i < rest.size(); ++i) levels.push_back(std::move(rest[i]));
    }
    const Format format = TextureFormat(options, info);
    // Converted last, so that resizing and mip filtering work on the decoded format rather than,
    // say, on channels already cut to 5 or 6 bits. Source and target are the same picture here, so
    // ConvertFormat has to allow that.
    for (Picture& level : levels) ConvertFormat(level, format, level);
    out.info = info;
    out.levels = std::move(levels);
    return Status::Ok;
}

Status EncodeImage(const Picture& picture, FileFormat format, std::vector<uint8_t>& out) {
    // Also refuses a buffer whose length does not match its size and format, before any codec sees
    // it.
    if (BytesPerPixel(picture.format) == 0 || picture.width == 0 || picture.height == 0 ||
        picture.pixels.size() != size_t(picture.Pitch()) * picture.height)
        return FailEncode(Label(format), "empty or compressed picture");
    switch (format) {
        case FileFormat::PNG:
            return EncodePng(picture, out);
        case FileFormat::JPG:
            return EncodeJpeg(picture, out);
        case FileFormat::BMP:
            return EncodeBmp(picture, out);
        case FileFormat::TGA:
            return EncodeTga(picture, out);
        case FileFormat::DDS:
            return EncodeDds(&picture, 1, out);
    }
    return FailEncode(Label(format), "unknown file format");
}

Status EncodeImage(const std::vector<Picture>& levels, FileFormat format, std::vector<uint8_t>& out) {
    if (levels.empty()) return FailEncode(Label(format), "no picture");
    // Only DDS looks at the whole chain; for the other formats, levels after the first are neither
    // checked nor written.
    if (format == FileFormat::DDS) return EncodeDds(levels.data(), levels.size(), out);
    return EncodeImage(levels[0], format, out);
}

Status SaveImageFile(const std::string& path, const std::vector<Picture>& levels, FileFormat format) {
    std::vector<uint8_t> bytes;
    const Status status = EncodeImage(levels, format, bytes);
    if (status != Status::Ok) return status;
    if (!WriteWholeFile(path, bytes)) {
        // WriteWholeFile logs nothing for a short write, so this line is what reports it; after a
        // failed open or close it follows the more exact message.
        base::Report(base::Level::Error) << "Unable to write picture file " << path;
        return Status::WriteFailed;
    }
    return Status::Ok;
}

}  // namespace img
