/*
 * Plays a sound by decoding each Read from the open file, keeping only a position, a length and an
 * end flag between calls. The length starts as the header's claim and is corrected as reads show
 * otherwise.
 */
#pragma once
// File streams: a sound file decoded while it plays.

#include <cstdint>
#include <memory>

#include "platform/audio/sound_file.h"
#include "platform/audio/source.h"

namespace mixer::detail {

class StreamSource : public Source {
public:
    // `file` must not be null: the constructor asks it for its declared length.
    explicit StreamSource(std::unique_ptr<SoundFile> file);

    uint32_t Rate() const override { return m_file->Rate(); }
    uint32_t Channels() const override { return m_file->Channels(); }
    int64_t Length() const override { return m_length; }
    uint32_t Read(float* out, uint32_t frames) override;
    bool AtEnd() const override { return m_atEnd; }
    int64_t Seek(int64_t frame) override;

private:
    // Must stay declared before m_length, whose initialiser reads through it.
    std::unique_ptr<SoundFile> m_file;
    int64_t m_length = 0;
    int64_t m_position = 0;
    // Set by a short read, not by comparing positions; a successful Seek clears it.
    bool m_atEnd = false;
};

}  // namespace mixer::detail
