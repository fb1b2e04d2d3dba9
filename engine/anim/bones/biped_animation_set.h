#pragma once
// bones::BipedAnimationSet: every biped animation of the process, keyed by the
// case-insensitive hash of its name. On first use it loads the pack "anim/mega.pak"; when
// that fails it reads every binary (".bpp") and Lua (".sbp") animation of the folders
// "anim" and "bganim" and writes the pack for the next start. Animations live until process
// exit. Main thread only.
//
// Pack layout (little-endian): magic 0x42494742, version 2, entry count N (uint32 each);
// then N entries of a 64-byte name, a uint32 size and that many bytes of one animation in
// the binary form (biped_binary.h).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/bones/biped_animation.h"
#include "engine/core/containers/named_set.h"

namespace bones {

class BipedAnimationSet {
public:
    static constexpr const char* kPackPath = "anim/mega.pak";
    static constexpr uint32_t kPackMagic = 0x42494742;
    static constexpr uint32_t kPackVersion = 2;
    static constexpr size_t kPackHeaderSize = 12;
    static constexpr size_t kEntryHeadSize = 68;
    // Binary animations between two loading-progress reports.
    static constexpr uint32_t kProgressStep = 10;

    // Made on first use: LoadOrBuild (kPackPath).
    static BipedAnimationSet& Instance();

    // An empty set (tools and tests fill their own).
    BipedAnimationSet() = default;
    BipedAnimationSet(const BipedAnimationSet&) = delete;
    BipedAnimationSet& operator=(const BipedAnimationSet&) = delete;

    // LoadPAK; when that fails, AddAll, then SavePAK unless a file could not be read (a
    // pack written then would lose those animations for good). When the pack cannot be
    // written the built set is kept in memory, logged. True when the pack was loaded.
    bool LoadOrBuild(const std::string& packPath);

    // The animation of that name (case ignored, folders and extension included in the
    // hash as given). An animation without frames cannot be played: null for it as well.
    const BipedAnimation* FindAnimation(const std::string& name) const;
    // The name at a position of the set's order; null out of range.
    const char* GetNameAt(size_t index) const;
    size_t GetCount() const { return m_animations.Count(); }

    // Reads a pack from disk, else from the archives. False (logged) when it cannot be read,
    // is shorter than its header or has a wrong magic or version. A damaged entry is refused (logged); when its stated
    // size runs past the file, the entries after it are not read either.
    bool LoadPAK(const std::string& path);
    // The same from bytes in memory; `path` names them in messages.
    bool LoadPAKFromMemory(const uint8_t* bytes, size_t size, const std::string& path);
    // Writes every animation in the set's order. An empty set writes nothing and answers
    // true. False (logged, no file left behind) when the file cannot be written.
    bool SavePAK(const std::string& path) const;
    // The binary ".bpp" files of the archives' "anim" and "bganim" folders, then the Lua
    // ".sbp" files of the archives' folders or, when the archives have none, of the disk's.
    // An unreadable file is logged and skipped. False when any file could not be read or
    // run.
    bool AddAll();
    // Runs one Lua animation and adds it under its file's base name; an animation of that
    // name already in the set is kept without a message. False only when the file cannot be
    // run.
    bool AddAnimationLua(const std::string& path);
    // Adds one animation in the binary form under the base name of `name`. False (logged)
    // when the name is taken or the bytes are refused.
    bool AddAnimationBin(const std::string& name, const uint8_t* bytes, size_t size);

    // Forgets every animation (players must hold none).
    void Clear() { m_animations.Clear(); }

private:
    const BipedAnimation* FindStored(const std::string& name) const { return m_animations.Find(name); }
    // Counts a binary animation for the loading screen; reports every kProgressStep-th.
    static void CountBinaryAnimation();
    static void ReportProgress();

    num::NamedSet<BipedAnimation> m_animations{true, true, false};
};

}  // namespace bones
