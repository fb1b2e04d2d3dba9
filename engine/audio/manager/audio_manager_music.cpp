// The audio manager's music scheduler: the music map, set selection, stings and the music
// step of the tick.
#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/files/file_list.h"

namespace audio {

// Schedules the music in steps driven by TickMusic. Names become files through a map built from
// the music folders, or sample ids when preloaded, and PlayMusicSet or PlaySting puts one of them
// on the device and notes its channel. When that channel falls silent, TickMusic starts the next
// set or, after a sting, first arms the return to the saved position. Neither PlaySting nor
// StopMusic touches m_currentSet, so the music still knows which set to go back to.
void AudioManager::BuildMusicMap() {
    m_musicMap.Clear();
    const std::string extension = m_data->GetExtension();
    const std::string folder = m_data->GetMusicFolder();
    std::vector<std::string> patterns = {folder + "*" + extension, "ce_" + folder + "*" + extension};
    const std::string extra = m_data->GetExtraMusicFolder();
    if (!extra.empty()) patterns.push_back(extra + "*" + extension);

    util::FileList files;
    for (const std::string& pattern : patterns) files.Scan(pattern);
    for (int i = 0; i < files.GetCount(); ++i) {
        if (files.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) continue;
        auto entry = std::make_unique<FileEntry>();
        entry->name = files.GetBaseName(i);
        entry->path = files.GetFileName(i);
        // A name already mapped keeps its first path.
        const std::string name = entry->name;
        // The map owns an entry it accepts; a refused duplicate is still held by the unique_ptr
        // and freed with it.
        if (m_musicMap.Add(name, entry.get())) entry.release();
    }
}

std::string AudioManager::GetMusicPath(const std::string& name) const {
    if (const FileEntry* entry = m_musicMap.Find(name)) return entry->path;
    if (!m_data) return name;
    return m_data->GetMusicFolder() + name + m_data->GetExtension();
}

void AudioManager::PreloadMusicFiles() {
    const int32_t sets = std::max(0, m_data->GetMusicSetCount());
    m_musicSetIds.assign(static_cast<size_t>(sets), 0);
    for (int32_t i = 0; i < sets; ++i) {
        // An id of 0 makes PlayMusicSet play from the path instead.
        m_musicSetIds[static_cast<size_t>(i)] =
            m_device.GetSample(GetMusicPath(m_data->GetMusicSetName(i)), m_data->IsMusicSetLooping(i));
    }
    const int32_t stings = std::max(0, m_data->GetStingCount());
    m_stingIds.assign(static_cast<size_t>(stings), 0);
    for (int32_t i = 0; i < stings; ++i) {
        m_stingIds[static_cast<size_t>(i)] = m_device.GetSample(GetMusicPath(m_data->GetStingName(i)), false);
    }
}

void AudioManager::PlayMusicSet(int32_t index) {
    if (index < 0 || !m_data || index >= m_data->GetMusicSetCount()) return;
    bool crossFade = m_device.HasDevice() && m_data->ShouldCrossFade(index, m_currentSet);
    if (index == m_currentSet && !m_data->CrossFadeSameSet()) crossFade = false;
    const bool loop = m_data->IsMusicSetLooping(index);

    const size_t slot = static_cast<size_t>(index);
    uint32_t channel = 0;
    if (m_preloadMusic && slot < m_musicSetIds.size() && m_musicSetIds[slot] != 0) {
        channel = m_device.PlayMusicSample(m_musicSetIds[slot], 1.0f, loop);
    } else {
        const std::string path = GetMusicPath(m_data->GetMusicSetName(index));
        channel = crossFade ? m_device.CrossFadeMusic(path, m_data->GetMusicFadeOut(), m_data->GetMusicFadeIn(),
                                                      1.0f, loop)
                            : m_device.PlayMusic(path, 1.0f, loop);
        // Only a return after a sting carries a position; the flag and the position are cleared
        // below, so the next play starts from the beginning.
        if (m_restorePosition && m_savedPosition != 0) m_device.SetMusicPositionBytes(m_savedPosition);
    }
    m_musicChannel = channel;
    // Gives the channel a second before TickMusic asks whether it still plays. A start that failed
    // is therefore tried again about once a second, not every frame.
    m_endCheckDelay = kEndCheckDelay;
    m_restorePosition = false;
    m_musicEnabled = true;
    m_savedPosition = 0;
}

void AudioManager::SetMusic(const std::string& name, bool start) {
    if (!m_data) return;
    SetMusicIndex(m_data->FindMusicSet(name), start);
}

void AudioManager::SetMusicIndex(int32_t index, bool start) {
    if (index == -1 || !m_data || index == m_currentSet) return;
    m_currentSet = index;
    m_playCounter = 0;
    m_musicEnabled = true;
    // Without a start here the old music plays out, and TickMusic then passes the new set to
    // ChooseNextMusicSet before playing it.
    if (start && IsAllowed(m_device.GetMusicVolume())) {
        m_playCounter = 1;
        // Left set, the end of the new set would be taken for the end of a sting.
        m_resumeAfterSting = false;
        PlayMusicSet(index);
    }
}

void AudioManager::RestartMusic() {
    if (m_data && m_currentSet != -1) PlayMusicSet(m_currentSet);
}

void AudioManager::ResumeMusic(bool useDefault) {
    if (!m_data || m_musicEnabled) return;
    const int32_t index = (useDefault || m_currentSet == -1) ? m_data->GetDefaultMusicSet() : m_currentSet;
    if (index == -1) return;
    PlayMusicSet(index);
    m_currentSet = index;
    m_playCounter = 1;
    m_musicEnabled = true;
}

void AudioManager::StopMusic() {
    if (!m_data) return;
    if (IsMusicPlaying()) {
        m_device.StopMusic();
        m_musicChannel = 0;
        m_resumeAfterSting = false;
        m_restorePosition = false;
    }
    // m_currentSet is kept, so ResumeMusic(false) can return to it.
    m_musicEnabled = false;
}

void AudioManager::PlaySting(const std::string& name) {
    if (!m_data) return;
    const int32_t index = m_data->FindSting(name);
    if (index == -1) return;
    if (m_musicChannel != 0 && m_data->IsPausingSting(index)) {
        // Read before the sting takes the music's place. A saved 40000, for example, waits until
        // the sting has ended and PlayMusicSet seeks to it.
        m_savedPosition = static_cast<uint32_t>(m_device.GetMusicPositionBytes());
    }
    const size_t slot = static_cast<size_t>(index);
    uint32_t channel = 0;
    if (m_preloadMusic && slot < m_stingIds.size() && m_stingIds[slot] != 0) {
        channel = m_device.PlayMusicSample(m_stingIds[slot], 1.0f, false);
    } else {
        const std::string path = GetMusicPath(m_data->GetStingName(index));
        // A fade-in of -1: the sting starts at full volume while the music fades out.
        channel = m_device.HasDevice() ? m_device.CrossFadeMusic(path, m_data->GetMusicFadeOut(), -1.0f, 1.0f, false)
                                       : m_device.PlayMusic(path, 1.0f, false);
    }
    m_musicChannel = channel;
    if (channel != 0) {
        m_playCounter = 0;
        m_resumeAfterSting = true;
        m_restorePosition = false;
    }
    m_endCheckDelay = kEndCheckDelay;
}

bool AudioManager::IsMusicPlaying() const {
    return m_musicEnabled && m_musicChannel != 0 && m_device.IsChannelActive(m_musicChannel);
}

void AudioManager::TickMusic(float dt, bool musicAllowed) {
    if (!m_musicEnabled) {
        m_playCounter = 0;
        m_musicChannel = 0;
        return;
    }
    // While the delay runs nothing is checked: with 1.0 left and a dt of 0.25, the fourth tick is
    // the first to look at the channel.
    if (m_endCheckDelay > 0.0f) {
        m_endCheckDelay -= dt;
        if (m_endCheckDelay > 0.0f) return;
    }
    if (IsMusicPlaying()) return;
    // The return takes two ticks: this one lets the data change the set and arms the position, and
    // the next, with the delay already used up, plays the set.
    if (m_resumeAfterSting) {
        // The music returns on the next frame.
        m_data->OnMusicResume(m_currentSet);
        m_resumeAfterSting = false;
        m_restorePosition = true;
    } else if (musicAllowed && m_currentSet != -1) {
        ++m_playCounter;
        // A set returning to a saved position is not swapped for another. Otherwise the data may
        // change m_currentSet; if it sets -1, nothing is started and the next tick ends in the
        // branch below.
        if (!(m_restorePosition && m_savedPosition != 0)) m_data->ChooseNextMusicSet(m_currentSet);
        PlayMusicSet(m_currentSet);
    } else {
        // The music stays enabled, so this is decided anew each tick and a chosen set starts once
        // the volume allows it.
        m_playCounter = 0;
        m_musicChannel = 0;
    }
}

}  // namespace audio
