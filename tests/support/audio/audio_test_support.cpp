// Test sound files through libsndfile's writer, and a module built byte by byte.
#include "tests/support/audio/audio_test_support.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>

namespace audiotest {

namespace {

// libsndfile's virtual I/O writing into a string.
struct MemoryFile {
    std::string bytes;
    // Shared by reads, writes and seeks, like the offset of an ordinary file.
    sf_count_t position = 0;

    static sf_count_t Length(void* user) { return static_cast<sf_count_t>(Self(user).bytes.size()); }
    static sf_count_t Seek(sf_count_t offset, int whence, void* user) {
        MemoryFile& self = Self(user);
        sf_count_t base = whence == SEEK_CUR ? self.position
                          : whence == SEEK_END ? static_cast<sf_count_t>(self.bytes.size())
                                               : 0;
        // Not clamped: with 10 bytes, SEEK_END and -4 give 6, while an offset past the end is kept
        // and Write fills the gap.
        self.position = base + offset;
        return self.position;
    }
    static sf_count_t Read(void* out, sf_count_t count, void* user) {
        MemoryFile& self = Self(user);
        sf_count_t size = static_cast<sf_count_t>(self.bytes.size());
        // Cuts the read at the end: with 10 bytes, position 8 and a count of 4, n is 2. The lower
        // bound of 0 covers a position past the end, where a negative n would turn into a huge
        // size_t.
        sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - self.position));
        std::memcpy(out, self.bytes.data() + self.position, static_cast<size_t>(n));
        self.position += n;
        return n;
    }
    static sf_count_t Write(const void* data, sf_count_t count, void* user) {
        MemoryFile& self = Self(user);
        size_t end = static_cast<size_t>(self.position + count);
        // Grows only when the write passes the end, so libsndfile can seek back and rewrite a
        // header without changing the length.
        if (self.bytes.size() < end) {
            self.bytes.resize(end);
        }
        std::memcpy(self.bytes.data() + self.position, data, static_cast<size_t>(count));
        self.position += count;
        return count;
    }
    static sf_count_t Tell(void* user) { return Self(user).position; }
    static MemoryFile& Self(void* user) { return *static_cast<MemoryFile*>(user); }
};

int FormatOf(FileKind kind) {
    switch (kind) {
    case FileKind::WavFloat:
        return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    case FileKind::Wav16:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case FileKind::Ogg:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case FileKind::Flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case FileKind::Mp3:
        return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    // Reached only by a value outside the enumerators above.
    return 0;
}

void Put16(std::string& out, size_t at, uint16_t value) {
    out[at] = static_cast<char>(value >> 8);  // modules are big-endian
    out[at + 1] = static_cast<char>(value & 0xFF);
}

}  // namespace

// Samples are interleaved, and channels must not be 0, since it divides their number: 6 samples in
// 2 channels are 3 frames. A failed open records a test failure and returns an empty string.
std::string Encode(FileKind kind, uint32_t rate, uint32_t channels, const std::vector<float>& samples) {
    MemoryFile file;
    SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read, &MemoryFile::Write,
                     &MemoryFile::Tell};
    SF_INFO info{};
    info.samplerate = static_cast<int>(rate);
    info.channels = static_cast<int>(channels);
    info.format = FormatOf(kind);
    SNDFILE* out = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    EXPECT_NE(out, nullptr) << sf_strerror(nullptr);
    if (!out) {
        return std::string();
    }
    sf_writef_float(out, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
    // Closing finishes the file through the callbacks, so bytes is complete only after this.
    sf_close(out);
    return file.bytes;
}

std::vector<float> Constant(float value, uint32_t frames, uint32_t channels) {
    // Widened before multiplying, so the product does not wrap at 32 bits.
    return std::vector<float>(size_t{frames} * channels, value);
}

std::vector<float> Ramp(uint32_t frames, float scale) {
    std::vector<float> samples(frames);
    for (uint32_t i = 0; i < frames; ++i) {
        // Stops one step short of scale: 4 frames at scale 1 give 0, 0.25, 0.5 and 0.75.
        samples[i] = scale * static_cast<float>(i) / static_cast<float>(frames);
    }
    return samples;
}

std::vector<float> Sine(double hz, uint32_t rate, uint32_t frames) {
    std::vector<float> samples(frames);
    for (uint32_t i = 0; i < frames; ++i) {
        // Half amplitude, so the wave stays within -0.5 to 0.5.
        samples[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * hz * i / rate));
    }
    return samples;
}

