#pragma once
// The audio mixer: decoded sounds played on channels, mixed in float at the output rate
// into stereo and sent to the sound card through SDL. The engine's audio device plays
// everything through this; nothing outside platform/ sees SDL, libsndfile or libopenmpt.
//
// What plays:
// - Samples: a whole sound decoded into memory (WAV, Ogg Vorbis, FLAC, MP3) with at most
//   N channels of its own playing at once. A channel ends by itself and its handle dies
//   with it; there is no stealing: a new channel is refused while N exist.
// - File streams: decoded while they play, from a file on disk or from bytes in memory.
// - Modules: tracker music (MOD, XM, S3M, IT, ...) decoded while it plays, at the output
//   rate.
// - Push streams: float frames handed over by any thread (video sound).
// Streams and modules keep their handle when they end, until freed.
//
// Conventions:
// - Handles are 32-bit numbers, 0 for none; a freed handle's number is not given out
//   again until the count wraps after 2^32 handles.
// - Byte counts (lengths, positions) describe the sound as interleaved 16-bit samples at
//   the sound's own rate; push streams count 32-bit floats. They are what saved positions
//   and the loading log's sizes count; convert with ChannelBytes2Seconds/Seconds2Bytes.
// - Volume is linear, 0 to 1. Pan is a balance: -1 left only, 0 both sides at full level,
//   +1 right only; a mono sound is heard at full level on both sides when centred. A
//   change while a channel plays glides over the next mixed block instead of clicking.
// - Frequency changes pitch and speed together; linear interpolation resamples to the
//   output rate.
// - A failing call returns false, 0 or -1 and leaves an error code for the calling thread
//   (LastError), as errno does; a call that succeeds sets Error::Ok.
//
// Threads: every call may come from any thread; the mixer keeps its own lock. Mixing runs
// on SDL's audio thread, on a timer thread of its own when no sound card opens (the game
// then runs silently but sounds still play and end in time), or on the caller's thread
// through Mix when opened as Output::Manual (tests).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mixer {

using Handle = uint32_t;

// The numbers are those the engine's log texts are keyed on.
enum class Error : int32_t {
    Ok = 0,
    Mem = 1,       // out of memory (also: a sample too long to hold in memory)
    FileOpen = 2,  // the file cannot be opened
    Driver = 3,    // no usable sound driver
    Handle = 5,    // not a handle of the kind the call wants
    Format = 6,    // rate or channel count not supported
    Position = 7,  // position beyond the end
    Init = 8,      // the mixer is not initialised
    Start = 9,     // output not started
    Already = 14,  // already initialised
    NoChan = 18,   // the sample has all its channels in use
    IllType = 19,
    IllParam = 20,  // an argument is out of range
    No3D = 21,
    NoEax = 22,
    Device = 23,  // no such device
    NoPlay = 24,  // the channel is not playing
    Freq = 25,
    NotFile = 27,
    NoHw = 29,
    Empty = 31,
    NoNet = 32,
    Create = 33,
    NoFx = 34,
    NotAvail = 37,  // not available for this kind of channel or output
    Decode = 38,
    Dx = 39,
    Timeout = 40,
    FileForm = 41,  // not a sound file we can read (foreign, damaged or empty)
    Speaker = 42,
    Version = 43,
    Codec = 44,  // a sound file whose encoding we cannot decode
    Ended = 45,
    Busy = 46,
    Unknown = -1,
};

// Short upper-case name of a code ("NOCHAN", "FILEFORM"); "UNKNOWN" for any other number.
const char* ErrorName(Error error);
// The code the calling thread's last mixer call left.
Error LastError();

// Channel states as ChannelIsActive reports them; any but Stopped counts as active.
enum class Activity : uint32_t {
    Stopped = 0,  // never started, stopped, or ended
    Playing = 1,  // also while the whole output is paused
    Stalled = 2,  // a push stream playing with no data queued
    Paused = 3,
};

enum class Attribute : uint32_t {
    Frequency = 1,  // Hz; setting 0 restores the sound's own rate
    Volume = 2,     // 0 to 1
    Pan = 3,        // -1 to 1
};

enum class ChannelKind : uint32_t { Sample, FileStream, Module, PushStream };

enum class Output : uint32_t {
    Device,  // the default sound card; the timer thread when none opens
    Null,    // no sound card: the timer thread mixes and drops the result
    Manual,  // no thread: the caller mixes with Mix
};

struct MixerDesc {
    uint32_t rate = 44100;  // the device may run at another rate (48000): see GetInfo
    Output output = Output::Device;
    uint32_t bufferFrames = 1024;  // sound card buffer; the level meter's window
};

// Device flags.
constexpr uint32_t kDeviceEnabled = 1;
constexpr uint32_t kDeviceDefault = 2;
constexpr uint32_t kDeviceInitialised = 4;

struct DeviceInfo {
    std::string name;
    std::string driver;  // empty for the "No sound" device
    uint32_t flags = 0;
};

struct OutputInfo {
    uint32_t rate = 0;     // the rate the mix runs at
    uint32_t minRate = 0;  // the frequency attribute's range
    uint32_t maxRate = 0;
    Output output = Output::Null;  // what actually runs (Device falls back to Null)
    std::string driver;            // SDL's driver name; empty without a sound card
};

struct SampleInfo {
    uint32_t frequency = 0;  // the sound's own rate
    uint32_t channels = 0;   // 1 mono, 2 stereo, up to 8 (only the first two are heard)
    int64_t length = 0;      // bytes
    uint32_t maxChannels = 0;
    bool loop = false;
};

