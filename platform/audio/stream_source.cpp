// Decoding a sound file in pieces as the channel asks for them.
#include "platform/audio/stream_source.h"

namespace mixer::detail {

StreamSource::StreamSource(std::unique_ptr<SoundFile> file)
    : m_file(std::move(file)), m_length(m_file->DeclaredFrames()) {}

uint32_t StreamSource::Read(float* out, uint32_t frames) {
    if (m_atEnd || frames == 0) {
        return 0;
    }
    uint32_t got = m_file->Read(out, frames);
    m_position += got;
    if (got < frames) {
        // The real end, also of a damaged file whose header promised more.
        m_atEnd = true;
        m_length = m_position;
    } else if (m_position > m_length) {
        m_length = m_position;
    }
    return got;
}

int64_t StreamSource::Seek(int64_t frame) {
    int64_t landed = m_file->Seek(frame);
    if (landed < 0) {
        return -1;
    }
    m_position = landed;
    m_atEnd = false;
    return landed;
}

}  // namespace mixer::detail
