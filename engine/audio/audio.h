#pragma once
// audio::Audio: the one audio device of the process. It owns the loaded samples, the sound
// banks, the three user volumes (percent, 0 to 100) and the music channel, and offers every
// sound operation of the engine as a virtual interface. This base holds what does not need
// a sound library: volumes, sample look-up with the set of paths that failed, effect plays
// with an optional delay, random choice among names, the music-segment table and the
// music duck fade. audio::BassAudio implements the rest over our mixer.
//
// Channels and samples are 32-bit numbers, 0 for none. A sample id is the case-insensitive
// name hash of the file's path, not the library's handle. Every operation answers its
// neutral value (0, false, nothing) while the device is not initialised.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_records.h"
#include "engine/core/containers/named_set.h"
#include "engine/core/math/counter.h"
#include "engine/core/names/hashed_lists.h"

namespace vfs {
class VFSFile;
}

namespace audio {

class AudioSet;

class Audio {
public:
    // Effects at or below this product of volumes (percent) are not started, nor is music
    // or voice while its volume is at or below it.
    static constexpr float kMinimumAudible = 5.0f;
    static constexpr float kEffectGain = 0.6f;
    static constexpr const char* kSegmentFile = "sounds/segments.lua";

    // The device of the process (an audio::BassAudio), made on the first call.
    static Audio& Instance();

    Audio();
    virtual ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // ---- The virtual interface -------------------------------------------------------

    virtual void OnShutdown() {}
    // Stores the bank path, loads the sound banks (when the path is not empty) and the
    // music segments. A device runs this once its output is open.
    virtual void Init(const std::string& bankPath, bool preload);
    virtual void Free() = 0;
    // The duck fade and the delayed plays; a device does its own part first.
    virtual void Update(float dt);
    // The id of the file's sample, loading it through the virtual file system when needed;
    // 0 when it cannot be loaded (the path is then never tried again).
    virtual uint32_t GetSample(const std::string& path, bool loop);
    virtual void HaltMusic();
    virtual uint32_t PlayMusic(const std::string& name, float gain, bool loop) = 0;
    virtual uint32_t PlayMusicSample(uint32_t sampleId, float gain, bool loop) { return 0; }
    // One name of the list, chosen with the C library's rand().
    virtual uint32_t PlayRandom(const names::HashedNameList& names, float volume, int32_t level, float delay);
    virtual uint32_t PlaySound(const std::string& name, float volume, float delay);
    // A sound-bank effect by name, else a sound file by path. A positive delay queues the
    // play and answers 0. Sounds are dropped (0) while paused.
    virtual uint32_t Play(const std::string& name, float volume, int32_t level, float delay);
    virtual uint32_t LoadSample(vfs::VFSFile& file, bool loop) = 0;
    virtual uint32_t PlaySample(uint32_t sampleId, float volume) = 0;
    virtual bool HasDevice() const { return false; }
    virtual uint32_t CrossFadeMusicSample(uint32_t sampleId, float fadeOut, float fadeIn, float gain,
                                          bool loop);
    virtual uint32_t CrossFadeMusic(const std::string& name, float fadeOut, float fadeIn, float gain,
                                    bool loop);
    // True when music and voice play as streams from files on disk.
    virtual bool UsesStreams() const { return false; }
    virtual uint32_t PlayVoice(const std::string& name, float gain);
    // Scales the channel's default rate by |factor|, within the output's rates.
    virtual void SetChannelPitch(uint32_t channel, float factor) = 0;
    virtual void SetChannelVolume(uint32_t channel, float volume) = 0;
    virtual bool IsChannelActive(uint32_t channel) = 0;
    virtual void StopChannel(uint32_t channel) = 0;
    virtual void StopSample(uint32_t sampleId) { StopChannel(sampleId); }
    virtual void StopMusic() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual int32_t GetSampleLength(uint32_t sampleId) = 0;
    virtual void SetSoundVolume(int32_t percent) { m_soundVolume = static_cast<float>(percent); }
    virtual void SetMusicVolume(int32_t percent) { m_musicVolume = static_cast<float>(percent); }
    virtual void SetVoiceVolume(int32_t percent) { m_voiceVolume = static_cast<float>(percent); }
    virtual float GetMusicPosition() { return 0.0f; }
    virtual void SetMusicPosition(float seconds) {}
    virtual int32_t GetMusicPositionBytes() { return 0; }
    virtual void SetMusicPositionBytes(uint32_t bytes) {}
    virtual float GetMusicLength() { return 0.0f; }
    virtual float GetVoicePosition() { return 0.0f; }
    virtual void SetVoicePosition(float seconds) {}
    virtual int32_t GetVoicePositionBytes() { return 0; }
    virtual void SetVoicePositionBytes(uint32_t bytes) {}
    virtual float GetVoiceLength() { return 0.0f; }
    // The channel's current loudness, 0 to 1.
    virtual float GetLevel(uint32_t channel) { return 0.0f; }
    virtual float GetChannelLength(uint32_t channel) { return 0.0f; }
    virtual float GetChannelPosition(uint32_t channel) { return 0.0f; }
    virtual void SetChannelPosition(uint32_t channel, float seconds) {}
    // Fades the music down to silence (true) or back to where it was (false) over 1 s.
    virtual void DuckMusic(bool down);
    // True when the music volume truncates below 1 or the music is ducked.
    virtual bool IsMusicMuted() const;
    virtual void FreeSamples() {}
    virtual void FreeBankSamples(const std::string& entryName, bool includeForceCached) {}
    virtual void Shutdown();
    // Push streams of float samples (channels interleaved), fed by the video decoders. Create
    // and free on the main thread, and only while the device is initialised (0: no stream);
    // put, volume (linear 0..1) and play (without restarting) from any thread. Here: none.
    virtual uint32_t CreatePushStream(uint32_t frequency, uint32_t channels) { return 0; }
    virtual void PutPushData(uint32_t stream, const float* samples, uint32_t frames) {}
    virtual void SetPushVolume(uint32_t stream, float volume) {}
    virtual void PlayPushStream(uint32_t stream) {}
    virtual void FreePushStream(uint32_t stream) {}