struct ChannelInfo {
    uint32_t frequency = 0;  // the default rate: the base the frequency attribute scales
    uint32_t channels = 0;
    ChannelKind kind = ChannelKind::Sample;
    Handle sample = 0;  // the sample a sample channel plays
    bool loop = false;
};

class Mixer {
public:
    // Rates the frequency attribute and the sound files may use.
    static constexpr uint32_t kMinRate = 100;
    static constexpr uint32_t kMaxRate = 200000;

    Mixer();
    ~Mixer();  // frees everything, as Free
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // --- The mixer as a whole -----------------------------------------------------------

    // Opens the output. Output::Device falls back to the timer thread when no sound card
    // opens (a warning says why), so Init fails only on a rate outside kMinRate..kMaxRate
    // (Format) or when already initialised (Already).
    bool Init(const MixerDesc& desc);
    // Closes the output and frees every sample, stream, module and channel.
    bool Free();
    bool IsInitialised() const;
    // Devices from index 0: 0 is "No sound", 1 "Default" (SDL's default output), then
    // SDL's named outputs. False past the last. The list is taken at Init.
    bool GetDeviceInfo(uint32_t index, DeviceInfo& out) const;
    bool GetInfo(OutputInfo& out) const;
    // Pause holds all mixing (positions stand still, output is silence); channels started
    // meanwhile stay silent until Start.
    bool Pause();
    bool Start();
    bool IsPaused() const;
    // Mixes the next `frames` stereo frames (interleaved left, right) into `out`,
    // replacing its content. Output::Manual only (NotAvail otherwise). While paused the
    // frames are silence. The level meter measures each call's frames; a call of more
    // than 4096 frames is mixed in pieces and the meter shows the last piece.
    bool Mix(float* out, uint32_t frames);

    // --- Samples ------------------------------------------------------------------------

    // Decodes a whole sound file held in memory (the bytes are not kept). At most
    // `maxChannels` (1 to 65535) of its channels exist at once; `loop` makes them loop.
    Handle SampleLoad(const void* data, size_t size, uint32_t maxChannels, bool loop);
    // Frees the sample and stops and frees its channels.
    bool SampleFree(Handle sample);
    bool SampleGetInfo(Handle sample, SampleInfo& out) const;
    // A new stopped channel of the sample at volume 1, centred, at the sample's rate; 0
    // with NoChan when the sample has maxChannels channels already.
    Handle SampleGetChannel(Handle sample);
    // The sample's existing channels (playing, paused or not yet started).
    std::vector<Handle> SampleGetChannels(Handle sample) const;

    // --- Streams and modules ------------------------------------------------------------

    // A stream decoding a sound file from disk while it plays. FileOpen when the file
    // cannot be read; FileForm or Codec when it is no sound we can decode.
    Handle StreamCreateFile(const std::string& path, bool loop);
    // The same from bytes in memory; the stream keeps them.
    Handle StreamCreateMemory(std::vector<uint8_t> bytes, bool loop);
    // A stream of float frames (`channels` 1 to 8, interleaved) fed with StreamPutData.
    Handle StreamCreatePush(uint32_t frequency, uint32_t channels);
    // Queues whole frames on a push stream; safe from any thread while other calls run.
    // Returns the bytes now queued, -1 on failure.
    int64_t StreamPutData(Handle stream, const float* frames, uint32_t frameCount);
    // Frees a file or push stream.
    bool StreamFree(Handle stream);
    // Loads a tracker module held in memory (the bytes are not kept). It renders stereo at
    // the output rate; its byte counts are 4 bytes a frame at that rate.
    Handle MusicLoad(const void* data, size_t size, bool loop);
    bool MusicFree(Handle music);

    // --- Channels (sample channels, streams and modules) --------------------------------

    // Starts, or resumes a paused or stopped channel. `restart` begins at the start.
    bool ChannelPlay(Handle channel, bool restart);
    // Stops a channel; a sample channel is freed, a stream or module keeps its position.
    bool ChannelStop(Handle channel);
    bool ChannelPause(Handle channel);
    // Stopped for a handle that is no channel (or no longer one).
    Activity ChannelIsActive(Handle channel) const;
    bool ChannelSetAttribute(Handle channel, Attribute attribute, float value);
    bool ChannelGetAttribute(Handle channel, Attribute attribute, float& value) const;
    // Switches looping on or off, also while playing.
    bool ChannelSetLoop(Handle channel, bool loop);
    bool ChannelGetInfo(Handle channel, ChannelInfo& out) const;
    // Bytes, -1 on failure (NotAvail for a push stream).
    int64_t ChannelGetLength(Handle channel) const;
    // The byte position of what is being heard; -1 on failure.
    int64_t ChannelGetPosition(Handle channel) const;
    // Moves to a byte position (rounded down to a whole frame); Position past the end.
    // Modules land on the start of a row near it (libopenmpt seeks by rows).
    bool ChannelSetPosition(Handle channel, int64_t bytes);
    // Exact inverses for whole frames of the channel's own format; -1 on failure.
    double ChannelBytes2Seconds(Handle channel, int64_t bytes) const;
    int64_t ChannelSeconds2Bytes(Handle channel, double seconds) const;
    // Peak level of the sound itself (before volume and pan) in the last mixed block:
    // left in the low 16 bits, right in the high 16 bits, each 0 to 32768. 0 when the
    // channel is not playing or the output is paused.
    uint32_t ChannelGetLevel(Handle channel) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace mixer
