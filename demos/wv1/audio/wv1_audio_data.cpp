/*
 * Sorts the names from the sound bank, the sound map and the music streams into four numbered
 * lists: effects, loops, music sets and stings. The constructor does all the loading, first the
 * bank and then the map; afterwards the object only answers look-ups. Mapping works by
 * elimination: loop rows take names out of the bank, music and sting rows take them out of the
 * streams, and what remains becomes effects and extra music sets. The lists turn an index into a
 * name and the name sets a name into an index, both through the same entries.
 */
#include "demos/wv1/audio/wv1_audio_data.h"

#include <algorithm>

#include "engine/core/files/file_list.h"
#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/vfs/vfs.h"

namespace wv1 {

namespace {

namespace sh = script::ScriptHelper;

constexpr const char* kSetSeparators = ",/;|";

// Runs a data file in a state of its own; null, with the log line, when it does not run.
script::StatePtr LoadScript(const std::string& path) {
    script::StatePtr state(sh::CreateState(false));
    if (!state || !sh::DoFile(state.get(), path)) {
        LOG_ERROR << "Unable to load script " << path << "!";
        return nullptr;
    }
    return state;
}

// Calls visit with each table row of the global array, in order.
template <typename Visit>
void ForEachRow(lua_State* state, const char* arrayName, Visit visit) {
    const script::LuaRef rows = sh::GetGlobalTable(state, arrayName);
    const int32_t count = sh::GetLength(rows);
    // Lua arrays start at 1, so the last index is count itself. Rows that are not tables are
    // skipped.
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef row = sh::GetTableElement(rows, i);
        if (row.IsTable()) visit(row);
    }
}

bool SameName(const std::string& a, const std::string& b) { return util::ToLower(a) == util::ToLower(b); }

// Removes the first name equal to `name` (case ignored); false when there is none.
bool RemoveName(std::vector<std::string>& names, const std::string& name) {
    const auto found =
        std::find_if(names.begin(), names.end(), [&name](const std::string& item) { return SameName(item, name); });
    if (found == names.end()) return false;
    names.erase(found);
    return true;
}

bool HasName(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&name](const std::string& item) { return SameName(item, name); });
}

