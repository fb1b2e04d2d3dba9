/*
 * Plays clips through one shared manager of the video kit. Load resolves a name to a registry
 * record and Recreate opens the clip, makes the texture and seeks; from then on Tick takes the
 * next decoded frame, uploads it, pops it and tests for the end of the pass. TickAll, called apart
 * from Tick, moves the kit's time on. Seek runs a Tick of its own, so an upload, the finished
 * event and a loop restart can also happen inside Seek, Recreate or Load.
 */
#include "engine/graphics/video/theora_stream.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/res/free_heap.h"
#include "engine/core/time/clock.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/video/video_sound.h"
#include "platform/video/video.h"

namespace graphics {

namespace {

std::unique_ptr<video::Manager>& ManagerSlot() {
    // The slot itself is never destroyed, so no static destructor ends the manager at exit;
    // ShutdownManager has to.
    static std::unique_ptr<video::Manager>& manager = *new std::unique_ptr<video::Manager>();
    return manager;
}

float (*g_clock)() = nullptr;

// The kit's own lines (damaged files) are not wanted in the game's log.
void DiscardKitLog(const std::string&) {}

bool DeviceReady() {
    Graphics* renderer = Graphics::Instance();
    return renderer && renderer->IsDeviceReady();
}

int32_t CountOpenStreams() {
    Graphics* renderer = Graphics::Instance();
    return renderer ? renderer->CountOpenVideoStreams() : 0;
}

video::Manager& EnsureManager() {
    std::unique_ptr<video::Manager>& manager = ManagerSlot();
    if (!manager) {
        manager = std::make_unique<video::Manager>(1);
        manager->SetLogFunction(&DiscardKitLog);
        manager->SetAudioFactory(&GetAudioInterfaceFac());
        LOG_INIT << "Theora video manager [" << video::Manager::GetVersionString() << "] initialized!!";
    }
    return *manager;
}

// Runs `action` with the clip's timer running, then pauses it again when it was paused.
template <typename Action>
auto WithClipRunning(video::Clip& clip, Action action) {
    const bool wasPaused = clip.IsPaused();
    if (wasPaused) clip.Resume();
    auto result = action();
    if (wasPaused) clip.Pause();
    return result;
}

}  // namespace

TheoraStream::TheoraStream() {
    if (Graphics* renderer = Graphics::Instance()) renderer->AddVideoStream(this);
}

TheoraStream::~TheoraStream() {
    if (Graphics* renderer = Graphics::Instance()) renderer->RemoveVideoStream(this);
    TheoraStream::Close();
}

float TheoraStream::Now() { return g_clock ? g_clock() : util::Clock::Instance().GetTime(); }

void TheoraStream::SetClockForTests(float (*clock)()) { g_clock = clock; }

video::Manager* TheoraStream::GetManager() { return ManagerSlot().get(); }

void TheoraStream::TickAll(float seconds) {
    if (video::Manager* manager = GetManager()) manager->Update(seconds);
}

void TheoraStream::ShutdownManager() {
    if (!GetManager()) return;
    // The clips go back first: a stream left open would keep a clip the manager destroys.
    if (Graphics* renderer = Graphics::Instance()) {
        for (TheoraStream* stream : renderer->GetVideoStreams()) stream->Close();
    }
    ManagerSlot().reset();
}

bool TheoraStream::Load(const std::string& name) {
    // Nothing is looked up yet, and a clip that is open stays open. A later call replaces the
    // waiting name.
    if (!DeviceReady()) {
        m_pendingName = name;
        return !name.empty();
    }
    m_info = FindStream(name);
    m_name = m_info ? m_info->path : name;
    // Down while Recreate runs, so that the new clip begins at m_startTime and not at the last
    // position of the clip before it.
    m_loadedOnce = false;
    Close();
    Recreate();
    m_loadedOnce = true;
    return m_clip != nullptr;
}

void TheoraStream::Recreate() {
    if (m_clip) Close();
    if (!m_info) return;
    video::Manager& manager = EnsureManager();
    // This stream holds no clip here and is not counted, hence the one added below: with one other
    // stream open and one worker, 1 >= 1 raises the workers to 2.
    const int32_t open = CountOpenStreams();
    if (open >= manager.GetNumWorkerThreads()) {
        manager.SetNumWorkerThreads(open + 1);
        LOG_COMMENT << "Increased video worker threads to " << (open + 1) << " to handle multiple streams";
    }
    m_clip = manager.CreateClip(m_info->path, video::PixelMode::BGRX, 0, true);
    if (!m_clip) return;

    m_alphaVideo = util::GetFileExtension(m_info->path) == "oga";
    m_width = static_cast<uint32_t>(m_clip->GetWidth());
    m_height = static_cast<uint32_t>(m_clip->GetHeight());
    m_duration = m_clip->GetDuration();
    m_fps = static_cast<int32_t>(m_clip->GetFPS());
    m_stride = m_clip->GetStride();
    m_createdAt = Now();
    m_waitingFirstFrame = true;
    m_finishedFired = false;
    m_aborted = false;
    m_frameArrived = false;
    CreateTexture();

    // Needs the texture and the flags above, since Seek runs Tick and may upload at once. After a
    // device recreation a clip last seen at 12.5 seconds goes back to 12.5; a fresh load, or a
    // last time of 0, uses m_startTime when that is above 0.
    if (m_loadedOnce && m_lastTime > 0.0f) {
        Seek(m_lastTime);
    } else if (m_startTime > 0.0f) {
        Seek(m_startTime);
    }
}

void TheoraStream::Close() {
    video::Clip* clip = m_clip;
    // Cleared before the clip is destroyed and before the count below, which would otherwise still
    // include this stream. m_info and m_lastTime are kept for Recreate.
    m_clip = nullptr;
    m_frame = nullptr;
    m_frameArrived = false;
    video::Manager* manager = GetManager();
    if (!manager) return;
    if (clip) {
        manager->DestroyClip(clip);
        // A clip's decoder and frames leave free blocks of their own sizes among the live
        // ones, and a menu that plays clip after clip would keep a little more of them with
        // each: they go back once the renderer has let go of the clip's last frame.
        res::RequestFreeHeapRelease();
    }
    // Workers are not taken away one by one: with two streams open on two workers, closing one
    // leaves both workers.
    if (CountOpenStreams() == 0 && manager->GetNumWorkerThreads() > 1) manager->SetNumWorkerThreads(1);
}

bool TheoraStream::Tick() {
    if (!DeviceReady()) return true;
    if (!m_pendingName.empty()) {
        const std::string name = std::move(m_pendingName);
        // Must be empty before Load: Load may seek, Seek runs Tick, and a name still waiting would
        // start the load again. A moved-from string is not sure to be empty.
        m_pendingName.clear();
        Load(name);
        return true;
    }
    if (!m_clip) return true;

    const video::Frame* frame = m_clip->GetNextFrame();
    // Once a frame has come, a null frame only means nothing new to show. While the first is
    // awaited, null goes to PollFirstFrame, which may fill it in.
    if (!m_waitingFirstFrame || frame) {
        m_waitingFirstFrame = false;
    } else if (!PollFirstFrame(frame)) {
        frame = nullptr;
    }
    if (frame) UploadFrame(*frame);
    FinishPass();
    if (m_clip) m_lastTime = m_clip->GetTimePosition();
    return true;
}

bool TheoraStream::PollFirstFrame(const video::Frame*& frame) {
    video::Clip& clip = *m_clip;
    const bool found = WithClipRunning(clip, [&clip] { return clip.SeekToNextFrame(); });
    if (found) {
        frame = clip.GetNextFrame();
        m_waitingFirstFrame = frame == nullptr;
        return frame != nullptr;
    }
    // Tested only when the seek found nothing. A clip made at 3.0 still waits at 13.0 and is
    // aborted after that; FinishPass, later in the same Tick, then fires finished and does not
    // loop.
    if (Now() - m_createdAt > kFirstFrameTimeout) {
        LOG_ERROR << "Waited too long to start, aborting clip " << m_name;
        m_aborted = true;
    }
    return false;
}

void TheoraStream::UploadFrame(const video::Frame& frame) {
    if (frame.width != static_cast<int32_t>(m_width) || frame.height != static_cast<int32_t>(m_height) ||
        frame.stride != m_stride) {
        LOG_WARNING << "frame dimensions changed mid-frame!! recreating texture...";
        ReleaseTexture();
        m_stride = frame.stride;
        m_width = static_cast<uint32_t>(frame.width);
        m_height = static_cast<uint32_t>(frame.height);
        CreateTexture();
    }
    m_frame = frame.pixels;
    SynchTexture();
    m_frameArrived = true;
    ++m_framesShown;
    // Only after the upload: popping gives the frame back, so neither frame nor m_frame may be
    // read from here on.
    m_clip->PopFrame();
    // The pixels belonged to the popped frame.
    m_frame = nullptr;
}

// The end of a pass: the finished event once, then the loop restart.
void TheoraStream::FinishPass() {
    const bool done = m_aborted || m_clip->IsDone() ||
                      (m_endTime > 0.0f && m_clip->GetTimePosition() > m_endTime);
    if (!done) return;
    m_waitingFirstFrame = false;
    if (!m_finishedFired) {
        // Raised before the event, because a subscriber that calls Seek comes back here through
        // Tick and would fire it again. Restart and Recreate lower it for the next pass.
        m_finishedFired = true;
        finished.Fire(this);
    }
    // A subscriber may have closed the clip.
    if (m_loop && !m_aborted && m_clip) Restart();
}

bool TheoraStream::Bind(uint32_t) { return true; }

bool TheoraStream::IsReady() { return m_clip && m_frameArrived; }

void TheoraStream::GetScreenSize(math::Vec2& out) {
    Graphics* renderer = Graphics::Instance();
    const uint32_t screenWidth = renderer ? renderer->GetScreenWidth() : 0;
    const uint32_t screenHeight = renderer ? renderer->GetScreenHeight() : 0;
    out.x = screenWidth ? static_cast<float>(m_width) / static_cast<float>(screenWidth) : 0.0f;
    out.y = screenHeight ? static_cast<float>(m_height) / static_cast<float>(screenHeight) : 0.0f;
}

bool TheoraStream::IsDone() const { return !m_clip || m_aborted || m_clip->IsDone(); }

bool TheoraStream::Seek(float seconds) {
    if (!m_clip) return false;
    // A target of 20 in a clip of 12 seconds becomes 12. The inner max keeps the upper bound at 0
    // or more, as clamp requires.
    const float target = std::clamp(seconds, 0.0f, std::max(m_duration, 0.0f));
    const bool wasPaused = m_clip->IsPaused();
    if (wasPaused) m_clip->Resume();
    m_clip->Seek(target);
    Tick();
    if (wasPaused && m_clip) m_clip->Pause();
    return true;
}

bool TheoraStream::WaitForFirstFrame(uint32_t milliseconds, uint32_t tries) {
    if (!m_clip) return false;
    if (m_clip->GetNextFrame()) return true;
    video::Clip& clip = *m_clip;
    return WithClipRunning(clip, [&clip, milliseconds, tries] {
        for (uint32_t i = 0; i < tries; ++i) {
            if (clip.SeekToNextFrame()) return true;
            // No sleep follows the last try: 5 tries 20 ms apart sleep 4 times, at least 80 ms in
            // all, on the calling thread. The frame is not uploaded here; a later Tick does that.
            if (i + 1 < tries) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        }
        return false;
    });
}

void TheoraStream::SetLoop(bool loop) {
    m_loop = loop;
    m_startTime = -1.0f;
    m_endTime = -1.0f;
}

void TheoraStream::SetPaused(bool paused) {
    if (!m_clip) return;
    if (paused) {
        m_clip->Pause();
    } else {
        m_clip->Resume();
    }
}

void TheoraStream::Restart() {
    m_finishedFired = false;
    if (!m_clip) return;
    m_clip->Restart();
    if (m_startTime > 0.0f) {
        m_clip->Seek(m_startTime);
        if (!m_waitingFirstFrame) m_clip->PopFrame();
    }
}

// Defined here, beside the streams it asks, so that the renderer's own file needs nothing of
// the video textures.
int32_t Graphics::CountOpenVideoStreams() const {
    // A stream with only a waiting name, or whose clip failed to open, needs no worker and is not
    // counted.
    return static_cast<int32_t>(std::count_if(m_videoStreams.begin(), m_videoStreams.end(),
                                              [](const TheoraStream* stream) { return stream->HasClip(); }));
}

}  // namespace graphics
