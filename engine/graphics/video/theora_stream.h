#pragma once
// TheoraStream: a video clip played into a texture, an Image that draws like any picture.
// It owns one clip of the video kit (platform/video), advances it in Tick, uploads each new
// frame (the backend's CreateTexture/SynchTexture), loops it or fires `finished` at its end,
// and routes the clip's sound to a push stream of the audio device (video/video_sound.h).
//
// Clips are named by a base name found in the clip registry (the folders "video",
// "ce_video" and "distro", ".ogv" then ".oga"; a later one wins) or by a path. An ".oga"
// clip is an alpha video: colour in the left half of its frames, alpha in the right half's
// blue byte.
//
// The renderer keeps the list of streams (Graphics::AddVideoStream); TickAll advances the
// kit once a frame. Across a device recreation the streams are closed and recreated and
// resume at their last position. Main thread only; the kit decodes on its own threads.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/containers/notify_event.h"
#include "engine/core/math/vector.h"
#include "engine/graphics/images/image.h"

namespace video {
class Clip;
class Manager;
struct Frame;
}  // namespace video

namespace graphics {

// One known clip file.
struct StreamInfo {
    std::string name;  // the file's name without folder and extension: the key
    std::string path;  // the file path: the scanned folder, "/", the file name
    bool exists = false;
};

class TheoraStream : public Image {
public:
    // Seconds a clip may take to show its first frame before it is aborted.
    static constexpr float kFirstFrameTimeout = 10.0f;

    TheoraStream();
    ~TheoraStream() override;

    // Loads the clip of that name (see FindStream). Before the device is ready the name
    // waits and the first ready Tick loads it: true for a non-empty name. Else true when a
    // clip opened.
    bool Load(const std::string& name) override;
    // Once a frame from the owner: the pending load, the first-frame wait, the upload of a
    // new frame, the end of the clip (finished, loop). True.
    bool Tick() override;
    bool Bind(uint32_t stage) override;
    // Gives the clip back to the kit.
    virtual void Close();
    // Makes the clip again from the loaded info (after Load, after a device recreation).
    virtual void Recreate();
    // True once a frame has arrived.
    virtual bool IsReady();
    // The picture's size as a fraction of the screen: (width / screen width, height /
    // screen height).
    virtual void GetScreenSize(math::Vec2& out);

    // --- The backend's texture ---
    virtual bool CreateTexture() = 0;
    virtual void SynchTexture() = 0;
    virtual void ReleaseTexture() = 0;

    // Advances every clip of the kit by the frame time (0 while the game is paused).
    static void TickAll(float seconds);
    // Deletes the kit's manager (application shutdown); nothing when there is none.
    static void ShutdownManager();
    // The kit's manager, null until the first clip was made.
    static video::Manager* GetManager();
    // The registry record of a clip name, or null (see the .cpp for the name rules).
    static const StreamInfo* FindStream(const std::string& name);
    // Forgets the registry; the next look-up scans the folders again (tests, data reload).
    static void ResetRegistry();
    // The clock the first-frame timeout reads (seconds); null restores util::Clock.
    static void SetClockForTests(float (*clock)());

    // True without a clip, when aborted, or when the kit reports the clip finished.
    bool IsDone() const;
    // To `seconds` within [0, duration]; one Tick; the paused state kept. False without a
    // clip.
    bool Seek(float seconds);
    // Waits for the first frame: up to `tries` polls, `milliseconds` apart. False without a
    // clip or when none came.
    bool WaitForFirstFrame(uint32_t milliseconds, uint32_t tries);
    void SetLoop(bool loop);
    void SetPaused(bool paused);
    void Restart();

    bool HasClip() const { return m_clip != nullptr; }
    // A name waits for the device to be ready (see Load).
    bool IsPending() const { return !m_pendingName.empty(); }
    bool IsAlphaVideo() const { return m_alphaVideo; }
    bool IsLooping() const { return m_loop; }
    bool IsAborted() const { return m_aborted; }
    float GetDuration() const { return m_duration; }
    int32_t GetFPS() const { return m_fps; }
    float GetLastTime() const { return m_lastTime; }
    // The part of the texture the picture covers (u, v), 1 until a texture exists.
    const math::Vec2& GetUVScale() const { return m_uvScale; }
    const StreamInfo* GetInfo() const { return m_info; }
    // Frames uploaded since the stream was made.
    uint32_t GetFramesShown() const { return m_framesShown; }

    // Fired with the stream at the end of each pass.
    num::NotifyEvent<TheoraStream> finished;

protected:
    const StreamInfo* m_info = nullptr;
    video::Clip* m_clip = nullptr;
    const uint8_t* m_frame = nullptr;
    math::Vec2 m_uvScale{1.0f, 1.0f};
    int32_t m_stride = 0;
    bool m_loop = true;
    bool m_loadedOnce = false;
    int32_t m_fps = 30;
    float m_duration = 0.0f;
    float m_lastTime = 0.0f;
    float m_startTime = -1.0f;
    float m_endTime = -1.0f;
    std::string m_pendingName;
    float m_createdAt = 0.0f;
    bool m_waitingFirstFrame = false;
    bool m_finishedFired = false;
    bool m_aborted = false;
    bool m_alphaVideo = false;
    // A frame of the current clip reached the texture.
    bool m_frameArrived = false;
    uint32_t m_framesShown = 0;

private:
    // The clock's time in seconds (util::Clock unless a test put its own).
    static float Now();
    // Looks for the first frame while Tick still waits for it; false when the clip was
    // aborted or none is there yet.
    bool PollFirstFrame(const video::Frame*& frame);
    void UploadFrame(const video::Frame& frame);
    void FinishPass();
};

}  // namespace graphics
