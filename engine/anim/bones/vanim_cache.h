#pragma once
// bones::VAnimCache: the process-wide store of decoded vertex animations. It loads the pack
// "vanim/mega.p2k" when first used (building it from the folder's ".va1" sources when it is
// missing), decodes an animation the first time a player asks for it and hands the same
// VAnimData to every later request, counting its users. Decoded animations live until the
// cache is destroyed at process exit. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_data.h"
#include "engine/anim/bones/vanim_file.h"
#include "engine/core/containers/named_set.h"

namespace bones {

class VAnimCache {
public:
    static constexpr const char* kMegaPakPath = "vanim/mega.p2k";

    // Made on first use (loading kMegaPakPath, building it when allowed and missing).
    static VAnimCache& Instance();

    VAnimCache(const VAnimCache&) = delete;
    VAnimCache& operator=(const VAnimCache&) = delete;

    // Loads a pack and adds it to the packs asked. When the path holds no readable pack and
    // allowBuild is set, builds one from the ".va1" files of the path's folder and writes it
    // there; when it cannot be written and read back, the built animations are kept in
    // memory and served all the same. False when no pack was added.
    bool LoadMegaPak(const std::string& path, bool allowBuild);
    // The animation of that name (case ignored) with one more user, decoded on first
    // request (packs asked from the last loaded to the first); null when no pack has it.
    // The caller gives its use back by lowering useCount.
    VAnimData* GetAnimation(const std::string& name);
    // Appends the animation names of every pack, from the last loaded pack to the first.
    void GetAnimationNames(std::vector<std::string>& out) const;

    // Forgets every pack and every decoded animation (players must hold none).
    void Clear();
    size_t GetPackCount() const { return m_packs.size(); }
    size_t GetDecodedCount() const { return m_animations.Count(); }

private:
    VAnimCache();
    ~VAnimCache() = default;

    // Builds the pack from the path's folder; see LoadMegaPak.
    std::unique_ptr<VAnimFile> BuildPack(const std::string& path);

    num::NamedSet<VAnimData> m_animations{true, true, false};
    std::vector<std::unique_ptr<VAnimFile>> m_packs;  // in load order
};

}  // namespace bones
