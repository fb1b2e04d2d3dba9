/*
 * Keeps named integer values with flags in one global scope and one scope per save profile, and
 * converts a scope to and from a comma-separated text. Calls that ask for the profile go to the
 * scope of the profile currently selected in the save store, and find nothing when there is no
 * store or its index is out of range. Values written through Set, AddEntry and MergeItem pass
 * through Clamp, which keeps them in 32 bits and, if so configured, at zero or above. ParseList
 * merges into what a scope already holds, so a caller that wants a replacement clears the scope
 * first.
 */
#include "engine/gameflow/keywords/keywords.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"

namespace gameflow {

namespace {

constexpr size_t kLogWidth = 75;

// Splits at the commas that lie outside square brackets.
std::vector<std::string> SplitKeywordItems(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    // Brackets nest, so a depth is counted and not just a flag. A stray "]" cannot push it below
    // zero, so "a],b" still splits in two, while an unclosed "[" keeps the rest of the text in one
    // item.
    int32_t depth = 0;
    for (char c : text) {
        if (c == '[') ++depth;
        if (c == ']' && depth > 0) --depth;
        if (c == ',' && depth == 0) {
            items.push_back(std::move(item));
            // A moved-from string has no guaranteed content, so it is emptied before the next item
            // is collected.
            item.clear();
            continue;
        }
        item.push_back(c);
    }
    // The last item has no comma after it. Empty text therefore yields one empty item, which
    // MergeItem ignores.
    items.push_back(std::move(item));
    return items;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts matter: std::tolower is undefined for negative values, which a plain char
        // outside ASCII can have.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

std::string Padded(const std::string& text) {
    return text.size() < kLogWidth ? text + std::string(kLogWidth - text.size(), ' ') : text;
}

// The result borrows the scope's entries, so it must be used before the scope is changed.
std::vector<const Keywords::KEYWORD_DATA*> SortedByName(const Keywords::Scope& scope) {
    std::vector<const Keywords::KEYWORD_DATA*> entries;
    for (auto item : scope) entries.push_back(item.value);
    std::sort(entries.begin(), entries.end(),
              [](const auto* a, const auto* b) { return LessIgnoringCase(a->name, b->name); });
    return entries;
}

}  // namespace

Keywords::Keywords(bool clampsAtZero) : m_global(std::make_unique<Scope>()), m_clampsAtZero(clampsAtZero) {
    // Every slot gets its scope here and RemoveProfile only swaps them, so GetProfileScope returns
    // null for a bad index alone and ClearAll needs no check.
    for (auto& scope : m_profiles) scope = std::make_unique<Scope>();
}

Keywords::~Keywords() = default;

// Reads leading spaces, one optional sign and then digits, stopping at the first other character.
// "12abc" gives 12, and text without digits gives 0.
int32_t Keywords::ParseInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    // The cap is 2147483648, the magnitude of the lowest int32_t. Applying it at each digit keeps
    // the 64-bit value from overflowing on long input; "-2147483648" comes out exactly, and
    // "2147483648" is cut to 2147483647.
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min(value * 10 + (text[i] - '0'), kLimit);
    value = negative ? -value : value;
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t Keywords::Clamp(int64_t value) const {
    if (m_clampsAtZero && value < 0) return 0;
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

Keywords::Scope* Keywords::GetProfileScope(int32_t index) const {
    return index >= 0 && index < kProfileScopes ? m_profiles[index].get() : nullptr;
}

Keywords::Scope* Keywords::GetCurrentScope() const {
    const save::GameRMS* store = save::GameRMS::Instance();
    return store ? GetProfileScope(store->GetCurrentProfileIndex()) : nullptr;
}

Keywords::Scope* Keywords::GetListScope(int32_t scopeIndex) const {
    return scopeIndex == kGlobalScopeIndex ? m_global.get() : GetProfileScope(scopeIndex);
}

// The entry stays in the unique_ptr until the scope has accepted it. If Add refuses, it is freed
// on return; after success, release keeps it from being deleted here.
bool Keywords::AddEntry(Scope& scope, const std::string& name, int32_t value, int32_t flags) {
    auto entry = std::make_unique<KEYWORD_DATA>();
    entry->name = name;
    entry->value = Clamp(value);
    entry->flags = flags;
    if (!scope.Add(name, entry.get())) return false;
    entry.release();
    return true;
}

// ---- Values ------------------------------------------------------------------------------

int32_t Keywords::Set(const std::string& name, bool inProfile, int32_t value, bool add) {
    Scope* scope = inProfile ? GetCurrentScope() : m_global.get();
    if (!scope) return 0;
    KEYWORD_DATA* entry = scope->Find(name);
    // A missing name is first created with 0, so adding and setting work alike on new and existing
    // entries. Flags of an existing entry are left alone.
    if (!entry) {
        AddEntry(*scope, name, 0, 0);
        entry = scope->Find(name);
        if (!entry) return 0;
    }
    // The sum is formed in 64 bits, so 2147483647 plus 1 stops at the maximum instead of
    // overflowing. With clamping at zero, 3 plus -5 is stored as 0, and the entry stays in the
    // scope.
    entry->value = Clamp(add ? int64_t(entry->value) + value : int64_t(value));
    return entry->value;
}

// The profile is asked first, and an entry there wins even when its value is 0: with 0 in the
// profile and 5 globally, the result is 0. An unknown name also gives 0.
int32_t Keywords::Get(const std::string& name, bool inProfile, bool inGlobal) const {
    if (inProfile)
        if (const KEYWORD_DATA* entry = Find(name, true)) return entry->value;
    if (inGlobal)
        if (const KEYWORD_DATA* entry = Find(name, false)) return entry->value;
    return 0;
}

bool Keywords::IsSet(const std::string& name, bool inProfile, bool inGlobal) const {
    if (name.empty()) return false;
    // A leading "!" turns the test round. An unknown name counts as 0, so "!name" is true for it;
    // a negative value counts as not set.
    if (name[0] == '!') return Get(name.substr(1), inProfile, inGlobal) <= 0;
    return Get(name, inProfile, inGlobal) > 0;
}

// Returns the live entry, so a caller that writes its value directly bypasses Clamp.
Keywords::KEYWORD_DATA* Keywords::Find(const std::string& name, bool inProfile) const {
    const Scope* scope = inProfile ? GetCurrentScope() : m_global.get();
    return scope ? scope->Find(name) : nullptr;
}

void Keywords::Remove(const std::string& name, bool fromProfile, bool fromGlobal) {
    if (fromProfile)
        if (Scope* scope = GetCurrentScope()) scope->Erase(name);
    if (fromGlobal) m_global->Erase(name);
}

int32_t Keywords::GetLocalCount() const {
    const Scope* scope = GetCurrentScope();
    return scope ? static_cast<int32_t>(scope->Count()) : 0;
}

Keywords::KEYWORD_DATA* Keywords::FindLocal(int32_t index) const {
    const Scope* scope = GetCurrentScope();
    // A negative index has to be refused before the cast, which would turn it into a huge size_t.
    if (!scope || index < 0) return nullptr;
    return scope->At(static_cast<size_t>(index));
}

// ---- Scopes ------------------------------------------------------------------------------

void Keywords::ClearSet(Scope& scope) { scope.Clear(); }

void Keywords::ClearScope(int32_t profile) {
    if (Scope* scope = GetProfileScope(profile)) ClearSet(*scope);
}

void Keywords::ClearAll() {
    ClearSet(*m_global);
    for (auto& scope : m_profiles) ClearSet(*scope);
}

void Keywords::RemoveProfile(int32_t index) {
    // This also guards the direct array access below, since a null result means the index is out
    // of range.
    if (!GetProfileScope(index)) return;
    ClearSet(*m_profiles[index]);
    // The emptied scope travels up to the last slot as the later ones move down.
    for (int32_t j = index + 1; j < kProfileScopes; ++j) std::swap(m_profiles[j - 1], m_profiles[j]);
}

// ---- List text ---------------------------------------------------------------------------

void Keywords::MergeItem(Scope& scope, const std::string& item) {
    const size_t open = item.find('[');
    const std::string name = item.substr(0, open);
    if (name.empty()) return;
    int32_t value = 1;
    int32_t flags = 0;
    if (open != std::string::npos) {
        // The value ends at whichever bracket comes next, and a "[" there means that flags follow.
        // In "gold[5[3]]", open is 4 and valueEnd is 6, giving value 5; flagsEnd is 8, giving
        // flags 3. A missing closing bracket lets the number run to the end of the item.
        const size_t valueEnd = item.find_first_of("[]", open + 1);
        value = ParseInt(item.substr(open + 1, valueEnd == std::string::npos ? valueEnd : valueEnd - open - 1));
        if (valueEnd != std::string::npos && item[valueEnd] == '[') {
            const size_t flagsEnd = item.find(']', valueEnd + 1);
            flags =
                ParseInt(item.substr(valueEnd + 1, flagsEnd == std::string::npos ? flagsEnd : flagsEnd - valueEnd - 1));
        }
        // A value written as 0, or one without digits as in "gold[]", drops the item and leaves
        // any existing entry as it was.
        if (value == 0) return;
    }
    value = Clamp(value);
    if (KEYWORD_DATA* entry = scope.Find(name)) {
        // Merging never lowers a value and never clears a flag: 2 with flags 1 merged with 5 and
        // flags 2 becomes 5 with flags 3. A name may therefore occur twice in one list.
        entry->value = std::max(entry->value, value);
        entry->flags |= flags;
        return;
    }
    AddEntry(scope, name, value, flags);
}

bool Keywords::ParseList(const std::string& text, int32_t scopeIndex) {
    Scope* scope = GetListScope(scopeIndex);
    if (!scope) return false;
    for (const std::string& item : SplitKeywordItems(text)) MergeItem(*scope, item);
    return true;
}

std::string Keywords::FormatEntry(const KEYWORD_DATA& entry) {
    // Only the low eight bits are written, so flags of 0x101 are exported as 1. When any of them
    // is set, the value is written even if it is 1, because MergeItem reads flags only behind a
    // value.
    const int32_t flags = entry.flags & 0xFF;
    if (flags != 0) return entry.name + "[" + std::to_string(entry.value) + "[" + std::to_string(flags) + "]]";
    if (entry.value == 1) return entry.name;
    return entry.name + "[" + std::to_string(entry.value) + "]";
}

bool Keywords::ExportList(std::string& out, int32_t scopeIndex, bool sort) const {
    // The text is emptied before the scope is checked, so a failed export leaves nothing of the
    // caller's old content.
    out.clear();
    const Scope* scope = GetListScope(scopeIndex);
    if (!scope) return false;
    std::vector<std::string> items;
    // Entries at 0 are left out, matching MergeItem, which skips such items when reading.
    for (auto item : *scope)
        if (item.value->value != 0) items.push_back(FormatEntry(*item.value));
    // Sorts the finished texts by character code, so capitals come before small letters, unlike
    // the log's order.
    if (sort) std::sort(items.begin(), items.end());
    for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return true;
}

// ---- Log ---------------------------------------------------------------------------------

void Keywords::OutputLog() const {
    const std::string rule(kLogWidth, '=');
    const std::string dashes(kLogWidth, '-');
    LOG_COMMENT << rule;
    LOG_COMMENT << Padded("= START LOGGING KEYWORDS");
    LOG_COMMENT << dashes;
    LOG_COMMENT << " ";
    LOG_COMMENT << "GLOBAL KEYWORDS:";
    for (const auto* entry : SortedByName(*m_global))
        LOG_COMMENT << "   -> " << entry->name << "   :: " << entry->value;
    // Without a current profile the local section is left out altogether, heading included.
    if (const Scope* scope = GetCurrentScope()) {
        LOG_COMMENT << " ";
        LOG_COMMENT << "LOCAL KEYWORDS:";
        for (const auto* entry : SortedByName(*scope))
            LOG_COMMENT << "   -> " << entry->name << "   :: " << entry->value;
    }
    LOG_COMMENT << " ";
    LOG_COMMENT << dashes;
    LOG_COMMENT << Padded("= END LOGGING KEYWORDS");
    LOG_COMMENT << rule;
}

}  // namespace gameflow
