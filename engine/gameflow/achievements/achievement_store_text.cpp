// The achievement stores as Lua tables, as the compact import/export string, and the log
// dump. Numbers in the string are read by the keyword stores' own list parser, which clamps
// them into 32 bits.

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/script/read_lua.h"
#include "engine/core/script/write_lua.h"
#include "engine/gameflow/achievements/achievement_store.h"

namespace gameflow {

namespace {

// In the saved order of the stores.
constexpr const char* kLuaNames[] = {
    "Achievement_Keywords",
    "Achievement_Counters",
    "Achievement_ActiveTimers",
    "Achievement_AchievementsTriggered",
    "Achievement_HiddenAchievementsTriggered",
    "Achievement_InactiveTimers",
};
// The position in this array, in kLuaNames and in SavedStores() must agree, because one index
// picks the table name, the token and the store together.
constexpr const char* kTokens[] = {
    "Keywords", "Counters", "ActiveTimers", "AchievementsTriggered", "HiddenAchievementsTriggered", "InactiveTimers",
};
// The loops below index both name arrays and the SavedStores() vector with this count and check no
// bounds, so a new store has to be added in all of them at once.
constexpr int kStoreCount = 6;

// Compares byte by byte. The casts matter because tolower is undefined for a negative char, which
// a non-ASCII byte can be.
bool EqualsNoCase(const std::string& a, const char* b) {
    const std::string other(b);
    if (a.size() != other.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

// Splits at "|" outside square brackets; a stray "]" closes nothing. An empty text (what
// empty stores export) has no tokens.
std::vector<std::string> SplitTokens(const std::string& text) {
    // Without this return the list would hold one empty token, an odd count, and importing the
    // text of empty stores would be refused.
    if (text.empty()) return {};
    std::vector<std::string> tokens(1);
    int depth = 0;
    for (char c : text) {
        // Brackets protect a "|" that belongs to a list: "Keywords|a[x|y]|Counters|b" gives the
        // four tokens "Keywords", "a[x|y]", "Counters" and "b".
        if (c == '[') ++depth;
        if (c == ']' && depth > 0) --depth;
        // Each separator starts a new token, even an empty one, so a trailing "|" adds an empty
        // token and changes whether the count is even.
        if (c == '|' && depth == 0) {
            tokens.emplace_back();
            continue;
        }
        tokens.back() += c;
    }
    return tokens;
}

}  // namespace

// ---- Lua tables ----------------------------------------------------------------------------

bool AchievementStore::SaveToProfile(script::WriteLua& writer) const {
    // Read before the loop opens a table of its own, so it tells whether the caller already had
    // one open.
    const bool nested = writer.GetDepth() > 0;
    const std::vector<const Keywords*> stores = SavedStores();
    for (int i = 0; i < kStoreCount; ++i) {
        writer.BeginTable(kLuaNames[i]);
        stores[i]->WriteLua(writer);
        writer.EndTable(nested);
    }
    return true;
}

bool AchievementStore::LoadFromProfile(script::ReadLua& reader) {
    const std::vector<Keywords*> stores = SavedStores();
    for (int i = 0; i < kStoreCount; ++i) {
        // EndTable must run only for a table that was opened. A store whose table is absent keeps
        // its present values, as nothing is cleared here.
        if (!reader.BeginTable(kLuaNames[i])) continue;
        stores[i]->ReadLua(reader);
        reader.EndTable();
    }
    return true;
}

// ---- Import/export string -----------------------------------------------------------------

bool AchievementStore::ExportToString(std::string& out, int32_t scope, bool sort) const {
    out.clear();
    bool ok = true;
    const std::vector<const Keywords*> stores = SavedStores();
    for (int i = 0; i < kStoreCount; ++i) {
        std::string list;
        // A store that fails is left out while the others are still written, so out can hold a
        // partial text when the result is false.
        if (!stores[i]->ExportList(list, scope, sort)) {
            ok = false;
            continue;
        }
        if (list.empty()) continue;
        // The separator goes before every pair but the first. With lists K for keywords and T for
        // active timers and the rest empty, the text is "Keywords|K|ActiveTimers|T".
        out += (out.empty() ? "" : "|") + std::string(kTokens[i]) + "|" + list;
    }
    return ok;
}

bool AchievementStore::ImportFromString(const std::string& text, int32_t scope, bool clearFirst) {
    const std::vector<std::string> tokens = SplitTokens(text);
    // This check comes before the clearing, so a malformed text cannot empty the scope.
    if (tokens.size() % 2 != 0) {
        LOG_BADDATA << "Imported achievement tokens not formatted in pairs!!";
        return false;
    }
    const std::vector<Keywords*> stores = SavedStores();
    // Clearing happens before any token is looked up, so a text with unknown tokens still leaves
    // the scope emptied first. An empty text has zero tokens, passes the check above and, with
    // clearFirst, just empties the scope.
    if (clearFirst) {
        for (Keywords* store : stores) {
            if (scope == Keywords::kGlobalScopeIndex)
                store->ClearSet(store->GetGlobalScope());
            else
                store->ClearScope(scope);
        }
    }
    bool ok = true;
    for (size_t pair = 0; pair < tokens.size(); pair += 2) {
        int found = -1;
        for (int i = 0; i < kStoreCount && found < 0; ++i)
            if (EqualsNoCase(tokens[pair], kTokens[i])) found = i;
        if (found < 0) {
            LOG_BADDATA << "Unknown TokenID: " << tokens[pair];
            ok = false;
            // The loop moves on by two tokens, so the list after an unknown token is skipped with
            // it.
            continue;
        }
        stores[found]->ParseList(tokens[pair + 1], scope);
    }
    return ok;
}

// ---- Log ----------------------------------------------------------------------------------

void AchievementStore::OutputLog() const {
    // The two timer stores are logged next to each other here, unlike in the saved order, so the
    // members are named directly instead of looping over SavedStores().
    LOG_COMMENT << "========================== ACHIEVEMENT KEYWORDS ===========================";
    m_keywords.OutputLog();
    LOG_COMMENT << "========================== ACHIEVEMENT COUNTERS ===========================";
    m_counters.OutputLog();
    LOG_COMMENT << "=========================== ACHIEVEMENT TIMERS ============================";
    m_activeTimers.OutputLog();
    LOG_COMMENT << "======================= ACHIEVEMENT INACTIVE TIMERS =======================";
    m_inactiveTimers.OutputLog();
    LOG_COMMENT << "========================== ACHIEVEMENTS TRIGGERED =========================";
    m_awarded.OutputLog();
    LOG_COMMENT << "======================= HIDDEN ACHIEVEMENTS TRIGGERED =====================";
    m_hidden.OutputLog();
    LOG_COMMENT << std::string(75, '=');
}

}  // namespace gameflow
