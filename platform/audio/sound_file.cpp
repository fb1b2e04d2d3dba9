// libsndfile behind SoundFile: virtual I/O over memory, error mapping, float reads.
#include "platform/audio/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace mixer::detail {

// libsndfile's virtual I/O over a byte vector the reader shares.
struct SoundFile::MemoryReader {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    sf_count_t position = 0;

    static sf_count_t Length(void* user) {
        return static_cast<sf_count_t>(static_cast<MemoryReader*>(user)->bytes->size());
    }
    // Works out the new position from the start, the current position or the end. With 100 bytes,
    // an offset of -10 from SEEK_END lands on 90.
    static sf_count_t SeekTo(sf_count_t offset, int whence, void* user) {
        auto* self = static_cast<MemoryReader*>(user);
        sf_count_t size = static_cast<sf_count_t>(self->bytes->size());
        sf_count_t base = whence == SEEK_CUR ? self->position : whence == SEEK_END ? size : 0;
        sf_count_t target = base + offset;
        // A target before the first byte is refused and the position stays where it was.
        if (target < 0) {
            return -1;
        }
        self->position = target;  // past the end is allowed; reads there give nothing
        return target;
    }
    static sf_count_t ReadBytes(void* out, sf_count_t count, void* user) {
        auto* self = static_cast<MemoryReader*>(user);
        sf_count_t size = static_cast<sf_count_t>(self->bytes->size());
        // The position may lie past the end after a seek. Without this test the subtraction below
        // would go negative and turn into a huge size in memcpy.
        if (count <= 0 || self->position >= size) {
            return 0;
        }
        sf_count_t n = std::min(count, size - self->position);
        std::memcpy(out, self->bytes->data() + self->position, static_cast<size_t>(n));
        self->position += n;
        return n;
    }
    // Sounds are opened with SFM_READ only; this fills the write slot of the callback table and
    // reports 0 bytes written.
    static sf_count_t WriteBytes(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* user) { return static_cast<MemoryReader*>(user)->position; }
};

// The same over a file on disk.
struct SoundFile::DiskReader {
    // Owned by this reader and closed by its destructor.
    std::FILE* file = nullptr;

    ~DiskReader() {
        if (file) {
            std::fclose(file);
        }
    }
    static std::FILE* File(void* user) { return static_cast<DiskReader*>(user)->file; }
    // Measures the file by seeking to its end and asking for the offset there.
    static sf_count_t Length(void* user) {
        std::FILE* file = File(user);
        off_t here = ftello(file);
        fseeko(file, 0, SEEK_END);
        off_t size = ftello(file);
        // Puts the read position back, so asking for the length between two reads does not disturb
        // them.
        fseeko(file, here, SEEK_SET);
        return size;
    }
    // fseeko only tells success or failure, while libsndfile expects the new offset, so that is
    // asked for separately.
    static sf_count_t SeekTo(sf_count_t offset, int whence, void* user) {
        std::FILE* file = File(user);
        if (fseeko(file, offset, whence) != 0) {
            return -1;
        }
        return ftello(file);
    }
    // An element size of 1 makes fread's result a byte count, which is what libsndfile expects
    // back.
    static sf_count_t ReadBytes(void* out, sf_count_t count, void* user) {
        return count <= 0 ? 0 : static_cast<sf_count_t>(std::fread(out, 1, static_cast<size_t>(count), File(user)));
    }
    static sf_count_t WriteBytes(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* user) { return ftello(File(user)); }
};

namespace {

// Sorts libsndfile's open errors into the mixer's own: a failure of the system's I/O, a known
// container with an encoding that cannot be decoded, and everything else.
Error ErrorFromOpen(int code) {
    switch (code) {
        case SF_ERR_SYSTEM:
            return Error::FileOpen;
        case SF_ERR_UNSUPPORTED_ENCODING:
            return Error::Codec;
        default:  // unrecognised or malformed
            return Error::FileForm;
    }
}

}  // namespace

