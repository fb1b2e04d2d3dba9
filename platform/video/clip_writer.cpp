// ClipWriter: Theora pictures and Vorbis sound into one Ogg file, the pages of both tracks
// written in order of their time so a player meets each picture's sound near it.
#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <deque>
#include <vector>

#include "platform/video/video.h"
#include "platform/video/yuv_convert.h"

namespace video {

namespace writer_detail {

// One finished page and the time its last packet ends.
struct Page {
    // The header bytes followed by the body bytes, ready to be written in one go.
    std::vector<uint8_t> bytes;
    double time = 0.0;
};

}  // namespace writer_detail

using writer_detail::Page;

// The state of one clip. A picture goes from planes through the encoder and theoraStream into
// theoraPages. Sound goes from the Vorbis analysis state through vorbisStream into vorbisPages.
// Both queues then empty into the file. Release needs encoder and hasAudio to tell what has been
// set up, so each must change together with the objects it stands for.
struct ClipWriter::Impl {
    Settings settings;
    FILE* file = nullptr;
    // Stays set once a write or an encode has failed. Later calls go on working but return false,
    // and a new Open clears it.
    bool failed = false;

    th_enc_ctx* encoder = nullptr;
    ogg_stream_state theoraStream{};
    std::vector<uint8_t> planes;  // Y, then Cb, then Cr at half size both ways
    bool havePending = false;     // one picture is held back so the last can be flagged
    int64_t frames = 0;

    bool hasAudio = false;
    vorbis_info vorbisInfo{};
    vorbis_comment vorbisComment{};
    vorbis_dsp_state vorbisDsp{};
    vorbis_block vorbisBlock{};
    ogg_stream_state vorbisStream{};

    std::deque<Page> theoraPages;
    std::deque<Page> vorbisPages;
    // Time of the newest page in which a packet ended. A page that only carries the middle of a
    // long packet has no time of its own and borrows this one, so the queue stays in time order.
    double lastTheoraTime = 0.0;
    double lastVorbisTime = 0.0;

    // Theora codes whole blocks of 16 by 16, so the coded frame is the picture rounded up: 1080
    // gives 1095 & ~15 = 1088, while 1088 stays as it is.
    int32_t FrameWidth() const { return (settings.width + 15) & ~15; }
    int32_t FrameHeight() const { return (settings.height + 15) & ~15; }

    void WriteBytes(const unsigned char* data, long size) {
        if (size > 0 && std::fwrite(data, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size)) {
            failed = true;
        }
    }
    void WritePage(const ogg_page& page) {
        WriteBytes(page.header, page.header_len);
        WriteBytes(page.body, page.body_len);
    }
    // The page handed out by libogg points into the stream's own buffers, which the next call on
    // that stream may reuse, so a page that has to wait in a queue needs its own bytes.
    static Page Copy(const ogg_page& page, double time) {
        Page out;
        out.bytes.assign(page.header, page.header + page.header_len);
        out.bytes.insert(out.bytes.end(), page.body, page.body + page.body_len);
        out.time = time;
        return out;
    }

    // Takes what each track has encoded as pages. Every picture ends a page, and so does
    // the sound written for it: the two tracks then interleave a frame apart, and a player
    // meets each picture's sound within a frame of it.
    void CollectPages() {
        ogg_page page;
        // A flush gives out a page however little it holds, where ogg_stream_pageout would wait
        // for a fuller one and let the tracks drift apart.
        auto next = [&](ogg_stream_state* stream) { return ogg_stream_flush(stream, &page); };
        while (next(&theoraStream) > 0) {
            // The granule position is -1 when no packet ends on the page.
            ogg_int64_t granule = ogg_page_granulepos(&page);
            if (granule >= 0) {
                lastTheoraTime = th_granule_time(encoder, granule);
            }
            theoraPages.push_back(Copy(page, lastTheoraTime));
        }
        if (hasAudio) {
            while (next(&vorbisStream) > 0) {
                ogg_int64_t granule = ogg_page_granulepos(&page);
                if (granule >= 0) {
                    lastVorbisTime = vorbis_granule_time(&vorbisDsp, granule);
                }
                vorbisPages.push_back(Copy(page, lastVorbisTime));
            }
        }
    }

