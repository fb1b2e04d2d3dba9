#pragma once
// The video kit: Ogg files with a Theora picture track and an optional Vorbis sound track,
// decoded ahead on worker threads into a small queue of frames per clip, handed out by the
// clip's own clock. The engine's video textures play clips through this; nothing outside
// platform/ sees libogg, libtheora or libvorbis.
//
// Pictures: every frame is converted to 4 bytes a pixel, in memory blue, green, red and an
// unused fourth byte; a row holds Stride() pixels, the width rounded up to a power of two
// when the clip was asked for that (else the width).
//
// Time: a clip has its own clock, moved only by Manager::Update (and Seek/Restart), never
// by the wall clock, so a paused game or a test steps it exactly. A frame is ready when its
// presentation time has come; of several ready frames the older ones are late and dropped.
//
// Sound: a clip with a Vorbis track asks the manager's sink factory for one AudioSink and
// hands it blocks of float samples, one array per channel, from a worker thread. Without a
// factory, or when it answers null, the clip plays silently.
//
// Damaged or hostile files (truncated, corrupt, absurd sizes: pictures above kMaxSide on a
// side) fail to open, or stop decoding at the damage, with one line to the log function;
// nothing crashes and no allocation grows past what the header announced.
//
// Threads: the Manager and Clip calls come from one thread (the game's main thread); the
// workers touch a clip only under its own lock. AudioSink::InsertData runs on a worker.
//
// Writing clips (tools and tests): ClipWriter encodes frames and float sound into a file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace video {

// The largest picture side a clip may announce; larger clips are refused.
constexpr int kMaxSide = 4096;

// The pixel layout handed out: blue, green, red, unused (the only one the engine needs).
enum class PixelMode : int32_t { BGRX = 5 };

// One decoded picture, owned by its clip's queue: valid until Clip::PopFrame, Seek or
// Restart of its clip, or the clip's destruction.
struct Frame {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;          // pixels a row
    float time = 0.0f;           // presentation time, seconds from the clip's start
    const uint8_t* pixels = nullptr;  // height rows of stride * 4 bytes
};

class Clip;

// Where one clip's sound goes. Made by the factory when the clip opens, destroyed after
// FreeStream when the clip is destroyed.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // One block: `channels` arrays of `count` samples each. Runs on a worker thread.
    virtual void InsertData(const float* const* channels, int32_t count) = 0;
    // The clip is going away: release what plays the sound. Runs on the main thread.
    virtual void FreeStream() = 0;
};

class AudioSinkFactory {
public:
    virtual ~AudioSinkFactory() = default;
    // A sink for the clip's sound, or null to play it silently. Main thread.
    virtual std::unique_ptr<AudioSink> CreateSink(Clip& clip, int32_t channels, int32_t frequency) = 0;
};

// Receives the kit's log lines (open failures, damage). Null discards them.
using LogFunction = void (*)(const std::string& line);

// One open clip. Made and destroyed by the Manager.
class Clip {
public:
    virtual ~Clip() = default;

    // The oldest queued frame whose time has come, after dropping the ready frames before
    // it (late ones); null when none is due yet.
    virtual const Frame* GetNextFrame() = 0;
    // Removes the frame GetNextFrame answered (the oldest queued one).
    virtual void PopFrame() = 0;
    // Moves the clip's clock to the time of its oldest decoded frame, waiting for the
    // worker no longer than it takes to decode that frame; false when none can come (end
    // of the file, or damage).
    virtual bool SeekToNextFrame() = 0;

    virtual float GetTimePosition() const = 0;
    virtual float GetDuration() const = 0;
    virtual float GetFPS() const = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual int32_t GetStride() const = 0;
    virtual bool HasAudio() const = 0;
    virtual const std::string& GetPath() const = 0;

    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual bool IsPaused() const = 0;
    // Back to the start: the clock to 0, the queue emptied, decoding from the first frame.
    virtual void Restart() = 0;
    // The clock to `seconds` (clamped to the duration); the queue refills from there.
    virtual void Seek(float seconds) = 0;
    // Decoding reached the end of the file (or damage) and no queued frame is left.
    virtual bool IsDone() const = 0;
};

class Manager {
public:
    explicit Manager(int32_t workerThreads = 1);
    // Stops the workers and destroys the clips still open.
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // The versions of the libraries underneath, as one line.
    static std::string GetVersionString();

    void SetLogFunction(LogFunction log);
    // Not owned; must outlive the clips that open after the call.
    void SetAudioFactory(AudioSinkFactory* factory);
    AudioSinkFactory* GetAudioFactory() const;

    int32_t GetNumWorkerThreads() const;
    // Starts or stops workers (at least one); a stopped worker finishes its frame first.
    void SetNumWorkerThreads(int32_t count);

    // Opens the file and starts decoding ahead. `precachedFrames` is the queue length, 0
    // for the kit's default (4). With `powerOfTwoStride` rows are rounded up to a power of
    // two. Null (and a log line) when the file is missing, not a Theora clip, damaged or
    // too large.
    Clip* CreateClip(const std::string& path, PixelMode mode, int32_t precachedFrames, bool powerOfTwoStride);
    // Waits for a worker busy with the clip, frees its sink (FreeStream), destroys it.
    void DestroyClip(Clip* clip);
    int32_t CountClips() const;

    // Moves every unpaused clip's clock by `seconds` and wakes the workers.
    void Update(float seconds);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Encodes a clip: Theora pictures from BGRX rows, optional Vorbis sound from float samples.
// For tools and tests; one thread.
class ClipWriter {
public:
    struct Settings {
        int32_t width = 0;            // even, 16 .. kMaxSide
        int32_t height = 0;
        int32_t fps = 30;
        int32_t quality = 48;         // Theora quality 0 .. 63
        int32_t audioChannels = 0;    // 0: no sound track; else 1 or 2
        int32_t audioRate = 44100;
    };

    ClipWriter();
    ~ClipWriter();
    ClipWriter(const ClipWriter&) = delete;
    ClipWriter& operator=(const ClipWriter&) = delete;

    // Creates the file and writes the headers; false (and `error`) on failure.
    bool Open(const std::string& path, const Settings& settings, std::string& error);
    // One picture: height rows of width BGRX pixels, `stride` pixels apart.
    bool WriteFrame(const uint8_t* pixels, int32_t stride);
    // Sound: `channels` arrays of `count` samples each.
    bool WriteAudio(const float* const* channels, int32_t count);
    // Flushes both tracks and closes the file; false when any write failed or no picture
    // was written.
    bool Close();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace video