std::unique_ptr<SoundFile> SoundFile::OpenPath(const std::string& path, Error& error, std::string& reason) {
    // Read through our own I/O: libsndfile given a path also guesses formats from the
    // file name, and would take any bytes named ".snd" or ".raw" for sound.
    std::FILE* handle = std::fopen(path.c_str(), "rb");
    if (!handle) {
        error = Error::FileOpen;
        reason = "cannot open the file";
        return nullptr;
    }
    std::unique_ptr<SoundFile> file(new SoundFile());
    // Once the handle is stored in the DiskReader, every return below closes it through the
    // destructors.
    file->m_disk = std::make_unique<DiskReader>();
    file->m_disk->file = handle;
    // The callbacks must stand in the order of SF_VIRTUAL_IO's fields: length, seek, read, write,
    // tell.
    SF_VIRTUAL_IO io{&DiskReader::Length, &DiskReader::SeekTo, &DiskReader::ReadBytes, &DiskReader::WriteBytes,
                     &DiskReader::Tell};
    // The callbacks get the DiskReader's own address. It lives on the heap and m_disk keeps it, so
    // the address stays valid when the SoundFile is handed to the caller.
    if (!file->Open(io, file->m_disk.get(), error, reason)) {
        return nullptr;
    }
    return file;
}

std::unique_ptr<SoundFile> SoundFile::OpenMemory(std::shared_ptr<const std::vector<uint8_t>> bytes, Error& error,
                                                 std::string& reason) {
    // A null pointer must be turned away here, because the reader's callbacks use `bytes` without
    // a check.
    if (!bytes || bytes->empty()) {
        error = Error::FileForm;
        reason = "no data";
        return nullptr;
    }
    std::unique_ptr<SoundFile> file(new SoundFile());
    file->m_memory = std::make_unique<MemoryReader>();
    // The reader becomes a shared owner, so the bytes live at least as long as this SoundFile.
    file->m_memory->bytes = std::move(bytes);
    SF_VIRTUAL_IO io{&MemoryReader::Length, &MemoryReader::SeekTo, &MemoryReader::ReadBytes, &MemoryReader::WriteBytes,
                     &MemoryReader::Tell};
    if (!file->Open(io, file->m_memory.get(), error, reason)) {
        return nullptr;
    }
    return file;
}

// Shared last step of OpenPath and OpenMemory, which differ only in the callbacks and the reader
// passed as `user`. The reader must already be stored in the SoundFile, as libsndfile calls back
// into it during the open and on later reads and seeks.
bool SoundFile::Open(SF_VIRTUAL_IO& io, void* user, Error& error, std::string& reason) {
    SF_INFO info{};
    m_file = sf_open_virtual(&io, SFM_READ, &info, user);
    if (!m_file) {
        // A failed open leaves no handle to ask, so the error is read with a null one, which gives
        // libsndfile's last open error.
        error = ErrorFromOpen(sf_error(nullptr));
        reason = sf_strerror(nullptr);
        return false;
    }
    // Negative values become 0 before the unsigned cast, where -1 would turn into 4294967295.
    m_rate = static_cast<uint32_t>(std::max(info.samplerate, 0));
    m_channels = static_cast<uint32_t>(std::max(info.channels, 0));
    m_frames = std::max<sf_count_t>(info.frames, 0);
    // On this and the next refusal m_file is already open; the caller then drops the SoundFile,
    // whose destructor closes it.
    if (m_channels < 1 || m_channels > 8 || m_rate < Mixer::kMinRate || m_rate > Mixer::kMaxRate) {
        error = Error::Format;
        reason = "unsupported rate or channel count";
        return false;
    }
    if (m_frames == 0) {
        error = Error::FileForm;
        reason = "no sound data";
        return false;
    }
    // Integer data normalised to -1..1; float data is passed on as it is.
    sf_command(m_file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    return true;
}

SoundFile::~SoundFile() {
    // Null when the open failed. The destructor's body runs before the members are destroyed, so
    // sf_close can still use the reader in m_memory or m_disk.
    if (m_file) {
        sf_close(m_file);
    }
}

// Counts in frames, not single samples, so `out` needs room for frames × Channels() floats. Both
// the end and a failed read come back as 0.
uint32_t SoundFile::Read(float* out, uint32_t frames) {
    sf_count_t got = sf_readf_float(m_file, out, frames);
    return got > 0 ? static_cast<uint32_t>(got) : 0;
}

// `frame` counts from the start of the sound, whatever was read before.
int64_t SoundFile::Seek(int64_t frame) {
    sf_count_t landed = sf_seek(m_file, frame, SEEK_SET);
    if (landed < 0) {
        sf_error(m_file);  // clears the file's error state for later reads
        return -1;
    }
    return landed;
}

}  // namespace mixer::detail
