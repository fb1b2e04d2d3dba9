// Fuzzes the picture decoders with the input as an image file in memory (PNG, JPEG, BMP,
// TGA or DDS, recognised by content as the engine does).
//
// A file that decodes must be consistent: every face and level of the size its position
// says, with a whole pixel buffer in an uncompressed format. A small one is then made
// into a texture with a full mip chain, written in every format and read back: the
// lossless formats must give the same pixels, JPEG must at least read back.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/image/image_codec.h"
#include "tests/fuzz/fuzz_log.h"

namespace {

// Round trips cost time proportional to the picture; bigger ones are only decoded.
constexpr uint64_t kMaxRoundTripPixels = 256 * 256;

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckConsistent(const img::DecodedImage& decoded) {
    const img::ImageInfo& info = decoded.info;
    Check(decoded.faceCount == (info.cubeMap ? 6u : 1u));
    Check(decoded.surfaces.size() == size_t(decoded.faceCount) * info.mipLevels);
    for (uint32_t face = 0; face < decoded.faceCount; ++face)
        for (uint32_t level = 0; level < info.mipLevels; ++level) {
            const img::Picture& p = decoded.Surface(face, level);
            Check(img::BytesPerPixel(p.format) != 0);
            Check(p.width == std::max(1u, info.width >> level) && p.height == std::max(1u, info.height >> level));
            Check(p.pixels.size() == size_t(p.Pitch()) * p.height);
        }
}

std::vector<uint32_t> Argb(const img::Picture& p) {
    std::vector<uint32_t> out;
    for (uint32_t y = 0; y < p.height; ++y)
        for (uint32_t x = 0; x < p.width; ++x) out.push_back(p.GetArgb(x, y));
    return out;
}

void RoundTrip(const img::Picture& picture) {
    for (img::FileFormat format : {img::FileFormat::PNG, img::FileFormat::BMP, img::FileFormat::TGA,
                                   img::FileFormat::DDS, img::FileFormat::JPG}) {
        std::vector<uint8_t> file;
        Check(img::EncodeImage(picture, format, file) == img::Status::Ok);
        img::DecodedImage back;
        Check(img::DecodeImage(file.data(), file.size(), back) == img::Status::Ok);
        CheckConsistent(back);
        if (format != img::FileFormat::JPG) Check(Argb(back.surfaces[0]) == Argb(picture));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::QuietLog();

    img::ImageInfo info;
    const img::Status header = img::ReadImageInfo(data, size, info);
    img::DecodedImage decoded;
    const img::Status status = img::DecodeImage(data, size, decoded);
    if (status != img::Status::Ok) {
        Check(decoded.surfaces.empty());
        return 0;
    }
    // A file that decodes has a header that reads, and both agree.
    Check(header == img::Status::Ok && info.width == decoded.info.width && info.height == decoded.info.height &&
          info.format == decoded.info.format && info.mipLevels == decoded.info.mipLevels);
    CheckConsistent(decoded);
    if (uint64_t(info.width) * info.height > kMaxRoundTripPixels) return 0;

    img::TextureLoadOptions options;
    options.mipLevels = 0;
    img::TextureImage texture;
    Check(img::LoadTextureImage(data, size, options, texture) == img::Status::Ok);
    Check(texture.levels.size() == img::FullMipCount(texture.levels[0].width, texture.levels[0].height));
    RoundTrip(decoded.surfaces[0]);
    return 0;
}
