/*
 * Turns a decoder's pictures into a bounded queue of timed frames and hands them out against a
 * clock that the caller steps. DecodeStep takes a buffer, has the decoder fill it without holding
 * the queue lock, then appends it with its time; GetNextFrame and PopFrame take frames off the
 * front and keep their buffers for reuse. A seek empties the queue and leaves a target for the
 * next DecodeStep, and a generation count tells that method whether the frame it was decoding is
 * still wanted. Where both locks are held, m_decodeMutex is taken before m_mutex.
 */
#include "platform/video/video_clip.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace video {

namespace clip_detail {

// A frame counts as due this long before its time: clocks stepped by sums of float frame
// durations fall a hair short of the exact time.
constexpr double kDueSlack = 1e-4;
// SeekToNextFrame waits at most this long for a worker (a frame takes milliseconds).
constexpr auto kFrameWait = std::chrono::seconds(5);

// Doubles from 1, so 640 gives 1024 while 512 stays 512.
int32_t PowerOfTwoAtLeast(int32_t value) {
    int32_t out = 1;
    while (out < value) {
        out *= 2;
    }
    return out;
}

}  // namespace clip_detail

// The stride is read through m_decoder because the parameter has already been moved from; this
// relies on m_decoder being declared before m_stride.
VideoClip::VideoClip(std::string path, std::unique_ptr<OggDecoder> decoder, int32_t precachedFrames,
                     bool powerOfTwoStride, ClipHost& host)
    : m_path(std::move(path)),
      m_decoder(std::move(decoder)),
      m_capacity(static_cast<size_t>(precachedFrames)),
      m_stride(powerOfTwoStride ? clip_detail::PowerOfTwoAtLeast(m_decoder->Width()) : m_decoder->Width()),
      m_host(host) {}

VideoClip::~VideoClip() = default;

void VideoClip::SetSink(std::unique_ptr<AudioSink> sink) {
    m_sink = std::move(sink);
    m_decoder->SetAudioSink(m_sink.get());
}

// The sink object stays owned here, so the decoder's raw pointer to it does not dangle after this
// call.
void VideoClip::FreeSink() {
    if (m_sink) {
        m_sink->FreeStream();
    }
}

int32_t VideoClip::AudioChannels() const { return m_decoder->AudioChannels(); }

int32_t VideoClip::AudioRate() const { return m_decoder->AudioRate(); }

// Needs a non-empty queue. The pixel memory will be overwritten by a later decode, so a Frame
// pointer handed out for this entry must no longer be read.
void VideoClip::RecycleFront() {
    m_free.push_back(std::move(m_queue.front().pixels));
    m_queue.pop_front();
}

std::vector<uint8_t> VideoClip::TakeBuffer() {
    if (!m_free.empty()) {
        std::vector<uint8_t> buffer = std::move(m_free.back());
        m_free.pop_back();
        return buffer;
    }
    return std::vector<uint8_t>(static_cast<size_t>(m_stride) * m_decoder->Height() * 4, 0);
}

const Frame* VideoClip::GetNextFrame() {
    double due = m_clock + clip_detail::kDueSlack;
    bool dropped = false;
    const Frame* out = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The front goes only when its successor is due too: at clock 0.1 with frames at 0.033,
        // 0.067, 0.1 and 0.133, the first two are dropped and 0.1 is returned.
        while (m_queue.size() >= 2 && m_queue[1].frame.time <= due) {
            RecycleFront();
            dropped = true;
        }
        if (!m_queue.empty() && m_queue.front().frame.time <= due) {
            // Stays valid after the lock is released, since appending to a deque leaves references
            // to its elements intact.
            out = &m_queue.front().frame;
        }
    }
    if (dropped) {
        m_host.WakeWorkers();
    }
    return out;
}

void VideoClip::PopFrame() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_queue.empty()) {
            return;
        }
        RecycleFront();
    }
    m_host.WakeWorkers();
}

bool VideoClip::SeekToNextFrame() {
    m_host.WakeWorkers();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_frameArrived.wait_for(lock, clip_detail::kFrameWait,
                            [&] { return !m_queue.empty() || (m_ended && !m_seekPending); });
    if (m_queue.empty()) {
        return false;
    }
    // The frame stays queued, so calling again without PopFrame lands on the same time.
    m_clock = m_queue.front().frame.time;
    return true;
}

float VideoClip::GetTimePosition() const { return static_cast<float>(m_clock); }

float VideoClip::GetDuration() const { return static_cast<float>(m_decoder->Duration()); }

