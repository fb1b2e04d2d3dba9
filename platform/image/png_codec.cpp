// PNG through libpng.
//
// libpng reports errors by longjmp. Every function here that calls setjmp keeps only plain
// values in its own frame (the pictures, row tables and byte vectors it fills belong to
// its caller), so a jump skips no destructor; the libpng structures are destroyed on both
// paths.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/image/codec_internal.h"

namespace img::detail {

namespace {

// Deflate expands at most about 1032 to 1: a header that asks for more image bytes than
// the whole file could inflate to is lying, and is refused before anything is allocated.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr size_t kMessageSize = 200;

struct PngJob {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    bool headerOnly = false;
    ImageInfo info;
    Picture* picture = nullptr;
    std::vector<png_bytep> rows;
    std::vector<uint8_t>* out = nullptr;  // encoding
    Status status = Status::InvalidData;
    char message[kMessageSize] = "";
};

void SetMessage(PngJob& job, const char* text) { std::snprintf(job.message, kMessageSize, "%s", text); }

void OnPngError(png_structp png, png_const_charp message) {
    SetMessage(*static_cast<PngJob*>(png_get_error_ptr(png)), message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void ReadPngBytes(png_structp png, png_bytep out, size_t length) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (length > job->size - job->position) png_error(png, "file is truncated");
    std::memcpy(out, job->data + job->position, length);
    job->position += length;
}

void WritePngBytes(png_structp png, png_bytep bytes, size_t length) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    job->out->insert(job->out->end(), bytes, bytes + length);
}

void FlushPng(png_structp) {}

// The header checks: size limits and the inflate bound. False with the job's status set.
bool CheckPngHeader(PngJob& job, png_structp png, png_infop info) {
    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    const Status size = CheckDimensions(width, height);
    if (size != Status::Ok) {
        job.status = size;
        SetMessage(job, "picture too large");
        return false;
    }
    const uint64_t rawBytes = (uint64_t(png_get_rowbytes(png, info)) + 1) * height;
    if (rawBytes > uint64_t(job.size) * kMaxInflateRatio + 1024) {
        SetMessage(job, "the file is too small for its picture");
        return false;
    }
    const png_byte colourType = png_get_color_type(png, info);
    const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    job.info = FlatInfo(width, height, alpha ? Format::A8R8G8B8 : Format::X8R8G8B8, FileFormat::PNG);
    return true;
}

// Every colour type and depth becomes 8-bit B, G, R, A (alpha 255 where there is none).
void SetPngTransforms(png_structp png, png_infop info, bool alpha) {
    png_set_expand(png);
    png_set_scale_16(png);
    const png_byte colourType = png_get_color_type(png, info);
    if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

bool RunPngDecode(PngJob& job) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &job, ReadPngBytes);
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);  // our own limits apply below
    png_read_info(png, info);
    const bool headerOk = CheckPngHeader(job, png, info);
    if (!headerOk || job.headerOnly) {
        png_destroy_read_struct(&png, &info, nullptr);
        return headerOk;
    }
    SetPngTransforms(png, info, job.info.format == Format::A8R8G8B8);
    if (png_get_rowbytes(png, info) != size_t(job.info.width) * 4) png_error(png, "unexpected row layout");
    *job.picture = Picture(job.info.width, job.info.height, job.info.format);
    job.rows.resize(job.info.height);
    for (uint32_t y = 0; y < job.info.height; ++y) job.rows[y] = job.picture->Row(y);
    png_read_image(png, job.rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool RunPngEncode(PngJob& job, const Picture& picture) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const bool alpha = picture.format == Format::A8R8G8B8;
    png_set_write_fn(png, &job, WritePngBytes, FlushPng);
    png_set_IHDR(png, info, picture.width, picture.height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // drops the unused byte
    png_write_image(png, job.rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

Status ReadPngInfo(const uint8_t* data, size_t size, ImageInfo& out) {
    PngJob job;
    job.data = data;
    job.size = size;
    job.headerOnly = true;
    if (!RunPngDecode(job)) return Fail(job.status, "PNG", job.message);
    out = job.info;
    return Status::Ok;
}

Status DecodePng(const uint8_t* data, size_t size, DecodedImage& out) {
    Picture picture;
    PngJob job;
    job.data = data;
    job.size = size;
    job.picture = &picture;
    if (!RunPngDecode(job)) return Fail(job.status, "PNG", job.message);
    SetSinglePicture(out, job.info, std::move(picture));
    return Status::Ok;
}

Status EncodePng(const Picture& source, std::vector<uint8_t>& out) {
    Picture picture = ForWriting(source);
    std::vector<uint8_t> bytes;
    PngJob job;
    job.out = &bytes;
    job.rows.resize(picture.height);
    for (uint32_t y = 0; y < picture.height; ++y) job.rows[y] = picture.Row(y);
    if (!RunPngEncode(job, picture)) return FailEncode("PNG", job.message);
    out = std::move(bytes);
    return Status::Ok;
}

}  // namespace img::detail
