#pragma once
// The list types the data loaders fill from list-valued text fields:
//   plain names      "a, b | c"
//   indexed items    "chair[2]"
//   keyed items      "tip[intro_key]"
//   named numbers    "arm[0.5, 1, 2]"
// Items are separated by ',' or '|' and trimmed of blanks and tabs. Every Parse clears the
// list first. Look-ups compare hashes only and scan from the back, so among entries of the
// same name the last one is found.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/names/name_hash.h"

namespace names {

class HashedNameList : public std::vector<HashedName> {
public:
    // Empty items are dropped, so no entry is ever empty. Also keeps the hash of the whole
    // text.
    void Parse(const std::string& text);

    bool Contains(const HashedName& name) const;
    bool ContainsName(const std::string& name) const;
    // True when some entry of this list also occurs in the other; false when either is empty.
    bool Intersects(const HashedNameList& other) const;

    // The names joined with ", ".
    std::string ToString() const;
    std::string Join() const { return ToString(); }

    // The case-insensitive name hash of the whole text last parsed (17, the hash of an
    // empty text, before any Parse), so two lists can be compared as written.
    int32_t sourceHash = 17;
};

// "name[index]"; the index is 0 when the brackets are missing or do not hold a number.
struct IndexedName {
    HashedName name;
    int32_t index = 0;

    void Parse(const std::string& item);
    std::string ToString() const;
};

class IndexedNameList : public std::vector<IndexedName> {
public:
    void Parse(const std::string& text);
    const IndexedName* Find(const HashedName& name) const;
    const IndexedName* FindByName(const std::string& name) const;
    // A weighted random choice over name[weight] entries with the C library's rand: null for
    // an empty list. A uniform pick (rand() mod count) is drawn first and answers when the
    // weights sum to 0 or less; otherwise r = rand() mod sum picks the first entry, in order,
    // whose weight is above r (r less each weight passed), so entries without a weight are
    // never chosen while another has one. Always two rand calls once the sum is positive.
    const IndexedName* PickWeighted() const;
    // The same choice with each draw taken from draw (0 or more) instead of rand.
    const IndexedName* PickWeighted(const std::function<int32_t()>& draw) const;
};

// "name[key]"; the key is the bracket text verbatim, empty when there is none.
struct KeyedName {
    HashedName name;
    std::string key;

    void Parse(const std::string& item);
    std::string ToString() const;
};

class KeyedNameList : public std::vector<KeyedName> {
public:
    // Inside brackets '|' belongs to the key while ',' still ends the item: "t[a|b],u" gives
    // t with key "a|b" and u. Empty items between separators are kept as empty entries.
    void Parse(const std::string& text);
    const KeyedName* Find(const HashedName& name) const;
    // The items joined with ", ".
    std::string ToString() const;
};

// "name[0.5, 1 | 2]".
struct NamedFloats {
    HashedName name;
    std::vector<float> values;

    void Parse(const std::string& item);
};

class NamedFloatList : public std::vector<NamedFloats> {
public:
    // Items end at ']' and may be separated by blanks, ',' or ';':
    // "arm[0.5, 1] leg[2];tail[1|2]" gives three entries.
    void Parse(const std::string& text);
};

// Items converted with atoi; a non-number gives 0.
void ParseIntList(const std::string& text, std::vector<int>& out);
void ParseStringList(const std::string& text, std::vector<std::string>& out);

// "major.minor[.more]"; missing parts stay 1 and 0.
void ParseVersion(const std::string& text, int& major, int& minor);

// An entry chosen with the C library's rand(); an empty name for an empty list.
HashedName PickRandomHashedName(const HashedNameList& list);

}  // namespace names
