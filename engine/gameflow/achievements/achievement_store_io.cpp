// The saved forms of the achievement stores: the binary blocks of the save file, and the
// operations that empty or renumber the stores when profiles are reset or deleted.
//
// Block, little-endian: u32 header 0x616368vv; the keyword blocks of keywords, counters,
// active timers, awarded, hidden awarded and (version 1 only) inactive timers; u32 end word
// 0x0156773C. The keyword blocks do their own range checks; a damaged one ends the read.

#include "engine/core/log/logger.h"
#include "engine/gameflow/achievements/achievement_store.h"

namespace gameflow {

namespace {

constexpr size_t kInactiveTimersSlot = 5;  // the block that version 0 lacks

bool ReadU32(vfs::VFSFile& file, uint32_t& value) { return file.Read(&value, sizeof(value)); }

bool WriteU32(util::AbstractFile& file, uint32_t value) { return file.Write(&value, sizeof(value)); }

}  // namespace

std::vector<Keywords*> AchievementStore::SavedStores() {
    return {&m_keywords, &m_counters, &m_activeTimers, &m_awarded, &m_hidden, &m_inactiveTimers};
}

std::vector<const Keywords*> AchievementStore::SavedStores() const {
    return {&m_keywords, &m_counters, &m_activeTimers, &m_awarded, &m_hidden, &m_inactiveTimers};
}

// ---- Binary blocks -----------------------------------------------------------------------

bool AchievementStore::LoadGlobalBlock(vfs::VFSFile& file) { return LoadBlock(file, -1); }

bool AchievementStore::LoadProfileBlock(vfs::VFSFile& file, int32_t index) {
    if (index < 0 || index >= Keywords::kProfileScopes) return false;
    return LoadBlock(file, index);
}

bool AchievementStore::SaveGlobalBlock(util::AbstractFile& file) const { return SaveBlock(file, -1); }

bool AchievementStore::SaveProfileBlock(util::AbstractFile& file, int32_t index) const {
    if (index < 0 || index >= Keywords::kProfileScopes) return false;
    return SaveBlock(file, index);
}

// index -1: the global block.
bool AchievementStore::LoadBlock(vfs::VFSFile& file, int32_t index) {
    uint32_t header = 0;
    if (!ReadU32(file, header)) return false;
    const uint32_t version = header & 0xFF;
    if ((header & 0xFFFFFF00) != kBlockTag || version > kBlockVersion) {
        LOG_BADDATA << "Achievements: unknown block header " << header;
        return false;
    }
    const std::vector<Keywords*> stores = SavedStores();
    for (size_t slot = 0; slot < stores.size(); ++slot) {
        if (slot == kInactiveTimersSlot && version == 0) break;
        const bool read = index < 0 ? stores[slot]->Load(file) : stores[slot]->ReadScope(file, index);
        if (!read) return false;
    }
    uint32_t end = 0;
    if (ReadU32(file, end) && end == kEndMarker) return true;
    LOG_BADDATA << "Achievements: block end word missing";
    return false;
}

bool AchievementStore::SaveBlock(util::AbstractFile& file, int32_t index) const {
    if (!WriteU32(file, kBlockTag | kBlockVersion)) return false;
    bool ok = true;
    for (const Keywords* store : SavedStores()) {
        const bool written = index < 0 ? store->Save(file) : store->WriteScope(file, index);
        ok = written && ok;
    }
    return WriteU32(file, kEndMarker) && ok;
}

// ---- Profiles ------------------------------------------------------------------------------

void AchievementStore::ClearProfile(int32_t index) {
    for (Keywords* store : SavedStores()) store->ClearScope(index);
    m_popupQueue.clear();
}

void AchievementStore::RemoveProfile(int32_t index) {
    for (Keywords* store : SavedStores()) store->RemoveProfile(index);
    m_popupQueue.clear();
}

void AchievementStore::ClearAll() {
    for (Keywords* store : SavedStores()) store->ClearAll();
}

}  // namespace gameflow
