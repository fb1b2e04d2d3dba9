#pragma once
// ShaderCache: the translations of shader sources kept on disk between runs, as GL drivers
// keep the programs they compiled, so that a start whose sources did not change runs no
// compiler at all.
//
// The folder holds one file per source name, entry and profile (GetFilePath), laid out as
// shader_cache_format.h says. A file serves only the key it was made for: the compiler's
// identity, the names, and the source's length and digest. Anything else (another key, a
// damaged or foreign file) is a miss, and the next Store of that source replaces it. A file
// is written whole to a temporary file in the same folder and then renamed, readable by the
// user only: a reader sees the old file or the new one, never a part.
//
// Holds nothing but its folder: Load and Store may run on any thread.

#include <string>
#include <string_view>

#include "platform/shader/shader_compiler.h"

namespace graphics {

class ShaderCache {
public:
    // `folder` ends with "/"; an empty one means no cache: every Load misses and Store keeps
    // nothing.
    explicit ShaderCache(std::string folder = std::string());

    bool IsEnabled() const { return !m_folder.empty(); }
    const std::string& GetFolder() const { return m_folder; }

    // True with `out` set (ok) when the folder holds a sound translation of exactly `source`
    // under these names; `out` is left alone on a miss.
    bool Load(std::string_view source, const std::string& sourceName, const std::string& entry,
              const std::string& profile, shc::CompileResult& out) const;
    // Keeps a successful translation (result.ok) of `source`. False when the result failed,
    // there is no cache, or the file could not be written (nothing is left behind then).
    bool Store(std::string_view source, const std::string& sourceName, const std::string& entry,
               const std::string& profile, const shc::CompileResult& result) const;

    // The file of `sourceName`'s translations for this entry and profile; empty without a cache.
    std::string GetFilePath(const std::string& sourceName, const std::string& entry, const std::string& profile) const;

private:
    std::string m_folder;
};

}  // namespace graphics
