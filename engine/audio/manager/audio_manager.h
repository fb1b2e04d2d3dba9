#pragma once
// audio::AudioManager: the game-facing layer over the audio device. The game describes its
// content through an audio::AudioData; the manager plays sounds by name with per-sound
// rules, keeps reference-counted loops alive, schedules the music (sets, stings,
// cross-fades), catalogues the voice-over files on disk and reports the loudness of the
// current voice-over for lip sync.
//
// Sound rules: the requests of one frame are merged into one play at the largest volume,
// with the number of requests as the level (a by-level sound-bank entry picks its variant
// from it); a played sound is not requested again for a cool-down of 0.5 s; a unique sound
// is not requested again while it plays; an interrupting one cuts its playing channels off.
//
// Music: a selected set plays to its end and the next (or the same) set starts after it,
// cross-fading in; a sting replaces the music for a while, and after a pausing sting the
// music continues from where it was.
//
// Nothing happens without data, while the device is paused or, unless the data allows
// it, while the window has no focus. Sounds, loops and music do not start while their
// volume is below 5 percent.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/manager/audio_data.h"
#include "engine/core/containers/named_set.h"

namespace audio {

class Audio;

// A voice-over being played, owned by whoever plays it.
struct VoiceRecord {
    std::string name;
    int32_t companion = 0;  // a value of the player's own
    bool streamed = false;  // played on the manager's voice-over channel
    bool suspended = false;
};

class AudioManager {
public:
    static constexpr int32_t kMinimumVolume = 5;        // percent
    static constexpr float kMinimumSoundInterval = 0.5f;  // seconds
    static constexpr float kEndCheckDelay = 1.0f;        // seconds

    // Answers whether the application has a window that has the focus.
    using FocusQuery = std::function<bool()>;

    // The manager of the process, over Audio::Instance(), made on the first call.
    static AudioManager& Instance();
    // True once Instance() has made it.
    static bool Exists();

    explicit AudioManager(Audio& device);
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Starts the device with the data's sound bank and takes the data (deleting it at
    // Unload when owned). False, with the data released, when the device does not start.
    bool Load(AudioData* data, bool ownsData, bool startMusic);
    // Forgets the content and the music schedule (the device's channels are left as they are).
    void Unload();
    // Once a frame.
    void Tick(float dt);
    // Without a query the window counts as focused.
    void SetFocusQuery(FocusQuery query) { m_focusQuery = std::move(query); }

    // ---- Sounds ----------------------------------------------------------------------
    void PlaySound(const std::string& name, bool immediate);
    // A request for the sound of that index at a volume; immediate requests skip the
    // unique and cool-down rules and play at once.
    void RequestSound(int32_t index, bool immediate, float volume);
    // Requests pending or channels playing.
    bool HasSound(const std::string& name) const;
    bool HasSoundName(const std::string& name) const;
    void ScaleSoundVolume(int32_t index, float factor);
    // Stops every channel of every sound and the voice-over channel.
    void StopAll();

    // ---- Loops -----------------------------------------------------------------------
    // One more want of the loop; it starts when silent.
    void PlayLoop(const std::string& name);
    // One want less (all of them with `all`); the loop stops when none is left.
    void StopLoop(const std::string& name, bool all);
    // Re-applies each playing loop's volume (after the sound volume changed).
    void RefreshLoopVolumes();

    // ---- Music -----------------------------------------------------------------------
    void SetMusic(const std::string& name, bool start);
    // Selects a set (not the current one) and, with start and an audible music volume,
    // plays it.
    void SetMusicIndex(int32_t index, bool start);
    void RestartMusic();
    // Starts music when none is enabled: the default set with the flag or without a
    // current set, else the current set.
    void ResumeMusic(bool useDefault);
    void StopMusic();
    void PlaySting(const std::string& name);
    // Starts a set on the device (the current set is not changed here).
    void PlayMusicSet(int32_t index);
    bool IsMusicPlaying() const;
    // The disk path of a music name: the music map's, else folder + name + extension.
    std::string GetMusicPath(const std::string& name) const;

