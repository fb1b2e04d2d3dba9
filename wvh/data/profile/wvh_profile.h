#pragma once
// wvh::WVHProfile: one player's progress: name and picture, money, difficulty, the highest
// stage open, bought upgrades, prop-menu choices, tutorial tips shown and achievements not
// yet presented. It is saved as one Lua table "Profile".
//
// Per-level results and other small integers are not fields: they live in the profile
// list's key store (WVHSaveData), in the scope of the save store's current profile. The
// key-store operations below act on that scope whatever profile they are called on.
//
// Profiles are made through WVHConfig::CreateProfile so that a game's profile class takes
// part everywhere.
//
// Keys of the key store: level + "High", "CS", "CL", "CD" (best result and what came with
// it), name + "_complete" (level events completed), section + "." + key.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/names/name_hash.h"

namespace script {
class ReadLua;
class WriteLua;
}  // namespace script

namespace wvh {

class WVHProfile {
public:
    static constexpr int32_t kMaxDifficulty = 2;
    // Far above what the stages pay (a few hundred coins per star, once per stage), and far
    // enough from the int32 limit that adding a day's pay cannot overflow.
    static constexpr int32_t kMaxMoney = 999999999;

    // One key of a section: the hash of the key's rest after "section." and its value.
    struct SectionValue {
        names::HashedName key;
        int32_t value = 0;
    };

    WVHProfile() = default;
    virtual ~WVHProfile() = default;
    WVHProfile(const WVHProfile&) = delete;
    WVHProfile& operator=(const WVHProfile&) = delete;

    // ---- Virtual operations -------------------------------------------------------------
    // False for a stage the Stages table does not know.
    virtual bool IsStageUnlocked(const std::string& stage) const;
    // Reads the "Profile" table of the reader's current table; without one the lists are
    // emptied and the other fields kept. Always true.
    virtual bool Load(script::ReadLua& reader);
    // Writes the "Profile" table. Always true.
    virtual bool Save(script::WriteLua& writer) const;
    // A level ended: the world map hears of a pass first, then the highest stage and the
    // stored best result follow (see the .cpp for the replacement rule).
    virtual void RecordLevelResult(const std::string& level, int32_t score, int32_t cs, int32_t cl,
                                   int32_t difficulty, bool passed);

    // ---- Stages and regions -------------------------------------------------------------
    // The stored High of the level reaches the stage's Score1Star.
    bool IsStagePassed(const std::string& stage) const;
    // The MapRegions entry at that position (file order) begins at or below the highest
    // stage; false for a position outside the table.
    bool IsRegionUnlocked(int32_t region) const;

    // ---- Upgrades -----------------------------------------------------------------------
    // Exactly that text (case-sensitive).
    bool HasUpgrade(const std::string& name) const;
    // Appends a name the Upgrades table knows and the list does not hold yet.
    void AddUpgrade(const std::string& name);

    // ---- Money --------------------------------------------------------------------------
    // A positive amount also raises the achievement counter "end_level_coin_total".
    void AddMoney(int32_t amount);

    // ---- Key store: level results and sections -------------------------------------------
    int32_t GetLevelHighScore(const std::string& level) const;
    // Returns the stored High; only when it is above 0 are the three outputs set.
    int32_t GetLevelResults(const std::string& level, int32_t& cs, int32_t& cl, int32_t& cd) const;
    void SetLevelResults(const std::string& level, int32_t high, int32_t cs, int32_t cl, int32_t cd);
    bool IsComplete(const std::string& name) const;
    void SetComplete(const std::string& name);
    // The keys "section.<rest>" of the current scope, in the store's order.
    void GetSectionValues(const std::string& section, std::vector<SectionValue>& out) const;

    // ---- Tutorial tips ------------------------------------------------------------------
    bool IsTipShown(int32_t nameHash) const;
    void SetTipShown(const std::string& name, bool shown);
    void ClearShownTips() { m_TutorialShownTips.clear(); }

    // ---- Prop menu ----------------------------------------------------------------------
    void SetMenuChoice(int32_t slot, const std::string& prop) { m_Menu[slot] = prop; }
    // The choices of the PropMenu entries available at that stage index.
    void CopyMenuChoices(int32_t stageIndex, std::map<int32_t, std::string>& out) const;

    // ---- Difficulty: 0 easy, 1 normal, 2 hard ----------------------------------------------
    int32_t GetDifficulty() const { return m_Difficulty; }
    // Kept as given; a profile read from text holds it to 0..kMaxDifficulty.
    void SetDifficulty(int32_t difficulty) { m_Difficulty = difficulty; }

    // ---- Fields -------------------------------------------------------------------------
    std::string m_ProfileImage;
    std::string m_LastVisitedLevel;
    std::string m_Name;
    std::vector<std::string> m_Upgrades;
    std::map<int32_t, std::string> m_Menu;
    std::vector<names::HashedName> m_TutorialShownTips;
    int32_t m_Money = 0;
    int32_t m_HighestStageUnlocked = 1;
    std::vector<names::HashedName> m_NewAchs;

private:
    int32_t m_Difficulty = 0;

    void LoadUpgrades(script::ReadLua& reader);
    void LoadMenu(script::ReadLua& reader);
    void LoadTips(script::ReadLua& reader);
    void LoadNewAchs(script::ReadLua& reader);
};

// The current profile's scope of the list's key store; a missing key reads 0, a negative
// value is stored as 0.
int32_t GetProfileKeyValue(const std::string& key);
void SetProfileKeyValue(const std::string& key, int32_t value);
// The same for the key section + "." + key.
int32_t GetProfileValue(const std::string& section, const std::string& key);
void SetProfileValue(const std::string& section, const std::string& key, int32_t value);

}  // namespace wvh
