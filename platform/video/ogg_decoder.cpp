/*
 * Reads an Ogg file with one Theora track and at most one Vorbis track, giving pictures as BGRX
 * pixels and sound as float samples to a sink. Open checks the headers, makes the decoders and
 * finds the duration; after that each DecodeFrame call pulls pages until the wanted picture is
 * complete, passing on the sound it meets on the way. Both header reading and decoding take their
 * pages from ReadPage, which shares one sync buffer and one file position. Decoding only moves
 * forward, so going back means Rewind, which opens the file again but keeps the keyframe positions
 * learned so far. A set of flags records what has been initialised, so that Close can undo a
 * half-finished Open.
 */
#include "platform/video/ogg_decoder.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/video/yuv_convert.h"

namespace video {

namespace decoder_detail {

// Bytes read a time, and the most the headers may take before the file is refused: the
// headers of a real clip fit in a few kilobytes.
constexpr size_t kReadChunk = 16384;
constexpr size_t kHeaderBudget = 4u << 20;
// The file's tail searched for the last picture's position.
constexpr long kTailBytes = 256 * 1024;
constexpr int32_t kMaxAudioChannels = 8;
// A packet still being gathered may not grow past these: a page only says its packet goes on,
// so a hostile file could otherwise make one packet as large as itself.
constexpr long kMaxSoundPacket = 1 << 20;

}  // namespace decoder_detail

OggDecoder::~OggDecoder() { Close(); }

// Each part is freed only if its flag or pointer says it exists, and is then reset, so a second
// call does nothing. The Vorbis block and synthesis state go before the settings they were made
// from.
void OggDecoder::Close() {
    if (m_vorbisReady) {
        vorbis_block_clear(&m_vorbisBlock);
        vorbis_dsp_clear(&m_vorbisDsp);
        m_vorbisReady = false;
    }
    if (m_hasVorbis) {
        ogg_stream_clear(&m_vorbisStream);
        m_hasVorbis = false;
    }
    if (m_infoOpen) {
        vorbis_comment_clear(&m_vorbisComment);
        vorbis_info_clear(&m_vorbisInfo);
        th_comment_clear(&m_theoraComment);
        th_info_clear(&m_theoraInfo);
        m_infoOpen = false;
    }
    if (m_decoder != nullptr) {
        th_decode_free(m_decoder);
        m_decoder = nullptr;
    }
    if (m_setup != nullptr) {
        th_setup_free(m_setup);
        m_setup = nullptr;
    }
    if (m_hasTheora) {
        ogg_stream_clear(&m_theoraStream);
        m_hasTheora = false;
    }
    if (m_syncOpen) {
        ogg_sync_clear(&m_sync);
        m_syncOpen = false;
    }
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

// Gives the next page of any track, reading the file a chunk at a time when the buffer holds no
// whole page. The page points into m_sync and is valid only until the next call. Budget shrinks by
// the bytes read, and less than one chunk left counts as the end of the file.
OggDecoder::PageRead OggDecoder::ReadPage(ogg_page& page, size_t& budget) {
    for (;;) {
        int result = ogg_sync_pageout(&m_sync, &page);
        if (result > 0) {
            return PageRead::Page;
        }
        // Bytes that form no page were passed over. The caller decides what that means:
        // ReadHeaders carries on, DecodeFrame reports damage.
        if (result < 0) {
            return PageRead::Skipped;
        }
        if (budget < decoder_detail::kReadChunk) {
            return PageRead::End;
        }
        char* buffer = ogg_sync_buffer(&m_sync, decoder_detail::kReadChunk);
        size_t got = buffer != nullptr ? std::fread(buffer, 1, decoder_detail::kReadChunk, m_file) : 0;
        if (got == 0) {
            return PageRead::End;
        }
        budget -= got;
        ogg_sync_wrote(&m_sync, static_cast<long>(got));
    }
}

bool OggDecoder::Open(const std::string& path, std::string& error) {
    Close();
    m_path = path;
    m_keyframes.clear();
    m_file = std::fopen(path.c_str(), "rb");
    if (m_file == nullptr) {
        error = "cannot open the file";
        return false;
    }
    ogg_sync_init(&m_sync);
    m_syncOpen = true;
    th_info_init(&m_theoraInfo);
    th_comment_init(&m_theoraComment);
    vorbis_info_init(&m_vorbisInfo);
    vorbis_comment_init(&m_vorbisComment);
    // Set before the headers are read, so that Close clears these four structures if reading
    // fails.
    m_infoOpen = true;
    if (!ReadHeaders(error)) {
        Close();
        return false;
    }
    m_decoder = th_decode_alloc(&m_theoraInfo, m_setup);
    if (m_decoder == nullptr) {
        error = "the Theora decoder refused the headers";
        Close();
        return false;
    }
    m_width = static_cast<int32_t>(m_theoraInfo.pic_width);
    m_height = static_cast<int32_t>(m_theoraInfo.pic_height);
    // CheckPicture has already refused a zero denominator. 30000 over 1001 gives about 29.97.
    m_fps = static_cast<double>(m_theoraInfo.fps_numerator) / m_theoraInfo.fps_denominator;
    if (m_hasVorbis) {
        if (vorbis_synthesis_init(&m_vorbisDsp, &m_vorbisInfo) != 0) {
            error = "the Vorbis decoder refused the headers";
            Close();
            return false;
        }
        vorbis_block_init(&m_vorbisDsp, &m_vorbisBlock);
        m_vorbisReady = true;
    }
    m_nextIndex = 0;
    // Has to come after the decoder is made and the Theora stream is known, as it uses both.
    FindDuration();
    return true;
}

// Starts again at picture 0. The sink and the keyframes are put back even when opening fails,
// though the decoder is then closed.
bool OggDecoder::Rewind(std::string& error) {
    AudioSink* sink = m_sink;
    // Open empties this list, but the positions stay true for the same file and let DecodeFrame
    // skip pictures on the next pass.
    std::vector<int64_t> keyframes = std::move(m_keyframes);
    std::string path = m_path;
    bool ok = Open(path, error);
    m_sink = sink;
    m_keyframes = std::move(keyframes);
    return ok;
}

// The most bytes that may wait in the Theora stream. A 1920 by 1088 frame allows 12533760 +
// 1048576 = 13582336.
long OggDecoder::MaxPictureBytes() const {
    // Twice the raw 4:4:4 picture and a margin: no coded picture comes near it.
    return static_cast<long>(m_theoraInfo.frame_width) * static_cast<long>(m_theoraInfo.frame_height) * 6 + (1L << 20);
}

// Keeps the list sorted and free of duplicates: DecodeFrame searches it by halving, and after a
// Rewind the same keyframes come by again.
void OggDecoder::NoteKeyframe(int64_t index) {
    auto at = std::lower_bound(m_keyframes.begin(), m_keyframes.end(), index);
    if (at == m_keyframes.end() || *at != index) {
        m_keyframes.insert(at, index);
    }
}

// Runs as soon as the identification header is parsed, before a decoder is allocated for these
// sizes. The coded frame is checked as well as the picture, because the decoder's memory depends
// on the frame.
bool OggDecoder::CheckPicture(std::string& error) const {
    const th_info& info = m_theoraInfo;
    if (info.pic_width == 0 || info.pic_height == 0 || info.pic_width > static_cast<ogg_uint32_t>(kMaxSide) ||
        info.pic_height > static_cast<ogg_uint32_t>(kMaxSide) ||
        info.frame_width > static_cast<ogg_uint32_t>(kMaxSide) ||
        info.frame_height > static_cast<ogg_uint32_t>(kMaxSide)) {
        error = "picture size " + std::to_string(info.pic_width) + "x" + std::to_string(info.pic_height) +
                " is not 1 to " + std::to_string(kMaxSide) + " a side";
        return false;
    }
    // The zero tests come first so that the division is never reached with a zero denominator.
    if (info.fps_numerator == 0 || info.fps_denominator == 0 ||
        static_cast<double>(info.fps_numerator) / info.fps_denominator > 1000.0) {
        error = "frame rate out of range";
        return false;
    }
    return true;
}

// Each track's first page starts it (bos) and holds its identification header, which is
// checked at once; the other header packets follow, three in all for Theora and three for
// Vorbis; the first picture packet ends the search.
bool OggDecoder::ReadHeaders(std::string& error) {
    int theoraHeaders = 0;
    int vorbisHeaders = 0;
    size_t budget = decoder_detail::kHeaderBudget;
    ogg_page page;
    ogg_packet packet;
    for (;;) {
        // Stops at three headers, so a picture packet that shares their page stays in the stream
        // for DecodeFrame.
        while (m_hasTheora && theoraHeaders < 3) {
            int got = ogg_stream_packetpeek(&m_theoraStream, &packet);
            if (got == 0) {
                break;
            }
            // A result of 0 would mean picture data in place of a header, which is damage too
            // while fewer than three have come.
            if (got < 0 || th_decode_headerin(&m_theoraInfo, &m_theoraComment, &m_setup, &packet) <= 0) {
                error = "damaged Theora headers";
                return false;
            }
            ogg_stream_packetout(&m_theoraStream, &packet);
            ++theoraHeaders;
        }
        while (m_hasVorbis && vorbisHeaders < 3) {
            int got = ogg_stream_packetpeek(&m_vorbisStream, &packet);
            if (got == 0) {
                break;
            }
            if (got < 0 || vorbis_synthesis_headerin(&m_vorbisInfo, &m_vorbisComment, &packet) != 0) {
                error = "damaged Vorbis headers";
                return false;
            }
            ogg_stream_packetout(&m_vorbisStream, &packet);
            ++vorbisHeaders;
        }
        if (m_hasTheora && theoraHeaders == 3 && (!m_hasVorbis || vorbisHeaders == 3)) {
            return true;
        }
        PageRead read = ReadPage(page, budget);
        if (read == PageRead::Skipped) {
            continue;
        }
        if (read == PageRead::End) {
            error = m_hasTheora ? "the file ends inside its headers" : "no Theora track";
            return false;
        }
        if (ogg_page_bos(&page)) {
            // The track's kind is unknown until its first packet is read, so the page goes into a
            // trial stream first.
            ogg_stream_state test;
            ogg_stream_init(&test, ogg_page_serialno(&page));
            ogg_stream_pagein(&test, &page);
            bool kept = false;
            if (ogg_stream_packetpeek(&test, &packet) == 1) {
                if (!m_hasTheora && th_decode_headerin(&m_theoraInfo, &m_theoraComment, &m_setup, &packet) > 0) {
                    ogg_stream_packetout(&test, &packet);
                    // The copy takes over the buffers of the trial stream, which must then not be
                    // cleared; only a stream that was not kept is. The flag is set before the
                    // check below so that Close frees the stream if the picture is refused.
                    std::memcpy(&m_theoraStream, &test, sizeof(test));
                    m_hasTheora = true;
                    theoraHeaders = 1;
                    kept = true;
                    if (!CheckPicture(error)) {
                        return false;
                    }
                } else if (!m_hasVorbis && vorbis_synthesis_idheader(&packet) == 1 &&
                           vorbis_synthesis_headerin(&m_vorbisInfo, &m_vorbisComment, &packet) == 0) {
                    ogg_stream_packetout(&test, &packet);
                    std::memcpy(&m_vorbisStream, &test, sizeof(test));
                    m_hasVorbis = true;
                    vorbisHeaders = 1;
                    kept = true;
                    if (m_vorbisInfo.channels < 1 || m_vorbisInfo.channels > decoder_detail::kMaxAudioChannels ||
                        m_vorbisInfo.rate < 1000 || m_vorbisInfo.rate > 192000) {
                        error = "sound format out of range";
                        return false;
                    }
                }
            }
            // Tracks of other kinds, and a second Theora or Vorbis track, end here, and their
            // later pages match neither serial number.
            if (!kept) {
                ogg_stream_clear(&test);
            }
            continue;
        }
        // All starting pages come before any other page in Ogg, so no Theora track can follow any
        // more.
        if (!m_hasTheora) {
            error = "no Theora track";
            return false;
        }
        if (ogg_page_serialno(&page) == m_theoraStream.serialno) {
            ogg_stream_pagein(&m_theoraStream, &page);
        } else if (m_hasVorbis && ogg_page_serialno(&page) == m_vorbisStream.serialno) {
            ogg_stream_pagein(&m_vorbisStream, &page);
        }
    }
}

// The duration is where the last picture ends: the granule position of the Theora track's
// last page, searched in the file's tail (the whole file when the tail holds none).
void OggDecoder::FindDuration() {
    m_duration = 0.0;
    // A second handle and a sync state of its own leave the reading position of m_file where the
    // headers ended.
    FILE* file = std::fopen(m_path.c_str(), "rb");
    if (file == nullptr) {
        return;
    }
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    // A file no larger than the tail starts at 0 the first time, and the test at the end of the
    // loop spares it a second pass.
    for (long start : {size > decoder_detail::kTailBytes ? size - decoder_detail::kTailBytes : 0L, 0L}) {
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        std::fseek(file, start, SEEK_SET);
        ogg_int64_t last = -1;
        ogg_page page;
        for (;;) {
            int result = ogg_sync_pageout(&sync, &page);
            if (result > 0) {
                if (ogg_page_serialno(&page) == m_theoraStream.serialno && ogg_page_granulepos(&page) >= 0) {
                    last = ogg_page_granulepos(&page);
                }
                continue;
            }
            // Starting at an arbitrary byte usually lands inside a page, so skipped bytes are
            // normal here.
            if (result < 0) {
                continue;
            }
            char* buffer = ogg_sync_buffer(&sync, decoder_detail::kReadChunk);
            size_t got = std::fread(buffer, 1, decoder_detail::kReadChunk, file);
            if (got == 0) {
                break;
            }
            ogg_sync_wrote(&sync, static_cast<long>(got));
        }
        ogg_sync_clear(&sync);
        if (last >= 0) {
            // The library gives the time at which that picture ends: 50 pictures at 25 a second
            // make 2.0.
            double end = th_granule_time(m_decoder, last);
            m_duration = end > 0.0 ? end : 0.0;
            break;
        }
        if (start == 0) {
            break;
        }
    }
    std::fclose(file);
}

// Decodes all the sound packets waiting. With deliver false the samples are thrown away but still
// decoded, because neighbouring Vorbis blocks overlap and the next one needs the one before. A
// packet that cannot be decoded is passed over without an error.
void OggDecoder::DecodeSound(bool deliver) {
    if (!m_vorbisReady) {
        return;
    }
    ogg_packet packet;
    while (ogg_stream_packetout(&m_vorbisStream, &packet) > 0) {
        if (vorbis_synthesis(&m_vorbisBlock, &packet) == 0) {
            vorbis_synthesis_blockin(&m_vorbisDsp, &m_vorbisBlock);
        }
        float** pcm = nullptr;
        int count = 0;
        while ((count = vorbis_synthesis_pcmout(&m_vorbisDsp, &pcm)) > 0) {
            if (deliver && m_sink != nullptr) {
                m_sink->InsertData(pcm, count);
            }
            // Marks the samples as used; without it the same ones would come back for ever.
            vorbis_synthesis_read(&m_vorbisDsp, count);
        }
    }
}

// Gives the first picture numbered firstIndex or later and puts its number in index. When
// firstIndex lies behind the current position, the next picture in the file is given instead.
OggDecoder::Result OggDecoder::DecodeFrame(int64_t firstIndex, uint8_t* pixels, int32_t stride, int64_t& index,
                                           std::string& error) {
    if (m_decoder == nullptr) {
        error = "not open";
        return Result::Damaged;
    }
    // Pictures before the last keyframe known at or before the first wanted one need not be
    // decoded at all: a keyframe stands on its own.
    auto known = std::upper_bound(m_keyframes.begin(), m_keyframes.end(), firstIndex);
    // With keyframes 0, 64 and 128 known and picture 100 wanted, this is 64: pictures before 64
    // are only counted, 64 to 99 are decoded but not converted, and 100 is returned. With none
    // known, decoding starts at 0.
    int64_t skipTo = known != m_keyframes.begin() ? *std::prev(known) : 0;
    ogg_packet packet;
    ogg_page page;
    // The largest size_t, so in practice only the end of the file stops the reading.
    size_t budget = static_cast<size_t>(-1);
    for (;;) {
        int got = ogg_stream_packetout(&m_theoraStream, &packet);
        if (got < 0) {
            error = "pictures missing in the Theora track";
            return Result::Damaged;
        }
        if (got > 0) {
            // One packet a picture (an empty one repeats the last), counted from 0.
            index = m_nextIndex++;
            if (th_packet_iskeyframe(&packet) == 1) {
                NoteKeyframe(index);
            }
            if (index < skipTo) {
                continue;
            }
            int result = th_decode_packetin(m_decoder, &packet, nullptr);
            // TH_DUPFRAME means the picture repeats the last one, which the decoder can still give
            // out.
            if (result != 0 && result != TH_DUPFRAME) {
                error = "a picture the Theora decoder cannot read";
                return Result::Damaged;
            }
            if (index < firstIndex) {
                continue;
            }
            th_ycbcr_buffer buffer;
            if (th_decode_ycbcr_out(m_decoder, buffer) != 0) {
                error = "the Theora decoder gave no picture";
                return Result::Damaged;
            }
            // Bit 0 of the format means full colour width and bit 1 full height: 4:2:0 is 0 and
            // shifts both, 4:2:2 is 2 and shifts only x, 4:4:4 is 3 and shifts neither.
            int32_t xShift = (m_theoraInfo.pixel_fmt & 1) ? 0 : 1;
            int32_t yShift = (m_theoraInfo.pixel_fmt & 2) ? 0 : 1;
            ConvertYcbcrToBgrx({buffer[0].data, buffer[0].stride}, {buffer[1].data, buffer[1].stride},
                               {buffer[2].data, buffer[2].stride}, xShift, yShift,
                               static_cast<int32_t>(m_theoraInfo.pic_x), static_cast<int32_t>(m_theoraInfo.pic_y),
                               m_width, m_height, pixels, stride);
            return Result::Frame;
        }
        PageRead read = ReadPage(page, budget);
        // Bytes left in the buffer at the end of the file belong to a page that was cut short.
        if (read == PageRead::End && m_sync.fill > m_sync.returned) {
            error = "the file ends inside a page";
            return Result::Damaged;
        }
        if (read == PageRead::End) {
            return Result::End;
        }
        if (read == PageRead::Skipped) {
            error = "bytes that are no Ogg page";
            return Result::Damaged;
        }
        if (ogg_page_serialno(&page) == m_theoraStream.serialno) {
            ogg_stream_pagein(&m_theoraStream, &page);
            // Every complete packet was taken out before this page was read, so what piles up here
            // is mostly one unfinished picture.
            if (m_theoraStream.body_fill - m_theoraStream.body_returned > MaxPictureBytes()) {
                error = "a picture larger than its size allows";
                return Result::Damaged;
            }
        } else if (m_hasVorbis && ogg_page_serialno(&page) == m_vorbisStream.serialno) {
            ogg_stream_pagein(&m_vorbisStream, &page);
            if (m_vorbisStream.body_fill - m_vorbisStream.body_returned > decoder_detail::kMaxSoundPacket) {
                error = "a block of sound larger than any encoder writes";
                return Result::Damaged;
            }
            // Sound of pictures being skipped is dropped; the rest goes out as it comes.
            DecodeSound(m_nextIndex >= firstIndex);
        }
    }
}

}  // namespace video