float VideoClip::GetFPS() const { return static_cast<float>(m_decoder->Fps()); }

int32_t VideoClip::GetWidth() const { return m_decoder->Width(); }

int32_t VideoClip::GetHeight() const { return m_decoder->Height(); }

int32_t VideoClip::GetStride() const { return m_stride; }

bool VideoClip::HasAudio() const { return m_decoder->HasAudio(); }

const std::string& VideoClip::GetPath() const { return m_path; }

void VideoClip::Pause() { m_paused = true; }

void VideoClip::Resume() { m_paused = false; }

bool VideoClip::IsPaused() const { return m_paused; }

void VideoClip::Advance(double seconds) {
    if (!m_paused) {
        m_clock += seconds;
    }
}

void VideoClip::RequestSeek(double seconds) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        while (!m_queue.empty()) {
            RecycleFront();
        }
        ++m_generation;
        m_seekPending = true;
        // The last frame stays on screen until the end: a seek to the duration shows it.
        int64_t last = std::max<int64_t>(std::llround(m_decoder->Duration() * m_decoder->Fps()) - 1, 0);
        // The slack counts in frames here: 0.7f at 30 fps gives 20.9999996, which would floor to
        // 20 instead of 21. At 10 seconds and 30 fps, a seek to the end gives 300, cut to 299.
        m_seekFrame =
            std::min(static_cast<int64_t>(std::floor(seconds * m_decoder->Fps() + clip_detail::kDueSlack)), last);
        m_ended = false;
        m_clock = seconds;
    }
    m_host.WakeWorkers();
}

void VideoClip::Restart() { RequestSeek(0.0); }

void VideoClip::Seek(float seconds) {
    double duration = m_decoder->Duration();
    // NaN would pass through std::clamp unchanged, so non-finite input goes to the start.
    double target = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, duration) : 0.0;
    RequestSeek(target);
}

bool VideoClip::IsDone() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ended && !m_seekPending && m_queue.empty();
}

bool VideoClip::NeedsWork(size_t& queued) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    queued = m_queue.size();
    return m_seekPending || (!m_ended && m_queue.size() < m_capacity);
}

void VideoClip::DecodeStep() {
    std::lock_guard<std::mutex> decoding(m_decodeMutex);
    uint64_t generation = 0;
    bool rewind = false;
    std::vector<uint8_t> buffer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_seekPending) {
            m_seekPending = false;
            rewind = true;
            m_firstIndex = m_seekFrame;
        } else if (m_ended || m_queue.size() >= m_capacity) {
            // The room found here still holds after decoding: only this method adds frames, and
            // one worker at a time runs it.
            return;
        }
        generation = m_generation;
        buffer = TakeBuffer();
    }

    std::string error;
    if (rewind) {
        m_failed = !m_decoder->Rewind(error);
        if (m_failed) {
            m_host.Log("video: " + m_path + ": cannot read again: " + error);
        }
    }
    // Starting as Damaged sends a failed rewind to the branch that ends the clip, without a second
    // log line.
    OggDecoder::Result result = OggDecoder::Result::Damaged;
    int64_t index = 0;
    if (!m_failed) {
        result = m_decoder->DecodeFrame(m_firstIndex, buffer.data(), m_stride, index, error);
    }
    if (result == OggDecoder::Result::Damaged && !m_failed) {
        m_failed = true;
        m_host.Log("video: " + m_path + ": decoding stopped: " + error);
    }

    std::lock_guard<std::mutex> lock(m_mutex);
    if (generation != m_generation) {
        m_free.push_back(std::move(buffer));  // a seek came meanwhile: its turn decodes again
        return;
    }
    if (result == OggDecoder::Result::Frame) {
        // Counts from the index that came out, which may lie beyond the one asked for.
        m_firstIndex = index + 1;
        Queued queued;
        queued.frame.width = m_decoder->Width();
        queued.frame.height = m_decoder->Height();
        queued.frame.stride = m_stride;
        queued.frame.time = static_cast<float>(static_cast<double>(index) / m_decoder->Fps());
        queued.pixels = std::move(buffer);
        // Moving the vector into the queue keeps its heap block, so this pointer remains right.
        queued.frame.pixels = queued.pixels.data();
        m_queue.push_back(std::move(queued));
    } else {
        m_free.push_back(std::move(buffer));
        m_ended = true;
    }
    // Also signalled at the end or on damage, so SeekToNextFrame need not sit out its timeout.
    m_frameArrived.notify_all();
}

}  // namespace video
