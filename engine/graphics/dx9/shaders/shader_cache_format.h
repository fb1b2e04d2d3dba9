#pragma once
// The shader cache's file: one successful translation and the key it was made for.
//
// Byte layout, integers little-endian; a string is a u32 byte count and its bytes:
//   "WVSC", u32 format version (kShaderCacheFormat)
//   key:    string compiler identity, string source name, string entry, string profile,
//           u64 source length in bytes, 16 bytes source digest (ShaderDigest, high half first)
//   result: string GLSL, string messages, i32 float register count, u32 constant count, and
//           per constant: string name, string GLSL name, u8 type, u8 register set,
//           u8 row major, i32 rows, columns, elements, register index, register count,
//           u32 default count, the defaults as f32 bit patterns
//   16 bytes: the digest of every byte before it
//
// Decoding takes nothing in the file on trust: a wrong magic, version or digest, a count
// or length beyond the bytes left, bytes left over, a value out of its range, or defaults
// that do not fit their constant's registers make it fail.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/shader/shader_compiler.h"

namespace graphics {

constexpr uint32_t kShaderCacheFormat = 1;
// Far above any translation of a pixel shader (a few KB); a larger file is not read.
constexpr uint32_t kShaderCacheMaxFileSize = 4u << 20;

// FNV-1a over 128 bits: a digest of texts that never meet an adversary (the user's own
// files), so a fast hash with a collision chance of about 2^-64 does.
struct ShaderDigest {
    uint64_t high = 0;
    uint64_t low = 0;
    bool operator==(const ShaderDigest&) const = default;
};

class ShaderHasher {
public:
    ShaderHasher();
    void Add(std::string_view bytes);
    ShaderDigest Get() const;

private:
    unsigned __int128 m_state;
};

// What a translation depends on; a cached translation is used only for an equal key.
struct ShaderCacheKey {
    std::string identity;  // shc::CompilerIdentity()
    std::string sourceName;
    std::string entry;
    std::string profile;
    uint64_t sourceLength = 0;
    ShaderDigest sourceDigest;
    bool operator==(const ShaderCacheKey&) const = default;
};

ShaderCacheKey MakeShaderCacheKey(std::string_view source, const std::string& sourceName, const std::string& entry,
                                  const std::string& profile);

// The file's bytes for a successful translation (result.ok is not checked here).
std::string EncodeShaderCacheEntry(const ShaderCacheKey& key, const shc::CompileResult& result);
// True with `key` and `result` (ok) filled when `bytes` are a whole, sound file; otherwise
// false, with `result` left as a failed, empty translation.
bool DecodeShaderCacheEntry(std::string_view bytes, ShaderCacheKey& key, shc::CompileResult& result);

}  // namespace graphics
