// Whole-file decoding for samples, and reading them back.
#include "platform/audio/sample_source.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/sound_file.h"

namespace mixer::detail {

std::shared_ptr<const SampleData> DecodeSample(const void* data, size_t size, Error& error, std::string& reason) {
    // The input is copied into a vector that the SoundFile shares, so the caller may free `data`
    // once this returns.
    auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<const uint8_t*>(data),
                                                        static_cast<const uint8_t*>(data) + size);
    std::unique_ptr<SoundFile> file = SoundFile::OpenMemory(std::move(bytes), error, reason);
    if (!file) {
        return nullptr;
    }
    auto sample = std::make_shared<SampleData>();
    sample->rate = file->Rate();
    sample->channels = file->Channels();
    // The header's frame count is only a hint: a damaged file may claim any number.
    constexpr int64_t kReserveLimit = int64_t{1} << 22;
    // Caps the up-front allocation at 4194304 frames. A longer sound still decodes, since the
    // insert below grows the vector.
    sample->samples.reserve(static_cast<size_t>(std::min(file->DeclaredFrames(), kReserveLimit)) * sample->channels);
    constexpr uint32_t kChunk = 4096;
    std::vector<float> chunk(size_t{kChunk} * sample->channels);
    for (;;) {
        uint32_t got = file->Read(chunk.data(), kChunk);
        if (got == 0) {
            break;
        }
        // Checked before the insert, so a sound of exactly kMaxSampleFrames passes and one frame
        // more is refused.
        if (sample->frames + got > kMaxSampleFrames) {
            error = Error::Mem;
            reason = "sound too long for a sample";
            return nullptr;
        }
        // The last read may fill only part of the chunk, so just `got` frames are taken. A short
        // read does not end the loop; only a read of 0 does.
        sample->samples.insert(sample->samples.end(), chunk.begin(), chunk.begin() + size_t{got} * sample->channels);
        sample->frames += got;
    }
    // Opening checks only the count in the header, so a file that declares frames but decodes to
    // none is caught here.
    if (sample->frames == 0) {
        error = Error::FileForm;
        reason = "no sound data";
        return nullptr;
    }
    sample->samples.shrink_to_fit();
    return sample;
}

SampleSource::SampleSource(std::shared_ptr<const SampleData> data) : m_data(std::move(data)) {}

uint32_t SampleSource::Read(float* out, uint32_t frames) {
    // With 1000 frames in the sample and the position at 900, a request for 512 gives 100.
    int64_t count = std::min<int64_t>(frames, std::max<int64_t>(m_data->frames - m_position, 0));
    if (count <= 0) {
        return 0;
    }
    size_t channels = m_data->channels;
    std::memcpy(out, m_data->samples.data() + static_cast<size_t>(m_position) * channels,
                static_cast<size_t>(count) * channels * sizeof(float));
    m_position += count;
    return static_cast<uint32_t>(count);
}

int64_t SampleSource::Seek(int64_t frame) {
    // Landing on m_data->frames itself is allowed: AtEnd() is then true and the next Read gives 0.
    m_position = std::clamp<int64_t>(frame, 0, m_data->frames);
    return m_position;
}

}  // namespace mixer::detail
