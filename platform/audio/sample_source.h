#pragma once
// Samples: a sound file decoded whole into memory, and the source that plays it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/source.h"

namespace mixer::detail {

struct SampleData {
    uint32_t rate = 0;
    uint32_t channels = 0;
    int64_t frames = 0;
    std::vector<float> samples;  // frames × channels, interleaved
};

// Frames a sample may hold: about twelve minutes at 44100 Hz. Longer sounds are meant
// to be streamed.
constexpr int64_t kMaxSampleFrames = int64_t{1} << 25;

// Null with `error` and `reason` set when the bytes are no sound we can decode, or decode
// to no frames (FileForm) or to more than kMaxSampleFrames (Mem).
std::shared_ptr<const SampleData> DecodeSample(const void* data, size_t size, Error& error, std::string& reason);

class SampleSource : public Source {
public:
    explicit SampleSource(std::shared_ptr<const SampleData> data);

    uint32_t Rate() const override { return m_data->rate; }
    uint32_t Channels() const override { return m_data->channels; }
    int64_t Length() const override { return m_data->frames; }
    uint32_t Read(float* out, uint32_t frames) override;
    bool AtEnd() const override { return m_position >= m_data->frames; }
    int64_t Seek(int64_t frame) override;

private:
    std::shared_ptr<const SampleData> m_data;
    int64_t m_position = 0;
};

}  // namespace mixer::detail
