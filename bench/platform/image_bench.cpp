// Decoding a 1024 x 1024 PNG and JPEG through the image layer, beside the same files
// decoded with the libraries' plain calls into the same B, G, R, A layout (libpng's
// simplified reader; libjpeg with a memory source). The difference is what the layer
// adds: its checks, its error hooks and its picture objects.
#include <benchmark/benchmark.h>

#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <cstdint>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "platform/image/image_codec.h"

namespace {

constexpr uint32_t kSide = 1024;

// Smooth colour ramps with a little noise, like a painted picture: neither trivially
// compressible nor noise.
img::Picture MakePicture() {
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t noise = (seed >> 24) & 7;
            const uint32_t r = (x / 4 + noise) & 0xFF, g = (y / 4 + noise) & 0xFF, b = ((x + y) / 8) & 0xFF;
            const uint32_t a = x < kSide / 2 ? 0xFF : 0x80 + (y & 0x7F);
            picture.SetArgb(x, y, a << 24 | r << 16 | g << 8 | b);
        }
    return picture;
}

const std::vector<uint8_t>& File(img::FileFormat format) {
    static const img::Picture picture = MakePicture();
    static std::vector<uint8_t> png, jpeg;
    std::vector<uint8_t>& file = format == img::FileFormat::PNG ? png : jpeg;
    if (file.empty()) img::EncodeImage(picture, format, file);
    return file;
}

void DecodeThroughLayer(benchmark::State& state, img::FileFormat format) {
    const std::vector<uint8_t>& file = File(format);
    for (auto _ : state) {
        img::DecodedImage decoded;
        if (img::DecodeImage(file.data(), file.size(), decoded) != img::Status::Ok) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(decoded.surfaces.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * file.size());
}

void BM_PngLayer(benchmark::State& state) { DecodeThroughLayer(state, img::FileFormat::PNG); }
void BM_JpegLayer(benchmark::State& state) { DecodeThroughLayer(state, img::FileFormat::JPG); }

void BM_PngPlainLibpng(benchmark::State& state) {
    const std::vector<uint8_t>& file = File(img::FileFormat::PNG);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) state.SkipWithError("header");
        image.format = PNG_FORMAT_BGRA;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) state.SkipWithError("pixels");
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * file.size());
}

void BM_JpegPlainLibjpeg(benchmark::State& state) {
    const std::vector<uint8_t>& file = File(img::FileFormat::JPG);
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr errors;
        cinfo.err = jpeg_std_error(&errors);  // the file is good: the default exit never runs
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&cinfo);
        std::vector<uint8_t> pixels(size_t(cinfo.output_width) * cinfo.output_height * 4);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = pixels.data() + size_t(cinfo.output_scanline) * cinfo.output_width * 4;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * file.size());
}

BENCHMARK(BM_PngLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngPlainLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegPlainLibjpeg)->Unit(benchmark::kMillisecond);

}  // namespace
