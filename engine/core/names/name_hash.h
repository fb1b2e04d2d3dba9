#pragma once
// Everything looked up by name is looked up by a 32-bit hash of the name. Two names are
// the same key exactly when their hashes are equal; the text is kept for messages and for
// writing data back.

#include <cstdint>
#include <string>

namespace names {

// h = 17, then h = h * 65599 XOR byte for every byte up to the first zero byte, each byte
// taken as a signed char; with ignoreCase, 'a'..'z' count as 'A'..'Z'.
uint32_t NameHash(const std::string& text, bool ignoreCase);
uint32_t NameHash(const char* text, bool ignoreCase);

// A name together with its case-insensitive hash; -1 for an empty name.
class HashedName {
public:
    HashedName() = default;
    HashedName(const std::string& name) { Set(name); }  // NOLINT: implicit by design
    HashedName(const char* name) { Set(name ? name : ""); }  // NOLINT
    HashedName& operator=(const std::string& name) {
        Set(name);
        return *this;
    }

    void Set(const std::string& name);

    int32_t hash = -1;
    std::string name;

    bool operator==(const HashedName& other) const { return hash == other.hash; }
    bool operator!=(const HashedName& other) const { return hash != other.hash; }
    bool IsEmpty() const { return hash == -1; }
};

// The hash HashedName would give the text: -1 for an empty text.
int32_t HashedNameKey(const std::string& name);

}  // namespace names
