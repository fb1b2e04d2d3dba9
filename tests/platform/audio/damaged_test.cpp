// Damaged, truncated and foreign sound files: an error code and silence, never a crash,
// whichever way they arrive (sample, stream from memory, stream from disk, module).
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/audio/audio_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace audiotest {
namespace {

using mixer::Error;
using mixer::Handle;

// One channel of 16 bits makes 2 bytes per frame, so 100 frames hold 200 bytes of sound.
std::string Wav16(uint32_t frames) { return Encode(FileKind::Wav16, kRate, 1, Sine(441.0, kRate, frames)); }

// The WAV with the 32-bit little-endian field at `offset` replaced.
std::string Patched(std::string bytes, size_t offset, uint32_t value) {
    // The value is copied in the host's own byte order, which is the file's order on a
    // little-endian host. The caller must keep offset + 4 within the bytes.
    std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
}

// The fixed seed gives the same bytes on every run, starting with 0xD3, so a failure can be
// repeated. The top byte is used because the low bits of such a generator repeat after a short
// cycle.
std::string Noise(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

struct Damage {
    const char* name;
    std::string bytes;
    Error refused;     // Error::Ok: the readable part plays
    // Counted in bytes of decoded sound, not in bytes of the file.
    int64_t maxBytes;  // when it plays: at most this long
};

std::vector<Damage> Table() {
    std::string ogg = Encode(FileKind::Ogg, kRate, 1, Sine(441.0, kRate, kRate));
    std::string flac = Encode(FileKind::Flac, kRate, 1, Sine(441.0, kRate, kRate));
    std::string mp3 = Encode(FileKind::Mp3, kRate, 1, Sine(441.0, kRate, kRate));
    std::string wav = Wav16(10000);
    // A copy, because the entries that cut the Ogg file short need its signature intact.
    std::string badOgg = ogg;
    badOgg[0] = 'X';
    // The WAV entries rely on a 44-byte header. Cutting at 44 + 1000 leaves 1000 bytes of sound,
    // and the file that claims a huge chunk at offset 40 really holds 100 frames, or 200 bytes.
    // The value 1 written at offset 20 covers two 16-bit fields: the format stays 1 and the
    // channel count after it becomes 0. Offset 24 is the sample rate. The FLAC file holds kRate
    // frames, 2 * kRate bytes, so half of it may give at most kRate bytes.
    return {
        {"empty", "", Error::FileForm, 0},
        {"text", "just some text, nothing to hear here", Error::FileForm, 0},
        {"png", std::string("\x89PNG\r\n\x1a\n", 8) + Noise(200), Error::FileForm, 0},
        {"noise", Noise(4096), Error::FileForm, 0},
        {"riff only", wav.substr(0, 12), Error::FileForm, 0},
        {"header without data", wav.substr(0, 44), Error::FileForm, 0},
        {"wav cut in its data", wav.substr(0, 44 + 1000), Error::Ok, 1000},
        {"wav claiming a huge data chunk", Patched(Wav16(100), 40, 0x7FFFFFF0u), Error::Ok, 200},
        {"wav with no channels", Patched(wav, 20, 0x00000001u), Error::FileForm, 0},
        {"wav at 1 Hz", Patched(wav, 24, 1u), Error::Format, 0},
        {"ogg without its signature", badOgg, Error::FileForm, 0},
        // libsndfile wants the last page of an Ogg file to know its length.
        {"ogg cut in half", ogg.substr(0, ogg.size() / 2), Error::FileForm, 0},
        {"ogg cut in its header", ogg.substr(0, 60), Error::FileForm, 0},
        {"flac cut in its header", flac.substr(0, 30), Error::FileForm, 0},
        {"flac cut in half", flac.substr(0, flac.size() / 2), Error::Ok, kRate},
        {"mp3 cut in half", mp3.substr(0, mp3.size() / 2), Error::Ok, kRate + 8000},
        {"mp3 cut in its first frames", mp3.substr(0, 600), Error::FileForm, 0},
    };
}

using DamagedFiles = ManualMixerTest;

TEST_F(DamagedFiles, GiveAnErrorCodeOrTheirReadablePartNeverACrash) {
    testsupport::TempDir dir;
    for (const Damage& damage : Table()) {
        SCOPED_TRACE(damage.name);
        std::vector<uint8_t> bytes(damage.bytes.begin(), damage.bytes.end());
        std::string path = dir.Write(std::string(damage.name) + ".snd", damage.bytes);
        Handle sample = m_mixer.SampleLoad(bytes.data(), bytes.size(), 2, false);
        // Each error is saved at once, before the next call can replace it.
        Error sampleError = mixer::LastError();
        Handle memory = m_mixer.StreamCreateMemory(bytes, true);
        Error memoryError = mixer::LastError();
        Handle disk = m_mixer.StreamCreateFile(path, false);
        Error diskError = mixer::LastError();
        if (damage.refused != Error::Ok) {
            EXPECT_EQ(sample, 0u);
            EXPECT_EQ(sampleError, damage.refused) << mixer::ErrorName(sampleError);
            EXPECT_EQ(memory, 0u);
            EXPECT_EQ(memoryError, damage.refused) << mixer::ErrorName(memoryError);
            EXPECT_EQ(disk, 0u);
            EXPECT_EQ(diskError, damage.refused) << mixer::ErrorName(diskError);
            // A refused file has given no handles, so there is nothing to play or free.
            continue;
        }
        // These are fatal because everything below needs valid handles; a failure here ends the
        // test and leaves the later entries untried.
        ASSERT_NE(sample, 0u) << mixer::ErrorName(sampleError);
        ASSERT_NE(memory, 0u) << mixer::ErrorName(memoryError);
        ASSERT_NE(disk, 0u) << mixer::ErrorName(diskError);
        mixer::SampleInfo info;
        ASSERT_TRUE(m_mixer.SampleGetInfo(sample, info));
        EXPECT_GT(info.length, 0);
        EXPECT_LE(info.length, damage.maxBytes);
        // Streams find the real end while they play, looping ones included.
        m_mixer.ChannelPlay(m_mixer.SampleGetChannel(sample), true);
        m_mixer.ChannelPlay(memory, false);
        m_mixer.ChannelPlay(disk, false);
        // The mix runs well past the end of the sound. By then the disk stream, which does not
        // loop, must have stopped, while the looping memory stream must have gone round and still
        // be playing.
        MixFrames(3 * kRate);
        EXPECT_EQ(m_mixer.ChannelIsActive(memory), mixer::Activity::Playing);
        EXPECT_EQ(m_mixer.ChannelIsActive(disk), mixer::Activity::Stopped);
        // The length is checked after playing because a damaged header may claim more than the
        // file holds, and the stream learns the real end only on reaching it.
        EXPECT_LE(m_mixer.ChannelGetLength(disk), damage.maxBytes);
        // The looping stream would otherwise play on into the mix of the next entry.
        m_mixer.StreamFree(memory);
        m_mixer.StreamFree(disk);
    }
}

TEST_F(DamagedFiles, RefusalIsLoggedWithItsCode) {
    // The capture has to exist before the load, or the message would be missed.
    testsupport::LogCapture log;
    std::string text = "not a sound";
    EXPECT_EQ(m_mixer.SampleLoad(text.data(), text.size(), 1, false), 0u);
    EXPECT_TRUE(log.Contains("not loaded (FILEFORM)")) << log.Text();
}

TEST_F(DamagedFiles, BadArgumentsAreRefused) {
    std::string wav = Wav16(100);
    EXPECT_EQ(m_mixer.SampleLoad(nullptr, 10, 1, false), 0u);
    EXPECT_EQ(mixer::LastError(), Error::IllParam);
    // The same bytes load further down with 1 as the third argument, so the 0 alone is what gets
    // refused here.
    EXPECT_EQ(m_mixer.SampleLoad(wav.data(), wav.size(), 0, false), 0u);
    EXPECT_EQ(mixer::LastError(), Error::IllParam);
    EXPECT_EQ(m_mixer.SampleGetChannel(0), 0u);
    EXPECT_EQ(mixer::LastError(), Error::Handle);
    // This load has to succeed for the next check to mean anything: the handle is valid, just of
    // the wrong kind.
    Handle sample = m_mixer.SampleLoad(wav.data(), wav.size(), 1, false);
    // A sample handle is no channel.
    EXPECT_FALSE(m_mixer.ChannelPlay(sample, true));
    EXPECT_EQ(mixer::LastError(), Error::Handle);
}

}  // namespace
}  // namespace audiotest