// "music/extra.ogg" -> "extra".
std::string BareName(const std::string& path) {
    // The folder goes first, so a dot in a folder name cannot be taken for the extension. Only the
    // last extension is cut: "a/b.c/theme.old.ogg" gives "theme.old".
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// The base and the members are ready before this body runs, but virtual calls made from it, such
// as GetMusicFolder, resolve to this class and not to one derived from it.
WV1AudioData::WV1AudioData(const std::string& soundMapPath) { MapSoundList(soundMapPath, InitSoundList()); }

WV1AudioData::~WV1AudioData() = default;

int32_t WV1AudioData::GetDefaultMusicSet() const { return std::max(m_defaultMusicSet, 0); }

int32_t WV1AudioData::GetStartMusicSet() const {
    return m_startMusicSet >= 0 ? m_startMusicSet : GetDefaultMusicSet();
}

bool WV1AudioData::IsSoundUnique(int32_t sound) const {
    const Entry* entry = EntryAt(m_soundList, sound);
    return entry && entry->unique;
}

bool WV1AudioData::IsSoundInterrupting(int32_t sound) const {
    const Entry* entry = EntryAt(m_soundList, sound);
    return entry && entry->interrupt;
}

bool WV1AudioData::IsPausingSting(int32_t sting) const {
    const Entry* entry = EntryAt(m_stingList, sting);
    // Compares the entry itself, not its name: of two stings with one name, only the one mapped as
    // "sting_pause" pauses.
    return entry && std::find(m_pausingStings.begin(), m_pausingStings.end(), entry) != m_pausingStings.end();
}

std::vector<std::string> WV1AudioData::InitSoundList() const {
    std::vector<std::string> names;
    const std::string path = GetSoundFolder() + GetSoundBankFile();
    script::StatePtr state = LoadScript(path);
    if (!state) return names;
    ForEachRow(state.get(), "SoundBank", [&names](const script::LuaRef& row) {
        const std::string name = sh::GetTableString(row, "Name", "");
        if (!name.empty() && !HasName(names, name)) names.push_back(name);
    });
    return names;
}

std::vector<std::string> WV1AudioData::ListMusicStreams() const {
    const std::string extension = GetExtension().substr(1);  // without the dot
    std::vector<std::string> files;
    vfs::VFS::Instance().FindFiles(files, "music", extension);
    // The disk is searched only when the archives give nothing; the two results are not merged.
    if (files.empty()) {
        util::FileList disk;
        disk.Scan(GetMusicFolder() + "*" + GetExtension());
        for (int i = 0; i < disk.GetCount(); ++i) {
            if (!disk.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) files.push_back(disk.GetFileName(i));
        }
    }
    std::vector<std::string> streams;
    streams.reserve(files.size());
    for (const std::string& file : files) streams.push_back(BareName(file));
    return streams;
}

void WV1AudioData::MapSoundList(const std::string& soundMapPath, std::vector<std::string> bankNames) {
    std::vector<std::string> streams = ListMusicStreams();
    script::StatePtr state = LoadScript(soundMapPath);
    // Without the map the bank names and the streams are dropped too, so every list stays empty
    // even if the bank loaded.
    if (!state) return;

    std::vector<std::string> uniqueNames;
    std::vector<std::string> interruptNames;
    ForEachRow(state.get(), "SoundMap", [&](const script::LuaRef& row) {
        const std::string name = sh::GetTableString(row, "Name", "");
        if (name.empty()) return;
        const std::string type = sh::GetTableString(row, "Type", "");
        const std::string kind = util::ToLower(type);
        if (kind == "music" || kind == "sting" || kind == "sting_pause") {
            const bool music = kind == "music";
            Entry& entry = music ? Append(m_musicSetList, m_musicSets, name) : Append(m_stingList, m_stings, name);
            // The pointer stays good while the list grows, because the vector moves its
            // unique_ptrs and not the entries they own.
            if (kind == "sting_pause") m_pausingStings.push_back(&entry);
            RemoveName(streams, name);
            // Only a type written exactly "sting" joins a group's stings; a pausing sting
            // (or "Sting") is kept with the group's music.
            AddToSetGroups(sh::GetTableString(row, "Set", ""), name, type == "sting");
        } else if (kind == "loop") {
            // Taking the name out here keeps a loop from becoming an effect as well. A second loop
            // row with the same name finds nothing left and only logs the warning.
            if (RemoveName(bankNames, name)) {
                Append(m_loopList, m_loops, name);
            } else {
                LOG_WARNING << "Loop sound " << name << " does not exist in SoundBank!!!";
            }
        } else if (kind == "unique") {
            uniqueNames.push_back(name);
        } else if (kind == "interrupt") {
            interruptNames.push_back(name);
        } else {
            LOG_WARNING << "Unknown type " << type << " for sound " << name << " !!!";
        }
    });

    // Effects are numbered only after the whole map is read, when the loops are out and the flags
    // are known. A bank of click, hum and meow, with hum mapped as a loop and click as unique,
    // gives click index 0 with the unique flag, meow index 1, and hum index 0 among the loops.
    for (const std::string& name : bankNames) {
        Entry& entry = Append(m_soundList, m_sounds, name);
        entry.unique = HasName(uniqueNames, name);
        entry.interrupt = HasName(interruptNames, name);
    }

    if (!streams.empty()) {
        LOG_COMMENT << "Adding unmapped music streams:";
        for (const std::string& name : streams) {
            Append(m_musicSetList, m_musicSets, name);
            LOG_COMMENT << "    + " << name;
        }
    }

    // Looked up after the streams are added, so a theme_main stream counts even when the map does
    // not name it.
    if (const Entry* theme = m_musicSets.Find(kDefaultMusicSet)) m_defaultMusicSet = theme->index;
    if (const Entry* loading = m_musicSets.Find(kStartMusicSet)) m_startMusicSet = loading->index;
}

void WV1AudioData::AddToSetGroups(const std::string& groups, const std::string& name, bool sting) {
    for (const std::string& groupName : util::Tokenize(groups, kSetSeparators)) {
        // A name joins every group listed: "day,shop" puts it into both, and a group is made the
        // first time it is named.
        SetGroup* group = m_setGroups.Find(groupName);
        if (!group) {
            auto created = std::make_unique<SetGroup>();
            created->name = groupName;
            group = created.get();
            m_setGroups.Add(groupName, created.release());
        }
        (sting ? group->stings : group->music).push_back(name);
    }
}

WV1AudioData::Entry& WV1AudioData::Append(EntryList& list, num::NamedSet<Entry>& byName, const std::string& name) {
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    // Taken before push_back, so the first entry gets 0 and the index matches its position.
    entry->index = Count(list);
    Entry& added = *entry;
    list.push_back(std::move(entry));
    byName.Add(name, &added);
    return added;
}

std::string WV1AudioData::NameAt(const EntryList& list, int32_t index) {
    const Entry* entry = EntryAt(list, index);
    return entry ? entry->name : std::string();
}

const WV1AudioData::Entry* WV1AudioData::EntryAt(const EntryList& list, int32_t index) {
    return index >= 0 && index < Count(list) ? list[static_cast<size_t>(index)].get() : nullptr;
}

int32_t WV1AudioData::IndexIn(const num::NamedSet<Entry>& byName, const std::string& name) {
    const Entry* entry = byName.Find(name);
    return entry ? entry->index : -1;
}

}  // namespace wv1
