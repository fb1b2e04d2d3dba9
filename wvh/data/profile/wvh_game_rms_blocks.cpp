// The framework store's bytes in the save image: each profile's block and the timestamp.
#include <ctime>
#include <memory>

#include "engine/core/files/memory_file.h"
#include "engine/core/log/logger.h"
#include "engine/core/save/chunk_reader.h"
#include "engine/core/save/chunk_writer.h"
#include "engine/core/script/bounded_chunk.h"
#include "engine/core/script/read_lua.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/wvh_config.h"

namespace wvh {

namespace {

// The profile text is small; anything near these limits is not a profile.
constexpr size_t kTextMemoryBudget = 1024 * 1024;
constexpr int32_t kTextInstructionBudget = 200000;
constexpr int32_t kTextHookStep = 1000;

bool ReadU32(vfs::VFSFile& image, uint32_t& value) { return image.Read(&value, sizeof(value)); }

bool WriteU32(util::AbstractFile& image, uint32_t value) { return image.Write(&value, sizeof(value)); }

uint32_t Remaining(const vfs::VFSFile& image) { return image.GetSize() - image.GetPosition(); }

// Runs the text as user data (Lua text only, no libraries, limited memory and running time)
// and loads the profile from its table "Profile". False when it does not run or load.
bool LoadProfileFromText(const std::string& text, WVHProfile& profile) {
    if (script::ScriptHelper::IsPrecompiled(text.data(), text.size())) {
        LOG_ERROR << "Precompiled profile text refused";
        return false;
    }
    const script::ChunkBudget budget{kTextMemoryBudget, kTextInstructionBudget, kTextHookStep,
                                     "profile text runs too long"};
    bool loaded = false;
    std::string error;
    const auto read = [&](const script::LuaRef& globals) {
        script::ReadLua reader;
        loaded = reader.Attach(globals.GetState(), false) && profile.Load(reader);
    };
    if (!script::RunBoundedChunk(text, "=profile", budget, read, error)) {
        LOG_ERROR << "\t Error loading player data chunk " << error;
        return false;
    }
    return loaded;
}

}  // namespace

// ---- One profile's block ----------------------------------------------------------------------

bool WVHGameRMS::SaveProfileCustom(util::AbstractFile& image, int32_t index) {
    if (gameflow::AchievementStore* achievements = GetFrameworkAchievements()) {
        if (!achievements->SaveProfileBlock(image, index)) {
            LOG_ERROR << "Error saving Achievements! (Profile " << index << ")";
            return false;
        }
    }
    WVHSaveData& list = WVHSaveData::Instance();
    const WVHProfile* profile = list.GetProfile(index);
    if (!profile) return false;
    script::WriteLua writer;
    writer.OpenMemory();
    profile->Save(writer);
    util::MemoryFile* text = writer.GetMemoryFile();
    if (!text) {
        LOG_ERROR << "Error creating save file from Lua data!";
        return false;
    }
    const uint32_t length = text->GetSize();
    const bool written = image.Write(&kBlockLead, 1) && WriteU32(image, kBlockTag) && WriteU32(image, kBlockVersion) &&
                         WriteU32(image, length) && (length == 0 || image.Write(text->GetData(), length));
    writer.Close();
    return written && list.GetKeywords().WriteScope(image, index);
}

// A profile that fails leaves nothing in its slot's scopes: the next profile loads into the
// same slot.
bool WVHGameRMS::LoadProfileCustom(vfs::VFSFile& image, int32_t index) {
    if (ReadProfileBlock(image, index)) return true;
    if (index < WVHSaveData::kMaxProfiles) {
        WVHSaveData::Instance().GetKeywords().ClearScope(index);
        if (gameflow::AchievementStore* achievements = GetFrameworkAchievements()) achievements->ClearProfile(index);
    }
    return false;
}

bool WVHGameRMS::ReadProfileBlock(vfs::VFSFile& image, int32_t index) {
    if (index >= WVHSaveData::kMaxProfiles) {
        LOG_ERROR << "Too many profiles: the profile in slot " << index << " is dropped";
        return false;
    }
    // The list fills in step with the engine's records; anything else would pair a record
    // with another player's profile.
    if (index != WVHSaveData::Instance().GetCount()) {
        LOG_ERROR << "Profile " << index << " does not follow the " << WVHSaveData::Instance().GetCount()
                  << " profiles loaded before it";
        return false;
    }
    if (!LoadProfileAchievements(image, index)) {
        LOG_ERROR << "Error loading Achievements! (Profile " << index << ")";
        return false;
    }
    std::string text;
    if (!ReadProfileText(image, text)) return false;
    std::unique_ptr<WVHProfile> profile = WVHConfig::Instance().CreateProfile();
    if (!profile || !LoadProfileFromText(text, *profile)) return false;

    WVHSaveData& list = WVHSaveData::Instance();
    // A missing scope (a file written without the framework's bytes, or a block that ends
    // with the text) leaves the profile without level results; a damaged one fails it, as
    // the results read before the damage would be partial.
    const bool hasScope = Remaining(image) > 0;
    if (!list.GetKeywords().ReadScope(image, index)) {
        if (hasScope) {
            LOG_ERROR << "The key values of profile " << index << " are damaged";
            return false;
        }
        LOG_WARNING << "The key values of profile " << index << " are missing";
    }
    return list.SetProfileAt(std::move(profile), index) != nullptr;
}

// The achievements block is there when the saving program had achievements, which need not
// be so for the loading one: it is recognised by its header word, and read into a
// stand-in store when there are no achievements to take it.
bool WVHGameRMS::LoadProfileAchievements(vfs::VFSFile& image, int32_t index) {
    uint32_t word = 0;
    const uint32_t start = image.GetPosition();
    if (!ReadU32(image, word)) return true;
    image.SetPosition(start);
    if ((word & 0xFFFFFF00u) != gameflow::AchievementStore::kBlockTag) return true;
    if (gameflow::AchievementStore* achievements = GetFrameworkAchievements())
        return achievements->LoadProfileBlock(image, index);
    gameflow::AchievementData noRecords("");
    gameflow::AchievementTriggerData noTriggers("");
    gameflow::AchievementStore standIn(&noRecords, &noTriggers);
    return standIn.LoadProfileBlock(image, index);
}

// A block that ends before its header holds an empty text (the profile's defaults). A text
// shorter than its stated length is refused unrun, like a wrong tag.
bool WVHGameRMS::ReadProfileText(vfs::VFSFile& image, std::string& text) {
    text.clear();
    const uint32_t blockStart = image.GetPosition();
    if (Remaining(image) > 0) image.SetPosition(blockStart + 1);
    if (Remaining(image) < 12) {
        image.SetPosition(image.GetSize());
        return true;
    }
    uint32_t tag = 0, version = 0, length = 0;
    ReadU32(image, tag);
    ReadU32(image, version);
    ReadU32(image, length);
    const bool fits = length <= Remaining(image) && length <= kMaxProfileText;
    if (tag != kBlockTag || version != kBlockVersion || !fits) {
        image.SetPosition(blockStart);
        LOG_ERROR << "RMS seems to be invalid!";
        return false;
    }
    text.resize(length);
    return length == 0 || image.Read(text.data(), length);
}

// ---- The timestamp ------------------------------------------------------------------------------

bool WVHGameRMS::SaveCustom(util::AbstractFile& image) {
    m_LastSaveTime = static_cast<uint32_t>(std::time(nullptr));
    save::ChunkWriter chunk(image);
    if (!chunk.Begin()) {
        LOG_ERROR << "Error marking timestamp chunk!";
        return false;
    }
    if (!WriteU32(image, m_LastSaveTime) || !chunk.End()) {
        LOG_ERROR << "Error writing timestamp chunk data!";
        return false;
    }
    return true;
}

// A file without the time (written without the framework's bytes, or cut short) keeps its
// profiles: the time reads as 0.
bool WVHGameRMS::LoadCustom(vfs::VFSFile& image) {
    save::ChunkReader chunk(image);
    const int found = chunk.Next();
    if (found >= 0) {
        uint32_t time = 0;
        if (Remaining(image) >= 4 && ReadU32(image, time)) {
            m_LastSaveTime = time;
        } else {
            m_LastSaveTime = 0;
            LOG_WARNING << "No rms id mark in the save file; the save time is taken as 0";
        }
        if (found == 1) chunk.Skip();
    }
    AdoptEngineProfiles();
    WVHSaveData::Instance().SetCurrentProfile(GetCurrentProfileIndex());
    return true;
}

// A file of the legacy layout carries no framework blocks: its profiles get fresh framework
// profiles of their names. The list holds five; records beyond them would fail every save.
void WVHGameRMS::AdoptEngineProfiles() {
    WVHSaveData& list = WVHSaveData::Instance();
    while (GetProfileCount() > WVHSaveData::kMaxProfiles) {
        LOG_ERROR << "Too many profiles: profile " << GetProfileCount() - 1 << " (" << GetProfileName(GetProfileCount() - 1)
                  << ") is dropped";
        DeleteProfile(GetProfileCount() - 1);
    }
    for (int32_t i = list.GetCount(); i < GetProfileCount(); ++i) list.SetProfileAt(list.CreateNamedProfile(GetProfileName(i)), i);
}

}  // namespace wvh
