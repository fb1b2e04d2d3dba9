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

#include "platform/video/video.h"
#include "tests/support/ogg_pages.h"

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

    std::string bytes(reinterpret_cast<const char*>(data), size);
    testsupport::SignOggPages(bytes);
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
