// Fuzzes the video kit with the input as a clip file: opened, played to its end by taking
// each next decoded frame, sought into its middle and played again, its sound decoded into
// a sink that checks each block. A clip that opens must be consistent: a picture of 1 to
// kMaxSide a side, frames of that size in ascending time, blocks of the channel count the
// sink was made for.
//
// Every whole page of the input is signed again first (its checksum recomputed): mutations
// would otherwise almost all end as pages the container drops, and never reach the decoders.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/video/video.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

class CheckingSink : public video::AudioSink {
public:
    explicit CheckingSink(int32_t channels) : m_channels(channels) {}
    void InsertData(const float* const* channels, int32_t count) override {
        Check(channels != nullptr && count > 0);
        for (int32_t c = 0; c < m_channels; ++c) {
            Check(channels[c] != nullptr);
            volatile float first = channels[c][0];
            volatile float last = channels[c][count - 1];
            (void)first;
            (void)last;
        }
    }
    void FreeStream() override {}

private:
    int32_t m_channels;
};

class CheckingFactory : public video::AudioSinkFactory {
public:
    std::unique_ptr<video::AudioSink> CreateSink(video::Clip&, int32_t channels, int32_t frequency) override {
        Check(channels >= 1 && channels <= 8 && frequency > 0);
        return std::make_unique<CheckingSink>(channels);
    }
};

// The container's page checksum: CRC-32, polynomial 0x04c11db7, no reflection, over the page
// with its checksum field zeroed.
void SignPages(std::vector<uint8_t>& bytes) {
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> out(256);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t crc = i << 24;
            for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
            out[i] = crc;
        }
        return out;
    }();
    size_t at = 0;
    while (at + 27 <= bytes.size()) {
        if (bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' || bytes[at + 3] != 'S') {
            ++at;
            continue;
        }
        size_t segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size()) break;
        size_t length = 27 + segments;
        for (size_t i = 0; i < segments; ++i) length += bytes[at + 27 + i];
        if (at + length > bytes.size()) break;
        for (int i = 0; i < 4; ++i) bytes[at + 22 + i] = 0;
        uint32_t crc = 0;
        for (size_t i = 0; i < length; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[at + i]) & 0xFF];
        for (int i = 0; i < 4; ++i) bytes[at + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
        at += length;
    }
}

// Plays from the clip's clock to the end; at most `limit` frames.
void Play(video::Clip& clip, int limit) {
    float last = -1.0f;
    for (int i = 0; i < limit && clip.SeekToNextFrame(); ++i) {
        const video::Frame* frame = clip.GetNextFrame();
        Check(frame != nullptr);
        Check(frame->width == clip.GetWidth() && frame->height == clip.GetHeight());
        Check(frame->stride == clip.GetStride() && frame->pixels != nullptr);
        Check(frame->time > last);
        last = frame->time;
        volatile uint8_t corner =
            frame->pixels[(static_cast<size_t>(frame->height - 1) * frame->stride + frame->width - 1) * 4];
        (void)corner;
        clip.PopFrame();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/wv-clip-fuzz-" + std::to_string(getpid()) + ".ogv";
    static CheckingFactory factory;
    static video::Manager manager(1);
    static const bool ready = [] {
        manager.SetAudioFactory(&factory);
        return true;
    }();
    (void)ready;

    std::vector<uint8_t> bytes(data, data + size);
    SignPages(bytes);
    FILE* file = std::fopen(path.c_str(), "wb");
    Check(file != nullptr);
    Check(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    Check(std::fclose(file) == 0);

    video::Clip* clip = manager.CreateClip(path, video::PixelMode::BGRX, 0, true);
    if (clip == nullptr) return 0;
    Check(clip->GetWidth() >= 1 && clip->GetWidth() <= video::kMaxSide);
    Check(clip->GetHeight() >= 1 && clip->GetHeight() <= video::kMaxSide);
    Check(clip->GetStride() >= clip->GetWidth());
    Check(clip->GetDuration() >= 0.0f && clip->GetFPS() > 0.0f);
    Play(*clip, 600);
    clip->Seek(clip->GetDuration() / 2.0f);
    Play(*clip, 600);
    manager.Update(1.0f);
    manager.DestroyClip(clip);
    return 0;
}
