// JPEG through libjpeg (libjpeg-turbo).
//
// libjpeg reports errors through its error manager, whose exit here is a longjmp. As for
// PNG, the functions that call setjmp keep their state in a job object of their caller,
// so a jump skips no destructor, and the libjpeg objects are destroyed on both paths.
#include <cstdio>  // jpeglib.h needs FILE and size_t first

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

#include "platform/image/codec_internal.h"

namespace img::detail {

namespace {

// Progressive files may hold any number of scans, each decoded over the whole picture;
// far more than any encoder writes is refused rather than decoded for minutes.
constexpr int kMaxScans = 500;
// What libjpeg may allocate for one picture: the coefficient buffers of a progressive file
// of kMaxPixels with full-resolution colour take about 400 MB.
constexpr long kMaxDecoderMemory = 512L << 20;
constexpr int kQuality = 90;
constexpr size_t kOutputChunk = 64 * 1024;

struct JpegError {
    jpeg_error_mgr manager;  // first: libjpeg hands out a pointer to it
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct JpegDestination {
    jpeg_destination_mgr manager;  // first, as above
    std::vector<uint8_t>* out;
};

struct JpegJob {
    JpegError error;
    jpeg_progress_mgr progress;
    JpegDestination destination;
    jpeg_decompress_struct decoder;
    jpeg_compress_struct encoder;
    const uint8_t* data = nullptr;
    size_t size = 0;
    bool headerOnly = false;
    ImageInfo info;
    Picture* picture = nullptr;
    Status status = Status::InvalidData;
};

void JumpOut(j_common_ptr cinfo, const char* message) {
    auto* error = reinterpret_cast<JpegError*>(cinfo->err);
    std::snprintf(error->message, sizeof(error->message), "%s", message);
    longjmp(error->jump, 1);
}

void OnJpegError(j_common_ptr cinfo) {
    auto* error = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, error->message);
    longjmp(error->jump, 1);
}

// libjpeg pads a file that ends early with grey and goes on with a warning; here such a
// file fails. Other warnings (stray bytes between markers and the like) are tolerated.
void OnJpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace output
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) OnJpegError(cinfo);
    ++cinfo->err->num_warnings;
}

void OnJpegProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
        JumpOut(cinfo, "too many scans");
}

void InitDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
    dest->out->resize(kOutputChunk);
    dest->manager.next_output_byte = dest->out->data();
    dest->manager.free_in_buffer = dest->out->size();
}

boolean GrowDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
    const size_t used = dest->out->size();  // called only when the buffer is full
    dest->out->resize(used * 2);
    dest->manager.next_output_byte = dest->out->data() + used;
    dest->manager.free_in_buffer = dest->out->size() - used;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
    dest->out->resize(dest->out->size() - dest->manager.free_in_buffer);
}

void SetUpErrors(JpegJob& job) {
    jpeg_std_error(&job.error.manager);
    job.error.manager.error_exit = OnJpegError;
    job.error.manager.emit_message = OnJpegMessage;
    job.error.message[0] = '\0';
}

bool CheckJpegHeader(JpegJob& job) {
    const Status size = CheckDimensions(job.decoder.image_width, job.decoder.image_height);
    if (size != Status::Ok) {
        job.status = size;
        std::snprintf(job.error.message, sizeof(job.error.message), "picture too large");
        return false;
    }
    job.info = FlatInfo(job.decoder.image_width, job.decoder.image_height, Format::X8R8G8B8, FileFormat::JPG);
    return true;
}

bool RunJpegDecode(JpegJob& job) {
    jpeg_decompress_struct& cinfo = job.decoder;
    SetUpErrors(job);
    std::memset(&cinfo, 0, sizeof(cinfo));
    cinfo.err = &job.error.manager;
    if (setjmp(job.error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    job.progress.progress_monitor = OnJpegProgress;
    cinfo.progress = &job.progress;
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&cinfo, job.data, static_cast<unsigned long>(job.size));
    jpeg_read_header(&cinfo, TRUE);
    const bool headerOk = CheckJpegHeader(job);
    if (!headerOk || job.headerOnly) {
        jpeg_destroy_decompress(&cinfo);
        return headerOk;
    }
    cinfo.out_color_space = JCS_EXT_BGRA;  // the unused fourth byte comes out as 255
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4 || cinfo.output_width != job.info.width || cinfo.output_height != job.info.height)
        JumpOut(reinterpret_cast<j_common_ptr>(&cinfo), "unexpected output layout");
    *job.picture = Picture(job.info.width, job.info.height, Format::X8R8G8B8);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = job.picture->Row(cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool RunJpegEncode(JpegJob& job, const Picture& picture) {
    jpeg_compress_struct& cinfo = job.encoder;
    SetUpErrors(job);
    std::memset(&cinfo, 0, sizeof(cinfo));
    cinfo.err = &job.error.manager;
    if (setjmp(job.error.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    job.destination.manager.init_destination = InitDestination;
    job.destination.manager.empty_output_buffer = GrowDestination;
    job.destination.manager.term_destination = TermDestination;
    cinfo.dest = &job.destination.manager;
    cinfo.image_width = picture.width;
    cinfo.image_height = picture.height;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(picture.Row(cinfo.next_scanline));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

Status ReadJpegInfo(const uint8_t* data, size_t size, ImageInfo& out) {
    JpegJob job;
    job.data = data;
    job.size = size;
    job.headerOnly = true;
    if (!RunJpegDecode(job)) return Fail(job.status, "JPEG", job.error.message);
    out = job.info;
    return Status::Ok;
}

Status DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out) {
    Picture picture;
    JpegJob job;
    job.data = data;
    job.size = size;
    job.picture = &picture;
    if (!RunJpegDecode(job)) return Fail(job.status, "JPEG", job.error.message);
    SetSinglePicture(out, job.info, std::move(picture));
    return Status::Ok;
}

Status EncodeJpeg(const Picture& source, std::vector<uint8_t>& out) {
    Picture picture;
    ConvertFormat(source, Format::X8R8G8B8, picture);
    std::vector<uint8_t> bytes;
    JpegJob job;
    job.destination.out = &bytes;
    if (!RunJpegEncode(job, picture)) return FailEncode("JPEG", job.error.message);
    out = std::move(bytes);
    return Status::Ok;
}

}  // namespace img::detail
