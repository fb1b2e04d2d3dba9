/*
 * Turns list-valued text into vectors of named entries and answers look-ups in them. The lists
 * split the text into items, and the entry types split an item at its square brackets into a name
 * and an index, key or row of numbers. Assigning the name also computes the hash that look-ups
 * compare. Keyed items and named numbers need their own splitting, since a separator may stand
 * inside their brackets.
 */
#include "engine/core/names/hashed_lists.h"

#include <cstdlib>

#include "engine/core/strings/format.h"
#include "engine/core/strings/string_util.h"

namespace names {

namespace {

constexpr const char* kItemSeparators = ",|";

std::vector<std::string> SplitItems(const std::string& text) { return util::Tokenize(text, kItemSeparators); }

// The last entry whose name has the hash, or null.
template <typename Entry>
const Entry* FindLast(const std::vector<Entry>& entries, int32_t hash) {
    // The result points into the vector, so it is valid only until the list is parsed again or
    // otherwise changed.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->name.hash == hash) return &*it;
    }
    return nullptr;
}

}  // namespace

void HashedNameList::Parse(const std::string& text) {
    clear();
    // The hash covers the raw text, blanks and separators included, so "a,b" and "a, b" hold the
    // same names but normally differ here.
    sourceHash = static_cast<int32_t>(NameHash(text, true));
    for (const std::string& item : SplitItems(text)) emplace_back(item);
}

bool HashedNameList::Contains(const HashedName& name) const {
    for (auto it = rbegin(); it != rend(); ++it) {
        if (it->hash == name.hash) return true;
    }
    return false;
}

bool HashedNameList::ContainsName(const std::string& name) const { return Contains(HashedName(name)); }

bool HashedNameList::Intersects(const HashedNameList& other) const {
    if (empty() || other.empty()) return false;
    for (const HashedName& entry : *this) {
        if (other.Contains(entry)) return true;
    }
    return false;
}

std::string HashedNameList::ToString() const {
    std::vector<std::string> names;
    names.reserve(size());
    for (const HashedName& entry : *this) names.push_back(entry.name);
    return util::Join(names, ", ");
}

void IndexedName::Parse(const std::string& item) {
    std::string outer, inner;
    util::SplitEnclosed(item, outer, inner, '[', ']');
    name = outer;
    // atoi gives 0 for an empty bracket text, so "chair" gets index 0 and ToString writes it back
    // as "chair[0]".
    index = std::atoi(inner.c_str());
}

std::string IndexedName::ToString() const { return util::Format("%s[%i]", name.name.c_str(), index); }

void IndexedNameList::Parse(const std::string& text) {
    clear();
    for (const std::string& item : SplitItems(text)) {
        emplace_back();
        back().Parse(item);
    }
}

const IndexedName* IndexedNameList::Find(const HashedName& name) const { return FindLast(*this, name.hash); }

const IndexedName* IndexedNameList::FindByName(const std::string& name) const {
    return FindLast(*this, HashedNameKey(name));
}

const IndexedName* IndexedNameList::PickWeighted() const {
    return PickWeighted([] { return static_cast<int32_t>(std::rand()); });
}

const IndexedName* IndexedNameList::PickWeighted(const std::function<int32_t()>& draw) const {
    if (empty()) return nullptr;
    // Drawn before the weights are looked at, so the first draw is spent here even when the
    // weights decide.
    const IndexedName& fallback = (*this)[static_cast<size_t>(draw()) % size()];
    // Summed in 64 bits so that several large weights do not overflow an int32.
    int64_t sum = 0;
    for (const IndexedName& entry : *this) sum += entry.index;
    if (sum <= 0) return &fallback;
    int64_t r = static_cast<int64_t>(draw()) % sum;
    for (const IndexedName& entry : *this) {
        // For a[1], b[3] the sum is 4: a draw of 6 gives r = 2, which is not below 1, drops to 1
        // and then picks b.
        if (r < entry.index) return &entry;
        r -= entry.index;
    }
    return &fallback;
}

void KeyedName::Parse(const std::string& item) {
    std::string outer;
    util::SplitEnclosed(item, outer, key, '[', ']');
    name = outer;
}

std::string KeyedName::ToString() const { return name.name + "[" + key + "]"; }

void KeyedNameList::Parse(const std::string& text) {
    clear();
    auto append = [this](const std::string& item) {
        emplace_back();
        back().Parse(util::Trim(item));
    };

    std::string current;
    bool inBrackets = false;
    for (const char c : text) {
        if (c == '[') inBrackets = true;
        if (c == ']') inBrackets = false;
        // The brackets themselves stay in the collected text, because the entry's own Parse needs
        // them to cut out the key.
        if (c == ',' || (c == '|' && !inBrackets)) {
            append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // Only the last item is dropped when blank: "a,,b" gives three entries, the middle one empty,
    // while "a," gives one.
    if (!util::Trim(current).empty()) append(current);
}

const KeyedName* KeyedNameList::Find(const HashedName& name) const { return FindLast(*this, name.hash); }

std::string KeyedNameList::ToString() const {
    std::vector<std::string> items;
    items.reserve(size());
    for (const KeyedName& entry : *this) items.push_back(entry.ToString());
    return util::Join(items, ", ");
}

void NamedFloats::Parse(const std::string& item) {
    std::string outer, inner;
    util::SplitEnclosed(item, outer, inner, '[', ']');
    name = outer;
    values.clear();
    for (const std::string& number : SplitItems(inner)) {
        values.push_back(static_cast<float>(std::atof(number.c_str())));
    }
}

void NamedFloatList::Parse(const std::string& text) {
    clear();
    // Splitting at "]" turns "arm[1];leg[2]" into "arm[1" and ";leg[2", so a later token can begin
    // with the separator between items, which is stripped below.
    for (std::string token : util::Tokenize(text, "]")) {
        const size_t first = token.find_first_not_of(" ,;");
        if (first == std::string::npos) continue;
        token.erase(0, first);
        // The split removed the closing bracket of the item.
        if (token.find('[') != std::string::npos) token += ']';
        emplace_back();
        back().Parse(token);
    }
}

void ParseIntList(const std::string& text, std::vector<int>& out) {
    out.clear();
    for (const std::string& item : SplitItems(text)) out.push_back(std::atoi(item.c_str()));
}

void ParseStringList(const std::string& text, std::vector<std::string>& out) { out = SplitItems(text); }

void ParseVersion(const std::string& text, int& major, int& minor) {
    major = 1;
    minor = 0;
    const std::vector<std::string> parts = util::Tokenize(text, ".");
    // "3" gives 3 and 0; "2.5.1" gives 2 and 5.
    if (parts.size() >= 1) major = std::atoi(parts[0].c_str());
    if (parts.size() >= 2) minor = std::atoi(parts[1].c_str());
}

HashedName PickRandomHashedName(const HashedNameList& list) {
    // Keeps the remainder below from dividing by zero.
    if (list.empty()) return HashedName();
    return list[static_cast<size_t>(std::rand()) % list.size()];
}

}  // namespace names