    // Writes pages while both tracks have one waiting (earlier time first); at the end,
    // everything left.
    void WriteInterleaved(bool end) {
        while (!theoraPages.empty() || !vorbisPages.empty()) {
            bool haveBoth = !theoraPages.empty() && !vorbisPages.empty();
            // With sound in the clip, an empty queue may still receive a page earlier than the one
            // waiting in the other, so writing stops until it does. Pictures at 0.04 and 0.08 with
            // sound at 0.03 and 0.05 go out as 0.03, 0.04, 0.05, and the picture at 0.08 waits. A
            // clip without sound never waits here.
            if (!haveBoth && !end && hasAudio) {
                return;
            }
            std::deque<Page>* from = &theoraPages;
            if (vorbisPages.empty()) {
                // On equal times the picture goes first, because the comparison is strict.
                from = &theoraPages;
            } else if (theoraPages.empty() || vorbisPages.front().time < theoraPages.front().time) {
                from = &vorbisPages;
            }
            const std::vector<uint8_t>& bytes = from->front().bytes;
            WriteBytes(bytes.data(), static_cast<long>(bytes.size()));
            from->pop_front();
        }
    }

    // Encodes the picture held in planes and moves its packets to theoraStream; CollectPages has
    // to run afterwards to turn them into pages. The last picture must be passed with last set, so
    // that its packet carries the end-of-stream mark. False means the encoder refused the picture
    // or failed while giving packets.
    bool EncodePending(bool last) {
        th_ycbcr_buffer buffer;
        int32_t fw = FrameWidth();
        int32_t fh = FrameHeight();
        uint8_t* y = planes.data();
        // The three planes lie end to end. For a 32 by 16 frame Y takes 512 bytes, Cb starts at
        // 512 and Cr at 640, each of the two being 16 by 8, or 128 bytes.
        uint8_t* cb = y + static_cast<size_t>(fw) * fh;
        uint8_t* cr = cb + static_cast<size_t>(fw / 2) * (fh / 2);
        buffer[0] = {fw, fh, fw, y};
        buffer[1] = {fw / 2, fh / 2, fw / 2, cb};
        buffer[2] = {fw / 2, fh / 2, fw / 2, cr};
        if (th_encode_ycbcr_in(encoder, buffer) != 0) {
            return false;
        }
        ogg_packet packet;
        int result = 0;
        while ((result = th_encode_packetout(encoder, last ? 1 : 0, &packet)) > 0) {
            // The packet belongs to the encoder and is valid only until the next call on it; the
            // stream takes a copy.
            ogg_stream_packetin(&theoraStream, &packet);
        }
        havePending = false;
        return result == 0;
    }

    // Encodes every full block the analysis buffer holds. One block may give no packet or several,
    // since the bitrate manager sits in between, hence the inner loop. Samples too few for a block
    // stay behind for the next call.
    void DrainVorbis() {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vorbisDsp, &vorbisBlock) == 1) {
            vorbis_analysis(&vorbisBlock, nullptr);
            vorbis_bitrate_addblock(&vorbisBlock);
            while (vorbis_bitrate_flushpacket(&vorbisDsp, &packet) == 1) {
                ogg_stream_packetin(&vorbisStream, &packet);
            }
        }
    }

    // Frees whatever has been set up and may be called again, as each part resets its own mark.
    // The Vorbis block goes before the analysis state it was made from, and that state before its
    // settings.
    void Release() {
        if (encoder != nullptr) {
            th_encode_free(encoder);
            encoder = nullptr;
            ogg_stream_clear(&theoraStream);
        }
        if (hasAudio) {
            ogg_stream_clear(&vorbisStream);
            vorbis_block_clear(&vorbisBlock);
            vorbis_dsp_clear(&vorbisDsp);
            vorbis_comment_clear(&vorbisComment);
            vorbis_info_clear(&vorbisInfo);
            hasAudio = false;
        }
        if (file != nullptr) {
            std::fclose(file);
            file = nullptr;
        }
    }
};

