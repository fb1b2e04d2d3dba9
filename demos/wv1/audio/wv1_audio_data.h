#pragma once
// WV1AudioData: the game's sound content for the audio manager, built once from two Lua
// files and the music folder.
//
// - The sound bank ("sounds/soundbank.lua", table "SoundBank") gives the names of the
//   sound effects, each once (case ignored), in file order.
// - The sound map (table "SoundMap", rows of "Name", "Type" and "Set") sorts names into
//   music sets ("music"), stings ("sting", "sting_pause"), loops ("loop": taken out of the
//   sound-bank names) and flags sound effects ("unique", "interrupt"). "Set" names the set
//   groups of a music set or sting, separated by any of ",", "/", ";" and "|".
// - Every "music/*.ogg" stream the sound map does not name becomes a music set of its own
//   name, after the mapped ones.
//
// Each kind is numbered by its list (index = position). A name mapped twice as music or
// sting takes two indexes, and a look-up by name finds the first. "theme_main" is the
// default music set and "theme_loading" the set played when caching ends. Missing or broken
// files are logged and leave the lists empty: the game then runs without those sounds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/manager/audio_data.h"
#include "engine/core/containers/named_set.h"

namespace wv1 {

class WV1AudioData : public audio::AudioData {
public:
    static constexpr const char* kSoundMapFile = "infos/SoundMap.lua";
    static constexpr const char* kMusicStreamFolder = "music/";
    static constexpr const char* kDefaultMusicSet = "theme_main";
    static constexpr const char* kStartMusicSet = "theme_loading";

    // One name of one kind; only sound effects carry the flags.
    struct Entry {
        std::string name;
        int32_t index = 0;
        bool unique = false;
        bool interrupt = false;
    };

    // The music sets and stings whose "Set" key names the group, in sound-map order.
    struct SetGroup {
        std::string name;
        std::vector<std::string> stings;
        std::vector<std::string> music;
    };

    explicit WV1AudioData(const std::string& soundMapPath = kSoundMapFile);
    ~WV1AudioData() override;

    // The index of "theme_main", 0 without it.
    int32_t GetDefaultMusicSet() const override;
    // The index of "theme_loading", the default music set without it.
    int32_t GetStartMusicSet() const override;
    std::string GetMusicFolder() const override { return kMusicStreamFolder; }

    bool IsSoundUnique(int32_t sound) const override;
    bool IsSoundInterrupting(int32_t sound) const override;
    bool IsPausingSting(int32_t sting) const override;

    int32_t GetMusicSetCount() const override { return Count(m_musicSetList); }
    int32_t GetStingCount() const override { return Count(m_stingList); }
    int32_t GetSoundCount() const override { return Count(m_soundList); }
    int32_t GetLoopCount() const override { return Count(m_loopList); }
    // Empty outside the list.
    std::string GetMusicSetName(int32_t index) const override { return NameAt(m_musicSetList, index); }
    std::string GetStingName(int32_t index) const override { return NameAt(m_stingList, index); }
    std::string GetSoundName(int32_t index) const override { return NameAt(m_soundList, index); }
    std::string GetLoopName(int32_t index) const override { return NameAt(m_loopList, index); }

    // A set that has played to its end starts again: the index stays as it is.
    void ChooseNextMusicSet(int32_t& currentSet) override {}

    // By name hash, case ignored; -1 when there is none.
    int32_t FindMusicSet(const std::string& name) const override { return IndexIn(m_musicSets, name); }
    int32_t FindSting(const std::string& name) const override { return IndexIn(m_stings, name); }
    int32_t FindSound(const std::string& name) const override { return IndexIn(m_sounds, name); }
    int32_t FindLoop(const std::string& name) const override { return IndexIn(m_loops, name); }

    // The set group of that name (case ignored), null when no "Set" key names it.
    const SetGroup* FindSetGroup(const std::string& name) const { return m_setGroups.Find(name); }
    size_t GetSetGroupCount() const { return m_setGroups.Count(); }

private:
    using EntryList = std::vector<std::unique_ptr<Entry>>;

    // The sound bank's names, each once, in order; empty (with a log line) when the file
    // does not load.
    std::vector<std::string> InitSoundList() const;
    // Builds every list from the sound map, the sound-bank names and the music streams.
    void MapSoundList(const std::string& soundMapPath, std::vector<std::string> bankNames);
    // The bare names of the music streams: the mounted archives' "music" folder, else the
    // disk's.
    std::vector<std::string> ListMusicStreams() const;
    void AddToSetGroups(const std::string& groups, const std::string& name, bool sting);

    // Appends an entry numbered by the list's length; the name set keeps the first of a name.
    static Entry& Append(EntryList& list, num::NamedSet<Entry>& byName, const std::string& name);
    static int32_t Count(const EntryList& list) { return static_cast<int32_t>(list.size()); }
    static std::string NameAt(const EntryList& list, int32_t index);
    static const Entry* EntryAt(const EntryList& list, int32_t index);
    static int32_t IndexIn(const num::NamedSet<Entry>& byName, const std::string& name);

    // The lists own the entries; the name sets only find them (a name listed twice has one
    // entry in its set and two in its list).
    EntryList m_soundList;
    EntryList m_loopList;
    EntryList m_musicSetList;
    EntryList m_stingList;
    num::NamedSet<Entry> m_sounds{false, true};
    num::NamedSet<Entry> m_loops{false, true};
    num::NamedSet<Entry> m_musicSets{false, true};
    num::NamedSet<Entry> m_stings{false, true};
    num::NamedSet<SetGroup> m_setGroups{true, true};
    std::vector<const Entry*> m_pausingStings;
    int32_t m_defaultMusicSet = -1;
    int32_t m_startMusicSet = -1;
};

}  // namespace wv1
