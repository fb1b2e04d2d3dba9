#pragma once
// audio::BassAudio: the audio device over our mixer (platform/audio). Effects are samples
// held in memory and played on short-lived channels; music is one channel (a file stream
// from disk, a tracker module read through the virtual file system, or a sample) with an
// old channel that fades out while the new one fades in; voice is one file stream.
//
// Channel volumes (volume settings in percent):
//   effect        0.6 x sound-effect volume x the play's volume (a variant's bias) x 0.01
//   music         music gain x music volume x fade-in progress while fading in x 0.01
//   old music     old gain x music volume x (1 - fade-out progress) x 0.01
//   voice         voice gain x voice volume x 0.01
// Nothing starts at or below the minimum audible volume (5 percent).
//
// While paused, stop and seek requests are queued and run in order on Resume. Everything
// runs on the main thread; the mixer mixes on its own thread.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "platform/audio/mixer.h"

namespace audio {

class BassAudio : public Audio {
public:
    static constexpr uint32_t kOutputRate = 44100;
    static constexpr uint32_t kSampleChannels = 10;  // simultaneous plays of one sample
    static constexpr float kDefaultFadeTime = 2.0f;  // seconds

    // Output::Device plays on the sound card (silently when none opens); tests use
    // Output::Manual and mix through GetMixer().
    explicit BassAudio(mixer::Output output = mixer::Output::Device);
    ~BassAudio() override;

    // Logs "[BASS] sound system error: " with the text of the calling thread's last mixer
    // error; nothing when the last call succeeded.
    static void ProcessError();
    // The text logged for an error code.
    static const char* GetErrorText(int32_t code);

    // The mixer under the device (the video sound feeds push streams into it).
    mixer::Mixer& GetMixer() { return m_mixer; }

    void Init(const std::string& bankPath, bool preload) override;
    void Free() override;
    void Update(float dt) override;
    uint32_t PlayMusic(const std::string& name, float gain, bool loop) override;
    uint32_t PlayMusicSample(uint32_t sampleId, float gain, bool loop) override;
    uint32_t LoadSample(vfs::VFSFile& file, bool loop) override;
    uint32_t PlaySample(uint32_t sampleId, float volume) override;
    bool HasDevice() const override { return true; }
    uint32_t CrossFadeMusicSample(uint32_t sampleId, float fadeOut, float fadeIn, float gain,
                                  bool loop) override;
    uint32_t CrossFadeMusic(const std::string& name, float fadeOut, float fadeIn, float gain,
                            bool loop) override;
    bool UsesStreams() const override { return true; }
    uint32_t PlayVoice(const std::string& name, float gain) override;
    void SetChannelPitch(uint32_t channel, float factor) override;
    void SetChannelVolume(uint32_t channel, float volume) override;
    bool IsChannelActive(uint32_t channel) override;
    void StopChannel(uint32_t channel) override;
    // Stops every channel of the sample.
    void StopSample(uint32_t sampleId) override;
    void StopMusic() override;
    void Pause() override;
    void Resume() override;
    int32_t GetSampleLength(uint32_t sampleId) override;
    void SetMusicVolume(int32_t percent) override;
    float GetMusicPosition() override;
    void SetMusicPosition(float seconds) override;
    int32_t GetMusicPositionBytes() override;
    void SetMusicPositionBytes(uint32_t bytes) override;
    float GetMusicLength() override;
    float GetVoicePosition() override;
    void SetVoicePosition(float seconds) override;
    int32_t GetVoicePositionBytes() override;
    void SetVoicePositionBytes(uint32_t bytes) override;
    float GetVoiceLength() override;
    float GetLevel(uint32_t channel) override;
    float GetChannelLength(uint32_t channel) override;
    float GetChannelPosition(uint32_t channel) override;
    void SetChannelPosition(uint32_t channel, float seconds) override;
    void FreeSamples() override;
    void FreeBankSamples(const std::string& entryName, bool includeForceCached) override;
    void Shutdown() override;
    // Over the mixer's push streams; the mixer keeps its own lock, so the workers' calls
    // need nothing of this object's state.
    uint32_t CreatePushStream(uint32_t frequency, uint32_t channels) override;
    void PutPushData(uint32_t stream, const float* samples, uint32_t frames) override;
    void SetPushVolume(uint32_t stream, float volume) override;
    void PlayPushStream(uint32_t stream) override;
    void FreePushStream(uint32_t stream) override;

    uint32_t GetOldMusicChannel() const { return m_oldMusicChannel; }
    uint32_t GetVoiceChannel() const { return m_voiceChannel; }
    const std::string& GetVoiceName() const { return m_voiceName; }
    size_t GetPendingOpCount() const { return m_pendingOps.size(); }

protected:
    // A stop or seek asked for while paused.
    struct PendingOp {
        enum Kind : int32_t { Stop = 0, SetPosition = 1 };
        uint32_t channel = 0;
        Kind kind = Stop;
        float seconds = 0.0f;
    };

    // Logs the output devices at start.
    void EnumerateDevices() const;
    // The record of the id with its library sample loaded (read again when freed); null
    // when there is no such record or the file no longer loads.
    Sample* FindLoadedSample(uint32_t sampleId);
    bool IsSamplePlaying(const Sample& sample) const;
    // Stops a channel and frees it when it is a stream or a module.
    void ReleaseChannel(uint32_t channel);
    void ApplyMusicVolume();
    void ApplyOldMusicVolume();
    void SetVolumeAttribute(uint32_t channel, float volume);
    float ChannelSeconds(uint32_t channel, int64_t bytes) const;
    // Moves to the seconds, clamped to the channel's length; nothing for an empty channel.
    void SeekSeconds(uint32_t channel, float seconds);
    int32_t GetPositionBytes(uint32_t channel);
    void SetPositionBytes(uint32_t channel, uint32_t bytes);
    // Turns the current music into the fading old channel (when fading out) and starts the
    // fade-in counter (when fading in).
    void BeginCrossFade(float fadeOut, float fadeIn);
    void QueueStop(uint32_t channel);
    void QueueSetPosition(uint32_t channel, float seconds);
    PendingOp* FindPendingOp(uint32_t channel);
    // Starts the music from a file: a stream for ogg, mp3 and wav, else a module.
    void StartMusicStream(const std::string& name, bool loop);
    void StartMusicModule(const std::string& name, bool loop);

    mixer::Mixer m_mixer;
    mixer::Output m_output;

    uint32_t m_oldMusicChannel = 0;
    float m_oldMusicGain = 1.0f;
    math::Counter m_fadeOut;
    math::Counter m_fadeIn;

    uint32_t m_voiceChannel = 0;
    std::string m_voiceName;
    float m_voiceGain = 1.0f;

    std::vector<PendingOp> m_pendingOps;
};

}  // namespace audio