ClipWriter::ClipWriter() : m_impl(std::make_unique<Impl>()) {}

// Without a Close first, the held-back picture and the queued pages are dropped, not written.
ClipWriter::~ClipWriter() { m_impl->Release(); }

bool ClipWriter::Open(const std::string& path, const Settings& settings, std::string& error) {
    Impl& w = *m_impl;
    // The old encoder and file must be let go before the state is overwritten, or their handles
    // would be lost.
    w.Release();
    w = Impl{};
    w.settings = settings;
    // Sides must be even because the colour planes have half the size both ways.
    if (settings.width < 16 || settings.height < 16 || settings.width > kMaxSide || settings.height > kMaxSide ||
        settings.width % 2 != 0 || settings.height % 2 != 0) {
        error = "picture size must be even and 16 to " + std::to_string(kMaxSide);
        return false;
    }
    if (settings.fps < 1 || settings.fps > 240 || settings.quality < 0 || settings.quality > 63) {
        error = "frame rate must be 1 to 240 and quality 0 to 63";
        return false;
    }
    if (settings.audioChannels < 0 || settings.audioChannels > 2 || settings.audioRate < 8000 ||
        settings.audioRate > 192000) {
        error = "sound must have 0 to 2 channels at 8000 to 192000 Hz";
        return false;
    }
    w.file = std::fopen(path.c_str(), "wb");
    if (w.file == nullptr) {
        error = "cannot create " + path;
        return false;
    }

    th_info info;
    th_info_init(&info);
    // The encoder works on the padded frame, while the picture size tells a player which part of
    // it to show.
    info.frame_width = static_cast<ogg_uint32_t>(w.FrameWidth());
    info.frame_height = static_cast<ogg_uint32_t>(w.FrameHeight());
    info.pic_width = static_cast<ogg_uint32_t>(settings.width);
    info.pic_height = static_cast<ogg_uint32_t>(settings.height);
    info.pic_x = 0;
    info.pic_y = 0;
    info.fps_numerator = static_cast<ogg_uint32_t>(settings.fps);
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    // A target bitrate of 0 makes the encoder hold this quality and let the size vary.
    info.quality = settings.quality;
    info.target_bitrate = 0;
    // Also limits the distance between keyframes, to 1 << 6 = 64 pictures.
    info.keyframe_granule_shift = 6;
    w.encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (w.encoder == nullptr) {
        error = "the Theora encoder refused the settings";
        w.Release();
        return false;
    }
    // A reader tells the tracks apart by serial number alone, so this one and the sound's must
    // differ.
    ogg_stream_init(&w.theoraStream, 0x7468);
    w.planes.assign(static_cast<size_t>(w.FrameWidth()) * w.FrameHeight() * 3 / 2, 0);

    if (settings.audioChannels > 0) {
        vorbis_info_init(&w.vorbisInfo);
        if (vorbis_encode_init_vbr(&w.vorbisInfo, settings.audioChannels, settings.audioRate, 0.3f) != 0) {
            // hasAudio is still false here, so Release would pass over these settings.
            vorbis_info_clear(&w.vorbisInfo);
            error = "the Vorbis encoder refused the settings";
            w.Release();
            return false;
        }
        w.hasAudio = true;
        vorbis_comment_init(&w.vorbisComment);
        vorbis_analysis_init(&w.vorbisDsp, &w.vorbisInfo);
        vorbis_block_init(&w.vorbisDsp, &w.vorbisBlock);
        ogg_stream_init(&w.vorbisStream, 0x766f);
    }

    // Headers: each track's first page alone and first in the file, then the others.
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    ogg_page page;
    bool first = true;
    while (th_encode_flushheader(w.encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&w.theoraStream, &packet);
        // Only the identification packet is flushed at once. The other Theora headers wait in the
        // stream until the sound's first page is written, since Ogg wants the starting pages of
        // all tracks before any other page.
        if (first) {
            while (ogg_stream_flush(&w.theoraStream, &page) > 0) {
                w.WritePage(page);
            }
            first = false;
        }
    }
    th_comment_clear(&comment);
    if (w.hasAudio) {
        ogg_packet id;
        ogg_packet comments;
        ogg_packet books;
        vorbis_analysis_headerout(&w.vorbisDsp, &w.vorbisComment, &id, &comments, &books);
        ogg_stream_packetin(&w.vorbisStream, &id);
        while (ogg_stream_flush(&w.vorbisStream, &page) > 0) {
            w.WritePage(page);
        }
        ogg_stream_packetin(&w.vorbisStream, &comments);
        ogg_stream_packetin(&w.vorbisStream, &books);
        while (ogg_stream_flush(&w.vorbisStream, &page) > 0) {
            w.WritePage(page);
        }
    }
    // Flushing the rest here makes the first picture start on a fresh page, as the Ogg mapping of
    // Theora asks.
    while (ogg_stream_flush(&w.theoraStream, &page) > 0) {
        w.WritePage(page);
    }
    if (w.failed) {
        error = "cannot write " + path;
        w.Release();
        return false;
    }
    return true;
}

