// The audio manager: loading the game's content, the per-frame tick, sounds and loops.
#include "engine/audio/manager/audio_manager.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"

namespace audio {

namespace {

// Ties the game's AudioData to the audio device. Load starts the device, builds one record per
// sound and loop index and may start music; from then on Tick moves everything forward. Sound
// requests mark a record as pending, Flush turns them into device channels, and TickSounds drops
// the channels that have ended. Loops are counted wants, which TickLoops restarts while one is
// left. Records exist only while m_data is set, since Unload clears both, so code that reaches a
// record may use the data without testing it.
bool g_managerExists = false;

// The record of an index, null for -1 or an index past the records.
template <typename Record>
Record* FindRecord(std::vector<Record>& records, int32_t index) {
    // The negative test comes first, so the -1 of a failed name lookup never reaches the cast to
    // size_t. The pointer is good until the vector is assigned or cleared, as Load and Unload do,
    // so it must not be kept.
    return index >= 0 && index < static_cast<int32_t>(records.size()) ? &records[static_cast<size_t>(index)] : nullptr;
}

template <typename Record>
const Record* FindRecord(const std::vector<Record>& records, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(records.size()) ? &records[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

AudioManager& AudioManager::Instance() {
    // The object is never deleted here, so its destructor does not run at exit and statics torn
    // down then can still call it.
    static AudioManager& manager = *new AudioManager(Audio::Instance());
    g_managerExists = true;
    return manager;
}

bool AudioManager::Exists() { return g_managerExists; }

AudioManager::AudioManager(Audio& device) : m_device(device), m_musicMap(true, true), m_voCatalogue(true, true) {}

AudioManager::~AudioManager() = default;

// The order of the steps matters: the device must run before samples are loaded, and BuildMusicMap
// must come before PreloadMusicFiles, which looks its paths up in the map. A start set of -1 loads
// the content without starting a set.
bool AudioManager::Load(AudioData* data, bool ownsData, bool startMusic) {
    m_musicEnabled = startMusic;
    if (!data) return false;
    m_data = data;
    m_ownedData.reset(ownsData ? data : nullptr);
    m_preloadMusic = data->PreloadMusic();
    m_preloadBank = data->PreloadBank();

    m_device.Init(data->GetSoundFolder() + data->GetSoundBankFile(), m_preloadBank);
    if (!m_device.IsInitialised()) {
        LOG_WARNING << "Audio failed to initialize; skipping audio manager precache sequence";
        Unload();
        return false;
    }
    if (const save::GameRMS* store = save::GameRMS::Instance()) {
        const save::GameRMSHeader& header = store->GetHeader();
        m_device.SetMusicVolume(static_cast<int32_t>(header.musicVolume));
        m_device.SetSoundVolume(static_cast<int32_t>(header.soundVolume));
        m_device.SetVoiceVolume(static_cast<int32_t>(header.voiceVolume));
        LOG_INIT << "Audio Manager Init";
    }
    BuildMusicMap();
    if (m_preloadMusic) PreloadMusicFiles();

    const int32_t soundCount = std::max(0, data->GetSoundCount());
    m_sounds.assign(static_cast<size_t>(soundCount), SoundRecord());
    for (int32_t i = 0; i < soundCount; ++i) {
        m_sounds[static_cast<size_t>(i)].unique = data->IsSoundUnique(i);
        m_sounds[static_cast<size_t>(i)].interrupt = data->IsSoundInterrupting(i);
    }
    m_loops.assign(static_cast<size_t>(std::max(0, data->GetLoopCount())), LoopRecord());

    if (m_device.UsesStreams()) EnumerateVO();
    if (data->GetMusicSetCount() > 0 && startMusic) {
        const int32_t set = data->GetStartMusicSet();
        if (set != -1) {
            // PlayMusicSet compares the index with m_currentSet to decide on a cross-fade, so the
            // set is recorded only after the call.
            PlayMusicSet(set);
            m_currentSet = set;
            // This start counts as the first play; TickMusic adds one for each start it makes, so
            // a set heard three times in a row stands at 3.
            m_playCounter = 1;
        }
    }
    LOG_INIT << "Audio Manager Cache Complete";
    return true;
}

void AudioManager::Unload() {
    m_ownedData.reset();
    m_data = nullptr;
    m_musicSetIds.clear();
    m_stingIds.clear();
    m_sounds.clear();
    m_loops.clear();
    m_voCatalogue.Clear();
    m_voiceOverChannel = 0;
    // The music schedule belongs to the content: a later Load starts with no set chosen.
    m_musicChannel = 0;
    m_currentSet = -1;
    m_playCounter = 0;
    m_musicEnabled = false;
    m_resumeAfterSting = false;
    m_restorePosition = false;
    m_savedPosition = 0;
}

bool AudioManager::HasFocus() const { return !m_focusQuery || m_focusQuery(); }

void AudioManager::Tick(float dt) {
    if (!m_data) return;
    // While Tick returns here or at the pause test, cool-downs and the music's end check stand
    // still, and requests that are not immediate stay pending.
    if (!m_data->PlayWhileUnfocused() && !HasFocus()) return;
    if (m_device.IsPaused()) return;
    const bool soundAllowed = IsAllowed(m_device.GetSoundVolume());
    const bool musicAllowed = IsAllowed(m_device.GetMusicVolume());

    TickMusic(dt, musicAllowed);
    if (m_loopsActive) TickLoops(soundAllowed);
    if (m_voiceOverChannel != 0 && !m_device.IsChannelActive(m_voiceOverChannel)) m_voiceOverChannel = 0;
    // Flush comes before TickSounds and raises m_soundsActive, so a fresh cool-down already loses
    // this frame's dt: 0.5 with a dt of 0.1 ends the tick at 0.4.
    if (m_soundsPending) Flush();
    if (m_soundsActive) TickSounds(dt);
}

// ---- Sounds -----------------------------------------------------------------------------

void AudioManager::PlaySound(const std::string& name, bool immediate) {
    if (!m_data) return;
    RequestSound(m_data->FindSound(name), immediate, 1.0f);
}

void AudioManager::RequestSound(int32_t index, bool immediate, float volume) {
    SoundRecord* record = m_data ? FindRecord(m_sounds, index) : nullptr;
    if (!record) return;
    SoundRecord& sound = *record;
    if (!immediate) {
        // Both tests look at what Flush has already played, so repeated requests within one frame
        // pass them and merge.
        if (!sound.channels.empty() && sound.unique) return;
        if (m_minSoundInterval > 0.0f && sound.coolDown > 0.0f) return;
    }
    // The channels are cut here, not in Flush. A sound that is also unique gets this far with
    // channels playing only when the request is immediate.
    if (sound.interrupt && !sound.channels.empty()) StopSoundChannels(sound);
    // The first request sets the volume, replacing what the last play left; later ones can only
    // raise it. Requests at 0.4 and 0.7 give one play at 0.7 with a count of 2.
    sound.pendingVolume = sound.pendingCount == 0 ? volume : std::max(sound.pendingVolume, volume);
    ++sound.pendingCount;
    m_soundsPending = true;
    // This plays every pending sound, not just this one.
    if (immediate) Flush();
}

void AudioManager::Flush() {
    for (size_t i = 0; i < m_sounds.size(); ++i) {
        SoundRecord& sound = m_sounds[i];
        if (sound.pendingCount <= 0) continue;
        // The number of merged requests is the level a by-level bank entry chooses by.
        const uint32_t channel = m_device.Play(m_data->GetSoundName(static_cast<int32_t>(i)), sound.pendingVolume,
                                               sound.pendingCount, 0.0f);
        // Cleared and cooled down even when Play gave no channel, so a failed play is dropped, not
        // retried.
        sound.pendingCount = 0;
        sound.coolDown = m_minSoundInterval;
        if (channel != 0) sound.channels.push_back({channel, sound.pendingVolume});
    }
    m_soundsPending = false;
    m_soundsActive = true;
}

void AudioManager::TickSounds(float dt) {
    m_soundsActive = false;
    for (SoundRecord& sound : m_sounds) {
        // Walking backwards keeps erase from shifting entries still to be visited: with two
        // channels, i is 1, then 0, and the loop ends before a wrapped i is used.
        for (size_t i = sound.channels.size(); i-- > 0;) {
            if (!m_device.IsChannelActive(sound.channels[i].channel)) {
                sound.channels.erase(sound.channels.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (sound.coolDown > 0.0f) sound.coolDown -= dt;
        if (!sound.channels.empty() || sound.coolDown > 0.0f) m_soundsActive = true;
    }
}

void AudioManager::StopSoundChannels(SoundRecord& sound) {
    for (const PlayingChannel& playing : sound.channels) {
        if (playing.channel == m_voiceOverChannel) {
            m_device.StopChannel(m_voiceOverChannel);
            m_voiceOverChannel = 0;
        }
        m_device.StopChannel(playing.channel);
    }
    sound.channels.clear();
}

void AudioManager::StopSoundByName(const std::string& name) {
    SoundRecord* sound = FindRecord(m_sounds, m_data ? m_data->FindSound(name) : -1);
    if (!sound) return;
    StopSoundChannels(*sound);
    m_soundsActive = true;
}

bool AudioManager::HasSound(const std::string& name) const {
    const SoundRecord* sound = FindRecord(m_sounds, m_data ? m_data->FindSound(name) : -1);
    return sound && (sound->pendingCount > 0 || !sound->channels.empty());
}

bool AudioManager::HasSoundName(const std::string& name) const { return m_data && m_data->FindSound(name) != -1; }

// The factor applies to the volume the channel was started with, not to its present one: 0.5 on a
// channel started at 0.8 gives 0.4 however often it is called, and 1 brings 0.8 back.
void AudioManager::ScaleSoundVolume(int32_t index, float factor) {
    const SoundRecord* sound = m_data ? FindRecord(m_sounds, index) : nullptr;
    if (!sound) return;
    for (const PlayingChannel& playing : sound->channels) {
        m_device.SetChannelVolume(playing.channel, playing.volume * factor);
    }
}

// Loops and music are tracked apart from the sound records and play on.
void AudioManager::StopAll() {
    for (SoundRecord& sound : m_sounds) {
        for (const PlayingChannel& playing : sound.channels) m_device.StopChannel(playing.channel);
        sound.channels.clear();
    }
    if (m_voiceOverChannel != 0) m_device.StopChannel(m_voiceOverChannel);
    m_voiceOverChannel = 0;
}

// ---- Loops ------------------------------------------------------------------------------

void AudioManager::TickLoops(bool soundAllowed) {
    m_loopsActive = false;
    for (int32_t i = 0; i < static_cast<int32_t>(m_loops.size()); ++i) {
        LoopRecord& loop = m_loops[static_cast<size_t>(i)];
        if (loop.channel != 0 && m_device.IsChannelActive(loop.channel)) {
            m_loopsActive = true;
            continue;
        }
        // A channel still set here has ended by itself, since StopLoop zeroes the one it stops, so
        // the loop is started again.
        const bool wantsSound = loop.channel != 0 || loop.wanted > 0;
        loop.channel = 0;
        if (wantsSound && soundAllowed) loop.channel = m_device.PlaySound(m_data->GetLoopName(i), loop.volume, 0.0f);
        // A wanted loop keeps the bookkeeping going, so that it starts again once the
        // sound volume is audible.
        if (loop.channel != 0 || loop.wanted > 0) m_loopsActive = true;
    }
}

void AudioManager::PlayLoop(const std::string& name) {
    const int32_t index = m_data ? m_data->FindLoop(name) : -1;
    LoopRecord* record = FindRecord(m_loops, index);
    if (!record) return;
    LoopRecord& loop = *record;
    m_loopsActive = true;
    // Counted even when no channel can be had, so TickLoops tries again. Two PlayLoop calls give
    // wanted 2 on one channel; the first StopLoop leaves 1 and the loop plays on, the second stops
    // it.
    ++loop.wanted;
    if (loop.channel == 0) {
        loop.volume = 1.0f;
        loop.channel = m_device.PlaySound(m_data->GetLoopName(index), 1.0f, 0.0f);
    }
}

void AudioManager::StopLoop(const std::string& name, bool all) {
    LoopRecord* record = FindRecord(m_loops, m_data ? m_data->FindLoop(name) : -1);
    if (!record) return;
    LoopRecord& loop = *record;
    m_loopsActive = true;
    if (all) {
        loop.wanted = 0;
    } else if (loop.wanted > 0) {
        --loop.wanted;
    }
    if (loop.wanted < 1) {
        m_device.StopChannel(loop.channel);
        loop.channel = 0;
    }
}

void AudioManager::RefreshLoopVolumes() {
    for (const LoopRecord& loop : m_loops) {
        if (loop.channel != 0 && m_device.IsChannelActive(loop.channel)) {
            m_device.SetChannelVolume(loop.channel, loop.volume);
        }
    }
}

uint32_t AudioManager::GetLoopChannel(const std::string& name) const {
    const LoopRecord* loop = FindRecord(m_loops, m_data ? m_data->FindLoop(name) : -1);
    return loop ? loop->channel : 0;
}

int32_t AudioManager::GetLoopWanted(const std::string& name) const {
    const LoopRecord* loop = FindRecord(m_loops, m_data ? m_data->FindLoop(name) : -1);
    return loop ? loop->wanted : 0;
}

}  // namespace audio
