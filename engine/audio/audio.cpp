/*
 * Sends each play request to a sound bank first and to a plain file second, and runs the timed
 * work behind delayed plays and the music fade. A device has to set m_initialised and then call
 * Init, which fills the banks and the segment table. After that Update must keep running, as
 * queued plays start only there and the duck fade moves on there. PlaySound, PlayRandom and
 * PlayVoice end in Play, which asks AudioSet::PlayEffect and, on kNoEffect, goes through GetSample
 * to PlaySample.
 */
#include "engine/audio/audio.h"

#include <cstdlib>

#include "engine/audio/bank/audio_set.h"
#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/vfs/vfs.h"

namespace audio {

using script::ScriptHelper::CloseState;
using script::ScriptHelper::CreateState;

Audio::Audio() : m_samples(true, true), m_segments(true, true), m_brokenSamples(true, true) {
    m_duckCounter.m_duration = 1.0f;
    // The counter starts stopped, so the first UpdateDuck leaves the music volume alone.
    StopCounter(m_duckCounter);
}

Audio::~Audio() = default;

void Audio::Init(const std::string& bankPath, bool preload) {
    m_bankPath = bankPath;
    // A sound that failed with an earlier bank or data folder gets another try.
    m_brokenSamples.Clear();
    // m_initialised has to be true by now: preloading goes through GetSample, which answers 0
    // before that, and LoadSegments returns at once.
    if (!bankPath.empty()) {
        m_banks = std::make_unique<AudioSet>(*this);
        m_banks->Load(bankPath, preload);
    }
    LoadSegments(kSegmentFile);
}

void Audio::LoadSegments(const std::string& path) {
    if (!m_initialised) return;
    lua_State* state = CreateState(false);
    if (!state || !script::ScriptHelper::DoFile(state, path)) {
        LOG_ERROR << "Unable to load audio segment file " << path << "!";
        CloseState(state);
        return;
    }
    {
        script::LuaRef table = script::ScriptHelper::GetGlobalTable(state, "AudioSegments");
        const int32_t count = table.IsTable() ? script::ScriptHelper::CountEntries(table) : 0;
        for (int32_t i = 1; i <= count; ++i) {
            script::LuaRef row = script::ScriptHelper::GetTableElement(table, i);
            if (!row.IsTable()) continue;
            auto segment = std::make_unique<MusicSegments>();
            segment->Name = script::ScriptHelper::GetTableString(row, "Name", "");
            segment->File = script::ScriptHelper::GetTableString(row, "File", "");
            segment->Bias = script::ScriptHelper::GetTableFloat(row, "Bias", 1.0f);
            segment->Order = script::ScriptHelper::GetTableInt(row, "Order", 0);
            segment->Row = script::ScriptHelper::GetTableInt(row, "Row", 0);
            const std::string name = segment->Name;
            // The set takes over the record only when Add answers true; otherwise the unique_ptr
            // still owns and deletes it.
            if (m_segments.Add(name, segment.get())) segment.release();
        }
    }
    CloseState(state);
}

void Audio::Update(float dt) {
    UpdateDuck(dt);
    UpdateDelayedPlays(dt);
}

void Audio::UpdateDuck(float dt) {
    if (!IsCounterRunning(m_duckCounter)) return;
    if (static_cast<int32_t>(m_musicVolume) != m_duckLast) {
        // Someone else set the music volume: their setting wins.
        StopCounter(m_duckCounter);
        return;
    }
    m_duckCounter.Tick(dt);
    if (m_duckCounter.IsDone()) {
        SetMusicVolume(m_duckTo);
        return;
    }
    const float progress = m_duckCounter.GetProgress();
    // Going from 70 to 0, a progress of 0.25 gives 70 - 17.5 = 52.5, cut to 52. The next call
    // compares this whole number with the music volume.
    const int32_t volume = static_cast<int32_t>(static_cast<float>(m_duckFrom) +
                                                progress * static_cast<float>(m_duckTo - m_duckFrom));
    m_duckLast = volume;
    SetMusicVolume(volume);
}

void Audio::UpdateDelayedPlays(float dt) {
    // Walks backwards, so that erasing entry i does not shift those still to be visited. A delay
    // of exactly 0 waits one more update: 0.5 s at a dt of 0.25 starts on the third call.
    for (size_t i = m_delayedPlays.size(); i-- > 0;) {
        DelayedPlay& play = *m_delayedPlays[i];
        play.delay -= dt;
        if (play.delay >= 0.0f) continue;
        // Moved out before the erase, so that the name outlives the entry's place in the list. The
        // delay of -1 makes Play start it now instead of queueing it again.
        std::unique_ptr<DelayedPlay> due = std::move(m_delayedPlays[i]);
        m_delayedPlays.erase(m_delayedPlays.begin() + static_cast<std::ptrdiff_t>(i));
        Play(due->name, due->volume, due->level, -1.0f);
    }
}

uint32_t Audio::GetSample(const std::string& path, bool loop) {
    if (!m_initialised) return 0;
    if (const Sample* sample = m_samples.Find(path)) return sample->id;
    if (m_brokenSamples.Find(path)) return 0;

    vfs::VFSFile file;
    const bool found = vfs::VFS::Instance().GetFile(path, file);
    uint32_t id = 0;
    if (found) {
        // Keyed by the path asked for, whatever name the archive or disk answered with.
        file.SetName(path);
        id = LoadSample(file, loop);
    }
    if (id == 0) {
        LOG_WARNING << "Unable to load sound " << path
                    << (found ? " (not a sound file we can decode)" : " (file not found)");
        m_brokenSamples.Add(path, new BrokenSamples());
    }
    return id;
}

void Audio::HaltMusic() {
    if (m_initialised) StopMusic();
}

uint32_t Audio::PlayRandom(const names::HashedNameList& names, float volume, int32_t level, float delay) {
    if (names.empty()) return 0;
    const names::HashedName& pick = names[static_cast<size_t>(std::rand()) % names.size()];
    return Play(pick.name, volume, level, delay);
}

uint32_t Audio::PlaySound(const std::string& name, float volume, float delay) {
    return Play(name, volume, -1, delay);
}

uint32_t Audio::Play(const std::string& name, float volume, int32_t level, float delay) {
    if (!m_initialised || m_paused) return 0;
    // Only the request is stored: bank variant and file are chosen once the delay has run out.
    if (delay > 0.0f) {
        auto play = std::make_unique<DelayedPlay>();
        play->name = name;
        play->delay = delay;
        play->volume = volume;
        play->level = level;
        m_delayedPlays.push_back(std::move(play));
        return 0;
    }
    if (m_banks) {
        // A bank variant plays at its own bias; the volume asked for is not used.
        // 0: the bank knows the effect but the device refused it (too quiet, no channel);
        // the name is no file path then.
        const int64_t channel = m_banks->PlayEffect(name, level);
        // kNoEffect is -1 in 64 bits, which no 32-bit channel can equal, so 0 stays free to mean a
        // refused play.
        if (channel != AudioSet::kNoEffect) return static_cast<uint32_t>(channel);
    }
    const uint32_t id = GetSample(name, false);
    return id != 0 ? PlaySample(id, volume) : 0;
}

uint32_t Audio::CrossFadeMusicSample(uint32_t sampleId, float, float, float gain, bool loop) {
    return PlayMusicSample(sampleId, gain, loop);
}

uint32_t Audio::CrossFadeMusic(const std::string& name, float, float, float gain, bool loop) {
    return PlayMusic(name, gain, loop);
}

uint32_t Audio::PlayVoice(const std::string& name, float gain) { return PlaySound(name, gain, 0.0f); }

void Audio::DuckMusic(bool down) {
    const int32_t current = static_cast<int32_t>(m_musicVolume);
    if (IsCounterRunning(m_duckCounter)) {
        // Turning a fade round: the ducked flag follows the new direction, so that a duck
        // undone halfway leaves the music unmuted and can be ducked again.
        if (down) {
            if (m_ducked) return;
            m_duckTo = 0;
            m_ducked = true;
        } else {
            // Already rising. Otherwise the target is the volume saved before the duck, which a
            // turn never overwrites: ducked from 70 and turned at 30, the music climbs from 30 to
            // 70 over a full new second.
            if (m_duckTo > m_duckFrom) return;
            m_duckTo = m_duckSaved;
            m_ducked = false;
        }
        m_duckFrom = current;
        RestartDuck();
        return;
    }
    if (down) {
        // Music already silent is not ducked, as there is no volume to save and come back to.
        if (m_ducked || current < 1) return;
        m_duckSaved = current;
        m_duckTo = 0;
        m_ducked = true;
    } else {
        if (!m_ducked || m_duckSaved < 1) return;
        m_duckTo = m_duckSaved;
        m_ducked = false;
    }
    m_duckFrom = current;
    RestartDuck();
}

void Audio::RestartDuck() {
    m_duckCounter.Restart();
    // m_duckLast has to match the volume set below, or the next UpdateDuck would take it for
    // someone else's change and stop the fade.
    m_duckLast = m_duckFrom;
    SetMusicVolume(m_duckFrom);
}

bool Audio::IsMusicMuted() const { return static_cast<int32_t>(m_musicVolume) < 1 || m_ducked; }

void Audio::Shutdown() {
    // The music stops first, while the samples and banks still exist.
    HaltMusic();
    ReleaseContent();
}

void Audio::ReleaseContent() {
    m_samples.Clear();
    m_segments.Clear();
    m_banks.reset();
}

void Audio::ReloadLocalizedSamples() {
    if (m_banks) m_banks->ForgetLocalizedSamples();
}

}  // namespace audio