// Runs one picture behind: the picture given now is only converted and held, and the one before it
// is encoded. The first call therefore yields no picture page, and the final picture is written by
// Close.
bool ClipWriter::WriteFrame(const uint8_t* pixels, int32_t stride) {
    Impl& w = *m_impl;
    if (w.encoder == nullptr || pixels == nullptr || stride < w.settings.width) {
        return false;
    }
    // There is room for one picture only, so the held one has to be encoded before the conversion
    // below overwrites it.
    if (w.havePending && !w.EncodePending(false)) {
        w.failed = true;
    }
    int32_t fw = w.FrameWidth();
    int32_t fh = w.FrameHeight();
    uint8_t* y = w.planes.data();
    uint8_t* cb = y + static_cast<size_t>(fw) * fh;
    uint8_t* cr = cb + static_cast<size_t>(fw / 2) * (fh / 2);
    ConvertBgrxToYcbcr420(pixels, stride, w.settings.width, w.settings.height, y, fw, cb, cr, fw / 2);
    w.havePending = true;
    ++w.frames;
    w.CollectPages();
    w.WriteInterleaved(false);
    return !w.failed;
}

bool ClipWriter::WriteAudio(const float* const* channels, int32_t count) {
    Impl& w = *m_impl;
    if (!w.hasAudio || channels == nullptr || count < 0) {
        return false;
    }
    // Telling Vorbis that 0 samples were written means the end of the sound, so an empty call must
    // not get that far.
    if (count == 0) {
        return true;
    }
    // This memory belongs to the encoder, with room for count samples in each channel, and counts
    // as filled only after the vorbis_analysis_wrote call below.
    float** buffer = vorbis_analysis_buffer(&w.vorbisDsp, count);
    for (int32_t c = 0; c < w.settings.audioChannels; ++c) {
        for (int32_t i = 0; i < count; ++i) {
            buffer[c][i] = channels[c][i];
        }
    }
    vorbis_analysis_wrote(&w.vorbisDsp, count);
    w.DrainVorbis();
    w.CollectPages();
    w.WriteInterleaved(false);
    return !w.failed;
}

// Finishes the clip and tells whether all of it was written. False also when nothing is open, as
// on a second call, or when no picture was ever given.
bool ClipWriter::Close() {
    Impl& w = *m_impl;
    if (w.file == nullptr) {
        return false;
    }
    if (w.havePending && !w.EncodePending(true)) {
        w.failed = true;
    }
    if (w.hasAudio) {
        // Zero samples mark the end of the sound, which lets the drain bring out the last, partly
        // filled block.
        vorbis_analysis_wrote(&w.vorbisDsp, 0);
        w.DrainVorbis();
    }
    w.CollectPages();
    w.WriteInterleaved(true);
    bool ok = !w.failed && w.frames > 0;
    // Pushes out what the C library still buffers while a failure, such as a full disk, can still
    // be reported; Release does not look at the result of fclose.
    if (std::fflush(w.file) != 0) {
        ok = false;
    }
    w.Release();
    return ok;
}

}  // namespace video
