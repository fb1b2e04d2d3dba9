#pragma once
// The per-user folders of a game under the XDG base folders: its data (saves, log) and its
// cache. Each level is made readable by the user only.

#include <string>

namespace util {

enum class XdgBase {
    Data,   // $XDG_DATA_HOME, by default ~/.local/share
    Cache,  // $XDG_CACHE_HOME, by default ~/.cache
};

// Why MakeUserFolder gave nothing: the level it could not make (ending with "/") and
// whether a level above it was missing. Both empty when there was no home folder at all.
struct UserFolderFailure {
    std::string level;
    bool parentMissing = false;
};

// <base>/<company>/<product>/. A relative XDG setting is ignored, as the XDG rules ask. The
// company and the product may name several levels separated by "/" or "\"; empty parts,
// "." and ".." are dropped. Every missing level, the base's own included, is created with
// mode 0700; existing ones are left as they are. The result ends with "/"; it is empty when
// a level cannot be made (`failure`, when given, then says which) or there is no home.
std::string MakeUserFolder(XdgBase base, const std::string& company, const std::string& product,
                           UserFolderFailure* failure = nullptr);

}  // namespace util