    // ---- Voice-over ------------------------------------------------------------------
    // Builds the catalogue of voice-over files on disk (base name -> path).
    void EnumerateVO();
    // Makes the record the current voice-over, playing on the channel (0 when it plays
    // as a sound of its name). For the voice-over player; the record must outlive its
    // time as the current one.
    void SetCurrentVoice(VoiceRecord* record, uint32_t channel);
    const VoiceRecord* GetCurrentVoice() const { return m_currentVoice; }
    // The loudness (0 to 1) of the current voice-over; 0 when none plays.
    float GetVoiceLevel() const;
    // Ends the current record's playback but keeps its name and value, marked suspended.
    void SuspendVoice(VoiceRecord* record);
    // Ends the current record and clears it.
    void StopVoiceRecord(VoiceRecord* record);

    // ---- State -----------------------------------------------------------------------
    AudioData* GetData() const { return m_data; }
    int32_t GetCurrentMusicSet() const { return m_currentSet; }
    int32_t GetPlayCounter() const { return m_playCounter; }
    uint32_t GetMusicChannel() const { return m_musicChannel; }
    bool IsMusicEnabled() const { return m_musicEnabled; }
    uint32_t GetVoiceOverChannel() const { return m_voiceOverChannel; }
    uint32_t GetLoopChannel(const std::string& name) const;
    int32_t GetLoopWanted(const std::string& name) const;
    size_t GetVOCount() const { return m_voCatalogue.Count(); }

private:
    struct PlayingChannel {
        uint32_t channel = 0;
        float volume = 1.0f;
    };
    struct SoundRecord {
        int32_t pendingCount = 0;
        float pendingVolume = 1.0f;
        float coolDown = 0.0f;  // seconds
        bool unique = false;
        bool interrupt = false;
        std::vector<PlayingChannel> channels;
    };
    struct LoopRecord {
        uint32_t channel = 0;
        int32_t wanted = 0;
        float volume = 1.0f;
    };
    // A file found on disk: the base name is the key.
    struct FileEntry {
        std::string name;
        std::string path;
    };

    bool HasFocus() const;
    bool IsAllowed(float volume) const { return static_cast<int32_t>(volume) >= m_minVolume; }
    void Flush();
    void TickLoops(bool soundAllowed);
    void TickSounds(float dt);
    void StopSoundChannels(SoundRecord& sound);
    // Stops the sound's voice-over channel and playing channels (a voice-over record
    // played as a sound ends).
    void StopSoundByName(const std::string& name);
    void TickMusic(float dt, bool musicAllowed);
    void BuildMusicMap();
    void PreloadMusicFiles();
    // Ends the current record; keeps its name and value when suspending.
    void EndVoiceRecord(VoiceRecord& record, bool suspend);

    Audio& m_device;
    AudioData* m_data = nullptr;
    std::unique_ptr<AudioData> m_ownedData;
    FocusQuery m_focusQuery;

    std::vector<uint32_t> m_musicSetIds;  // preloaded music sets; empty without preloading
    std::vector<uint32_t> m_stingIds;
    int32_t m_minVolume = kMinimumVolume;
    float m_minSoundInterval = kMinimumSoundInterval;
    bool m_preloadMusic = false;
    bool m_preloadBank = false;
    std::vector<SoundRecord> m_sounds;
    std::vector<LoopRecord> m_loops;
    bool m_soundsPending = false;
    bool m_soundsActive = true;
    bool m_loopsActive = true;

    // Music scheduler.
    uint32_t m_musicChannel = 0;
    int32_t m_currentSet = -1;
    int32_t m_playCounter = 0;
    float m_endCheckDelay = kEndCheckDelay;
    bool m_musicEnabled = false;
    bool m_resumeAfterSting = false;
    bool m_restorePosition = false;
    uint32_t m_savedPosition = 0;  // bytes
    num::NamedSet<FileEntry> m_musicMap;

    // Voice-over.
    num::NamedSet<FileEntry> m_voCatalogue;
    uint32_t m_voiceOverChannel = 0;
    VoiceRecord* m_currentVoice = nullptr;
};

}  // namespace audio