std::string MakeModule() {
    // Title (20), 31 sample headers (30 each), song length, restart, order table (128),
    // "M.K.", one pattern (64 rows × 4 channels × 4 bytes), sample data.
    constexpr size_t kHeader = 20 + 31 * 30 + 1 + 1 + 128 + 4;
    constexpr size_t kPattern = 64 * 4 * 4;
    constexpr size_t kSampleBytes = 32;
    // 1084 + 1024 + 32 = 2140 bytes, zeroed, so the other 30 samples and the unused cells are
    // empty without being written.
    std::string mod(kHeader + kPattern + kSampleBytes, '\0');
    std::memcpy(mod.data(), "test module", 11);
    size_t sample = 20;  // sample 1: a 32-byte square wave looping over its whole length
    std::memcpy(mod.data() + sample, "square", 6);
    Put16(mod, sample + 22, kSampleBytes / 2);  // length in words
    mod[sample + 25] = 64;                      // volume
    Put16(mod, sample + 26, 0);                 // loop start
    Put16(mod, sample + 28, kSampleBytes / 2);  // loop length
    size_t song = 20 + 31 * 30;
    mod[song] = 1;      // one position
    mod[song + 1] = 127;
    mod[song + 2] = 0;  // that position plays pattern 0
    // 130 is the length byte, the restart byte and the 128 orders, so the tag ends exactly at
    // kHeader.
    std::memcpy(mod.data() + song + 130, "M.K.", 4);
    // Row 0, channel 1: sample 1 at period 428 (C-2). Row 15: pattern break, so the song
    // is 16 rows of 0.12 s at the default speed and tempo.
    size_t pattern = kHeader;
    // A cell's first byte holds the sample number's high four bits and the period's. 428 is 0x1AC,
    // so the bytes are 0x01 and 0xAC; the third, 0x10, has the sample's low bits, 1, above effect
    // 0.
    mod[pattern + 0] = static_cast<char>(0x00 | (428 >> 8));
    mod[pattern + 1] = static_cast<char>(428 & 0xFF);
    mod[pattern + 2] = 0x10;
    // A row is 4 cells of 4 bytes, hence 16. In the third byte 0x0D means no sample and effect D,
    // the break.
    size_t breakCell = pattern + 15 * 16;
    mod[breakCell + 2] = 0x0D;
    for (size_t i = 0; i < kSampleBytes; ++i) {
        mod[kHeader + kPattern + i] = static_cast<char>(i < kSampleBytes / 2 ? 64 : -64);
    }
    return mod;
}

void ManualMixerTest::SetUp() {
    mixer::MixerDesc desc;
    desc.rate = kRate;
    desc.output = mixer::Output::Manual;
    // A fatal failure here makes gtest skip the test body, so no test runs on a mixer that did not
    // start.
    ASSERT_TRUE(m_mixer.Init(desc));
}

std::vector<float> ManualMixerTest::MixFrames(uint32_t frames) {
    // Two floats a frame, for stereo. The filler lies far outside normal sample values, so any the
    // mixer leaves unwritten stand out.
    std::vector<float> out(size_t{frames} * 2, -99.0f);
    EXPECT_TRUE(m_mixer.Mix(out.data(), frames));
    return out;
}

mixer::Handle ManualMixerTest::LoadSample(const std::string& bytes, uint32_t maxChannels, bool loop) {
    mixer::Handle sample = m_mixer.SampleLoad(bytes.data(), bytes.size(), maxChannels, loop);
    EXPECT_NE(sample, 0u) << mixer::ErrorName(mixer::LastError());
    return sample;
}

mixer::Handle ManualMixerTest::PlaySamples(const std::vector<float>& samples, uint32_t rate,
                                           uint32_t channels, bool loop) {
    // Float WAV stores the samples without rounding them to 16 bits, so tests can compare the mix
    // with the values they passed in.
    mixer::Handle sample = LoadSample(Encode(FileKind::WavFloat, rate, channels, samples), 4, loop);
    mixer::Handle channel = m_mixer.SampleGetChannel(sample);
    EXPECT_NE(channel, 0u);
    EXPECT_TRUE(m_mixer.ChannelPlay(channel, true));
    return channel;
}

}  // namespace audiotest
