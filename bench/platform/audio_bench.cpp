// CPU time to mix one second of sound (44100 frames, in 1024-frame blocks as the sound
// card asks for them) with 32 and 64 channels playing at once: looping mono and stereo
// samples at 22050, 32000, 44100 and 48000 Hz, every fourth channel pitched, all at
// different volumes and pans, so most channels resample. The "core_percent" counter is
// the CPU time as a share of one core while the second plays; the goal is under 2 for 32
// channels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kBlock = 1024;

// A 16-bit PCM WAV file of a two-second tone with some harmonics.
std::string MakeWav(uint32_t rate, uint16_t channels, double pitch) {
    const uint32_t frames = rate * 2;
    std::string pcm;
    for (uint32_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        double v = 0.5 * std::sin(2 * M_PI * pitch * t) + 0.2 * std::sin(2 * M_PI * pitch * 3.01 * t);
        for (uint16_t c = 0; c < channels; ++c) {
            int16_t s = static_cast<int16_t>(std::lround(v * (c == 0 ? 20000 : 15000)));
            pcm.append(reinterpret_cast<const char*>(&s), 2);
        }
    }
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    std::string wav = "RIFF" + u32(36 + static_cast<uint32_t>(pcm.size())) + "WAVEfmt " + u32(16) + u16(1) +
                      u16(channels) + u32(rate) + u32(rate * channels * 2) + u16(channels * 2) + u16(16) +
                      "data" + u32(static_cast<uint32_t>(pcm.size()));
    return wav + pcm;
}

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void BM_MixOneSecond(benchmark::State& state) {
    const int channelCount = static_cast<int>(state.range(0));
    mixer::Mixer mixer;
    mixer::MixerDesc desc;
    desc.rate = kRate;
    desc.output = mixer::Output::Manual;
    if (!mixer.Init(desc)) {
        state.SkipWithError("mixer init failed");
        return;
    }
    const struct {
        uint32_t rate;
        uint16_t channels;
        double pitch;
    } kinds[] = {{22050, 1, 220.0}, {44100, 2, 330.0}, {48000, 1, 440.0}, {32000, 2, 550.0}};
    std::vector<mixer::Handle> samples;
    for (const auto& kind : kinds) {
        std::string wav = MakeWav(kind.rate, kind.channels, kind.pitch);
        samples.push_back(mixer.SampleLoad(wav.data(), wav.size(), 64, true));
    }
    for (int i = 0; i < channelCount; ++i) {
        mixer::Handle channel = mixer.SampleGetChannel(samples[i % samples.size()]);
        mixer.ChannelSetAttribute(channel, mixer::Attribute::Volume, 0.2f + 0.8f * (i % 5) / 4.0f);
        mixer.ChannelSetAttribute(channel, mixer::Attribute::Pan, -1.0f + 2.0f * (i % 7) / 6.0f);
        if (i % 4 == 3) {
            float frequency = 0.0f;
            mixer.ChannelGetAttribute(channel, mixer::Attribute::Frequency, frequency);
            mixer.ChannelSetAttribute(channel, mixer::Attribute::Frequency, frequency * 1.12f);
        }
        mixer.ChannelPlay(channel, true);
    }

    std::vector<float> block(kBlock * 2);
    double cpu = 0.0;
    for (auto _ : state) {
        double start = ThreadSeconds();
        for (uint32_t done = 0; done < kRate; done += kBlock) {
            mixer.Mix(block.data(), std::min(kBlock, kRate - done));
        }
        benchmark::DoNotOptimize(block.data());
        cpu += ThreadSeconds() - start;
    }
    state.counters["core_percent"] = 100.0 * cpu / static_cast<double>(state.iterations());
}

BENCHMARK(BM_MixOneSecond)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
