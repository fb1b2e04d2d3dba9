// The audio manager's voice-over: the catalogue of voice files on disk, the current
// voice-over record and its loudness.
#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/files/file_list.h"
#include "engine/core/log/logger.h"

namespace audio {

// Maps voice-over names to files and tracks one current voice-over record for its player.
// SetCurrentVoice installs the record and its channel, GetVoiceLevel reads that channel's
// loudness, and SuspendVoice and StopVoiceRecord both end playback through EndVoiceRecord. Both
// ignore a record that is not the current one. The record belongs to the player and is never
// deleted here.
void AudioManager::EnumerateVO() {
    LOG_COMMENT << "Enumerating streamed VO files...";
    const std::string extension = m_data ? m_data->GetVoiceExtension() : std::string(".ogg");
    const std::string folder = m_data ? m_data->GetVoiceFolder() : std::string("vo/");
    util::FileList files;
    files.Scan(folder + "*" + extension);
    files.Scan("ce_" + folder + "*" + extension);
    files.Scan("distro/*" + extension);
    // Later folders override earlier ones for the same name.
    for (int i = 0; i < files.GetCount(); ++i) {
        const util::FileList::Entry* file = files.GetEntry(i);
        if (!file || files.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) continue;
        const std::string name = files.GetBaseName(i);
        const std::string tail = " (" + file->path + ", " + std::to_string(file->size) + ") successfully!!";
        // Updated in place, so a name keeps one entry and the count does not grow.
        if (FileEntry* known = m_voCatalogue.Find(name)) {
            known->path = file->path;
            LOG_COMMENT << "    + replaced " << name << tail;
            continue;
        }
        auto entry = std::make_unique<FileEntry>();
        entry->name = name;
        entry->path = file->path;
        m_voCatalogue.Add(name, entry.release());
        LOG_COMMENT << "    + added " << name << tail;
    }
    LOG_COMMENT << "Added " << static_cast<uint32_t>(m_voCatalogue.Count()) << " files!!";
}

// The previous record is replaced without being ended; its channel is not stopped here.
void AudioManager::SetCurrentVoice(VoiceRecord* record, uint32_t channel) {
    m_currentVoice = record;
    m_voiceOverChannel = record ? channel : 0;
}

float AudioManager::GetVoiceLevel() const {
    // Tick zeroes the channel when playback ends, so the level drops to 0 while the record is
    // still current.
    if (!m_currentVoice || m_currentVoice->suspended || m_voiceOverChannel == 0) return 0.0f;
    return m_device.GetLevel(m_voiceOverChannel);
}

void AudioManager::SuspendVoice(VoiceRecord* record) {
    // Only playback on the voice-over channel can be suspended; a repeated call is turned away by
    // the suspended flag.
    if (!record || record != m_currentVoice || record->suspended || !record->streamed || record->name.empty()) {
        return;
    }
    EndVoiceRecord(*record, true);
}

void AudioManager::StopVoiceRecord(VoiceRecord* record) {
    if (!record || record != m_currentVoice) return;
    EndVoiceRecord(*record, false);
}

void AudioManager::EndVoiceRecord(VoiceRecord& record, bool suspend) {
    if (record.streamed) {
        if (m_voiceOverChannel != 0) m_device.StopChannel(m_voiceOverChannel);
        m_voiceOverChannel = 0;
    } else {
        // Needs the name, so it has to come before the name is cleared below.
        StopSoundByName(record.name);
    }
    record.streamed = false;
    if (suspend) {
        // The record stays current, so that its player can take it up again.
        record.suspended = true;
        return;
    }
    record.name.clear();
    record.companion = 0;
    record.suspended = false;
    m_currentVoice = nullptr;
}

}  // namespace audio
