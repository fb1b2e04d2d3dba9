// The push queue: appends from producers, takes from the mixing thread.
#include "platform/audio/push_source.h"

#include <algorithm>
#include <cstring>

namespace mixer::detail {

size_t PushQueue::Put(const float* frames, uint32_t frameCount) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Drop what was already taken before growing, so the buffer stays about as large as
    // the longest backlog.
    if (m_read > 0 && m_read * 2 >= m_samples.size()) {
        m_samples.erase(m_samples.begin(), m_samples.begin() + static_cast<std::ptrdiff_t>(m_read));
        m_read = 0;
    }
    m_samples.insert(m_samples.end(), frames, frames + size_t{frameCount} * m_channels);
    return m_samples.size() - m_read;
}

uint32_t PushQueue::Take(float* out, uint32_t frames) {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t available = (m_samples.size() - m_read) / m_channels;
    size_t count = std::min<size_t>(frames, available);
    if (count == 0) {
        return 0;
    }
    std::memcpy(out, m_samples.data() + m_read, count * m_channels * sizeof(float));
    m_read += count * m_channels;
    if (m_read == m_samples.size()) {
        m_samples.clear();
        m_read = 0;
    }
    return static_cast<uint32_t>(count);
}

bool PushQueue::Empty() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_read == m_samples.size();
}

PushSource::PushSource(uint32_t rate, uint32_t channels, std::shared_ptr<PushQueue> queue)
    : m_rate(rate), m_channels(channels), m_queue(std::move(queue)) {}

}  // namespace mixer::detail