    // ---- Non-virtual -----------------------------------------------------------------

    // Makes every localized sound-bank variant load the current language's file on its
    // next play (after a language change).
    void ReloadLocalizedSamples();

    bool IsInitialised() const { return m_initialised; }
    bool IsPaused() const { return m_paused; }
    float GetSoundVolume() const { return m_soundVolume; }
    float GetMusicVolume() const { return m_musicVolume; }
    float GetVoiceVolume() const { return m_voiceVolume; }
    const std::string& GetBankPath() const { return m_bankPath; }
    const std::string& GetMusicName() const { return m_musicName; }
    uint32_t GetMusicChannel() const { return m_musicChannel; }
    // Null until Init was given a bank path.
    AudioSet* GetSoundBanks() const { return m_banks.get(); }
    // The row of the segment table of that name, or null.
    const MusicSegments* FindSegment(const std::string& name) const { return m_segments.Find(name); }
    size_t GetSegmentCount() const { return m_segments.Count(); }
    const Sample* FindSample(uint32_t sampleId) const { return m_samples.Find(static_cast<int32_t>(sampleId)); }
    bool IsBrokenSample(const std::string& path) const { return m_brokenSamples.Find(path) != nullptr; }
    size_t GetDelayedPlayCount() const { return m_delayedPlays.size(); }

protected:
    struct DelayedPlay {
        std::string name;
        float delay = 0.0f;  // seconds left
        float volume = 1.0f;
        int32_t level = -1;
    };
    // A path whose file failed; the entry itself carries nothing.
    struct BrokenSamples {};

    // Reads "AudioSegments" of the file into the segment table (only once initialised).
    void LoadSegments(const std::string& path);
    void UpdateDuck(float dt);
    void UpdateDelayedPlays(float dt);
    // Starts the duck fade from the fade-from volume.
    void RestartDuck();
    // Deletes the samples, the segments and the sound banks.
    void ReleaseContent();

    std::string m_bankPath;
    uint32_t m_musicChannel = 0;
    std::unique_ptr<AudioSet> m_banks;
    float m_soundVolume = 70.0f;  // percent
    float m_musicVolume = 70.0f;
    float m_voiceVolume = 70.0f;
    std::string m_musicName;
    float m_effectGain = kEffectGain;
    float m_musicGain = 1.0f;
    num::NamedSet<Sample> m_samples;
    num::NamedSet<MusicSegments> m_segments;
    num::NamedSet<BrokenSamples> m_brokenSamples;
    bool m_initialised = false;
    bool m_paused = false;

    // The duck fade: percent volumes; the counter is stopped while its remaining time is
    // below 0.
    math::Counter m_duckCounter;
    int32_t m_duckFrom = 0;
    int32_t m_duckTo = 0;
    int32_t m_duckLast = 0;
    int32_t m_duckSaved = 0;
    bool m_ducked = false;

    std::vector<std::unique_ptr<DelayedPlay>> m_delayedPlays;
};

// A math::Counter counts as running until its remaining time falls below 0.
inline bool IsCounterRunning(const math::Counter& counter) { return !counter.IsDone(); }
inline void StopCounter(math::Counter& counter) { counter.Finish(); }

}  // namespace audio
