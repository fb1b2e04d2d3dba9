#pragma once
// Reads one Ogg file: the first Theora track's pictures and the first Vorbis track's sound.
// One thread at a time; the clip keeps it under its decode lock.

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/video/video.h"

namespace video {

class OggDecoder {
public:
    enum class Result { Frame, End, Damaged };

    OggDecoder() = default;
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    // Opens the file and reads every header; false with `error` when it is no clip we
    // play (missing, not Ogg, no Theora track, damaged headers, a picture above kMaxSide).
    bool Open(const std::string& path, std::string& error);
    // Back before the first picture (the file is read again from its start); the keyframes
    // seen so far are remembered, so a later DecodeFrame skips to the one before its target.
    bool Rewind(std::string& error);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    double Fps() const { return m_fps; }
    double Duration() const { return m_duration; }
    bool HasAudio() const { return m_hasVorbis; }
    int32_t AudioChannels() const { return m_hasVorbis ? m_vorbisInfo.channels : 0; }
    int32_t AudioRate() const { return m_hasVorbis ? static_cast<int32_t>(m_vorbisInfo.rate) : 0; }

    // Where decoded sound goes; null drops it.
    void SetAudioSink(AudioSink* sink) { m_sink = sink; }

    // Decodes pictures until one at or after frame `firstIndex` comes out and converts it
    // into `pixels` (Height() rows, `stride` pixels apart); earlier ones and their sound
    // are skipped. Frame: `index` is its number from 0. End: the file ended. Damaged:
    // `error` says what.
    Result DecodeFrame(int64_t firstIndex, uint8_t* pixels, int32_t stride, int64_t& index, std::string& error);

private:
    enum class PageRead { Page, End, Skipped };

    PageRead ReadPage(ogg_page& page, size_t& budget);
    bool ReadHeaders(std::string& error);
    bool CheckPicture(std::string& error) const;
    void FindDuration();
    void DecodeSound(bool deliver);
    void NoteKeyframe(int64_t index);
    long MaxPictureBytes() const;
    void Close();

    std::string m_path;
    FILE* m_file = nullptr;
    ogg_sync_state m_sync{};
    bool m_syncOpen = false;

    ogg_stream_state m_theoraStream{};
    bool m_hasTheora = false;
    th_info m_theoraInfo{};
    th_comment m_theoraComment{};
    th_setup_info* m_setup = nullptr;
    th_dec_ctx* m_decoder = nullptr;
    bool m_infoOpen = false;

    ogg_stream_state m_vorbisStream{};
    bool m_hasVorbis = false;
    vorbis_info m_vorbisInfo{};
    vorbis_comment m_vorbisComment{};
    vorbis_dsp_state m_vorbisDsp{};
    vorbis_block m_vorbisBlock{};
    bool m_vorbisReady = false;

    AudioSink* m_sink = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    double m_fps = 0.0;
    double m_duration = 0.0;
    int64_t m_nextIndex = 0;           // the number of the next picture packet
    std::vector<int64_t> m_keyframes;  // pictures seen to be keyframes, ascending; kept over Rewind
};

}  // namespace video
