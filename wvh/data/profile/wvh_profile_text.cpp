// The profile's Lua text: the table "Profile" with the scalar fields, then "Upgrades",
// "Menu", "TutorialShownTips" and "NewAchs", each a list of unnamed tables.
//
// Loading treats the text as outside input: money is held to 0..kMaxMoney, difficulty to
// 0..2 and the highest stage to 1..one past the framework's last stage; a last level the
// Stages table does not know is forgotten; upgrades the Upgrades table does not know, or
// listed already, are dropped; menu entries need a slot above 0 and a prop, and tips are
// kept once by their name hash.
#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/core/script/read_lua.h"
#include "engine/core/script/write_lua.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"

namespace wvh {

namespace {

// Passing the last stage opens the one after it.
constexpr int32_t kMaxHighestStage = WVHGameRMS::kMaxStage + 1;

// The value held to low..high, with a log line when it was outside.
int32_t HeldTo(const char* field, int32_t value, int32_t low, int32_t high) {
    const int32_t held = std::clamp(value, low, high);
    if (held != value) LOG_WARNING << "Profile " << field << " " << value << " held to " << held;
    return held;
}

// Calls read once for each table element of the list named `list` in the current table,
// in position order (elements that are not tables are passed over).
template <typename Read>
void ForEachEntry(script::ReadLua& reader, const char* list, Read read) {
    if (!reader.BeginTable(list)) return;
    const int32_t count = reader.GetTableCount();
    for (int32_t i = 0; i < count; ++i) {
        if (!reader.BeginTableIndex(i)) continue;
        read();
        reader.EndTable();
    }
    reader.EndTable();
}

void WriteNames(script::WriteLua& writer, const std::string& name) {
    writer.BeginTable(nullptr);
    writer.WriteString("Name", name);
    writer.EndTable(true);
}

}  // namespace

bool WVHProfile::Save(script::WriteLua& writer) const {
    writer.BeginTable("Profile");
    writer.WriteString("m_ProfileImage", m_ProfileImage);
    writer.WriteString("m_Name", m_Name);
    writer.WriteString("m_LastVisitedLevel", m_LastVisitedLevel);
    writer.WriteInt("m_Money", m_Money);
    writer.WriteInt("m_Difficulty", m_Difficulty);
    writer.WriteInt("m_HighestStageUnlocked", m_HighestStageUnlocked);

    writer.BeginTable("Upgrades");
    for (const std::string& upgrade : m_Upgrades) WriteNames(writer, upgrade);
    writer.EndTable(true);

    writer.BeginTable("Menu");
    for (const auto& [slot, prop] : m_Menu) {
        writer.BeginTable(nullptr);
        writer.WriteInt("Slot", slot);
        writer.WriteString("Selected", prop);
        writer.EndTable(true);
    }
    writer.EndTable(true);

    writer.BeginTable("TutorialShownTips");
    for (const names::HashedName& tip : m_TutorialShownTips) WriteNames(writer, tip.name);
    writer.EndTable(true);

    writer.BeginTable("NewAchs");
    for (const names::HashedName& achievement : m_NewAchs) WriteNames(writer, achievement.name);
    writer.EndTable(false);

    writer.EndTable(false);
    return true;
}

bool WVHProfile::Load(script::ReadLua& reader) {
    m_Upgrades.clear();
    m_Menu.clear();
    m_TutorialShownTips.clear();
    if (!reader.BeginTable("Profile")) return true;

    reader.ReadString("m_ProfileImage", m_ProfileImage, "");
    reader.ReadString("m_Name", m_Name, "");
    reader.ReadString("m_LastVisitedLevel", m_LastVisitedLevel, "");
    reader.ReadInt("m_Money", m_Money, 0);
    reader.ReadInt("m_Difficulty", m_Difficulty, 0);
    reader.ReadInt("m_HighestStageUnlocked", m_HighestStageUnlocked, 0);
    m_NewAchs.clear();
    m_Money = HeldTo("money", m_Money, 0, kMaxMoney);
    m_Difficulty = HeldTo("difficulty", m_Difficulty, 0, kMaxDifficulty);
    m_HighestStageUnlocked = HeldTo("highest stage", m_HighestStageUnlocked, 1, kMaxHighestStage);
    if (!m_LastVisitedLevel.empty() && !WVHStagesData::Instance().FindByName(m_LastVisitedLevel)) {
        LOG_WARNING << "Profile's last level is no stage (" << m_LastVisitedLevel.size() << " bytes); forgotten";
        m_LastVisitedLevel.clear();
    }

    LoadUpgrades(reader);
    LoadMenu(reader);
    LoadTips(reader);
    LoadNewAchs(reader);
    reader.EndTable();
    return true;
}

void WVHProfile::LoadUpgrades(script::ReadLua& reader) {
    ForEachEntry(reader, "Upgrades", [&] {
        std::string name;
        reader.ReadString("Name", name, "");
        AddUpgrade(name);
    });
}

// A later entry of the same slot replaces an earlier one.
void WVHProfile::LoadMenu(script::ReadLua& reader) {
    ForEachEntry(reader, "Menu", [&] {
        int32_t slot = -1;
        std::string prop;
        reader.ReadInt("Slot", slot, -1);
        reader.ReadString("Selected", prop, "");
        if (slot > 0 && !prop.empty()) m_Menu[slot] = prop;
    });
}

void WVHProfile::LoadTips(script::ReadLua& reader) {
    ForEachEntry(reader, "TutorialShownTips", [&] {
        std::string name;
        reader.ReadString("Name", name, "");
        const names::HashedName tip(name);
        if (!IsTipShown(tip.hash)) m_TutorialShownTips.push_back(tip);
    });
}

// Each award is presented once per entry, so duplicates are kept.
void WVHProfile::LoadNewAchs(script::ReadLua& reader) {
    ForEachEntry(reader, "NewAchs", [&] {
        std::string name;
        reader.ReadString("Name", name, "");
        m_NewAchs.emplace_back(name);
    });
}

}  // namespace wvh
