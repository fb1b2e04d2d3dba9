#pragma once
// gameflow::CreditTagManager: the process-wide registry of credit tags. A credit line whose
// text reads "name:argument" and whose name is registered is shown as the text the tag's
// callback makes of the argument (a player's name, a figure from the save). Names compare
// without regard to case. The engine registers no tag; a game may. Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/containers/named_set.h"

namespace gameflow {

class CreditTagManager {
public:
    // Turns the argument text into the shown text; `user` is the value given at registration.
    using ExpandCallback = std::u16string (*)(const std::string& argument, uintptr_t user);

    struct CreditTagInfo {
        ExpandCallback callback = nullptr;
        uintptr_t user = 0;
    };

    // Created empty on first use.
    static CreditTagManager& Instance();

    // False (the first registration stays) when the name is registered already or the
    // callback is null.
    bool Register(const std::string& name, ExpandCallback callback, uintptr_t user);
    void Clear() { m_tags.Clear(); }

    // Empty for an empty text. Otherwise the text is split at its first ":" into a name and
    // an argument (no ":": all of it is the name); a registered name gives its callback's
    // text for the argument, any other name an empty text.
    std::u16string ExpandLine(const std::string& text) const;

private:
    CreditTagManager() = default;

    num::NamedSet<CreditTagInfo> m_tags{true, true};
};

}  // namespace gameflow
