#pragma once
// An open sound file (WAV, Ogg Vorbis, FLAC, MP3, ...) read through libsndfile, from disk
// or from bytes in memory, as float frames.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

typedef struct sf_private_tag SNDFILE;
struct SF_VIRTUAL_IO;

namespace mixer::detail {

class SoundFile {
public:
    // Null with `error` set when it cannot be opened (FileOpen), is no sound file we know
    // or holds no frames (FileForm), uses an encoding we cannot decode (Codec) or has a rate or channel count
    // outside what the mixer plays (Format). `reason` gets libsndfile's words.
    static std::unique_ptr<SoundFile> OpenPath(const std::string& path, Error& error, std::string& reason);
    // Reads from `bytes`, which must outlive the file: the shared owner keeps them.
    static std::unique_ptr<SoundFile> OpenMemory(std::shared_ptr<const std::vector<uint8_t>> bytes, Error& error,
                                                 std::string& reason);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    uint32_t Rate() const { return m_rate; }
    uint32_t Channels() const { return m_channels; }
    // As the header says; may be more than the data holds.
    int64_t DeclaredFrames() const { return m_frames; }
    // Frames read, normalised to -1..1; fewer at the end or at damaged data.
    uint32_t Read(float* out, uint32_t frames);
    // The frame landed on, -1 when the file cannot seek there.
    int64_t Seek(int64_t frame);

private:
    struct MemoryReader;
    struct DiskReader;
    SoundFile() = default;
    bool Open(SF_VIRTUAL_IO& io, void* user, Error& error, std::string& reason);

    SNDFILE* m_file = nullptr;
    std::unique_ptr<MemoryReader> m_memory;
    std::unique_ptr<DiskReader> m_disk;  // closed after m_file, which reads through it
    uint32_t m_rate = 0;
    uint32_t m_channels = 0;
    int64_t m_frames = 0;
};

}  // namespace mixer::detail
