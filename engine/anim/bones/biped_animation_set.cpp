/*
 * Fills and serves the process's set of biped animations, from one pack file or, failing that,
 * from the single binary and Lua files. Pack entries and binary files meet in AddAnimationBin,
 * which parses the bytes, while Lua files go through AddAnimationLua; both store under the file's
 * base name, and the first to take a name keeps it. A set built from single files is then written
 * out as a pack. Along the way the loading screen's callback is called, so its progress moves
 * while files are read.
 */
#include "engine/anim/bones/biped_animation_set.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/anim/bones/biped_binary.h"
#include "engine/core/files/file_io.h"
#include "engine/core/files/file_list.h"
#include "engine/core/files/file_system.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/log/logger.h"
#include "engine/core/script/load_progress.h"
#include "engine/core/vfs/vfs.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace bones {

namespace {

// Binary animations read by every set of the process, for the loading screen's progress.
uint32_t g_binaryAnimations = 0;

// Copied byte by byte because an entry can start at any offset, where reading through a uint32_t
// pointer could be misaligned. The value is taken in the machine's own byte order.
uint32_t ReadU32(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

void WriteU32(util::MemoryFile& out, uint32_t value) { out.Write(&value, sizeof(value)); }

// The whole file from disk; false when it cannot be opened or read.
bool ReadDiskFile(const std::string& path, std::vector<uint8_t>& out) {
    util::FileIO file;
    if (!file.Open(path, util::FILE_READ | util::FILE_BINARY)) return false;
    out.resize(file.GetSize());
    // An empty file counts as read, and Read is not called for zero bytes.
    const bool read = out.empty() || file.Read(out.data(), static_cast<uint32_t>(out.size()));
    file.Close();
    return read;
}

// Folder, then extension, as the archives list them.
void ListArchiveFiles(const char* extension, std::vector<std::string>& out) {
    vfs::VFS& files = vfs::VFS::Instance();
    files.FindFiles(out, "anim", extension);
    files.FindFiles(out, "bganim", extension);
}

void ListDiskFiles(const std::string& pattern, std::vector<std::string>& out) {
    util::FileList list;
    list.Scan(pattern);
    for (int i = 0; i < list.GetCount(); ++i) {
        // A folder whose name matches the pattern is not an animation file.
        if (!list.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) out.push_back(list.GetEntry(i)->path);
    }
}

}  // namespace

// The set is allocated and not deleted, so animations that players point at stay valid while other
// statics are destroyed at exit. The second static makes the load run once, after the set exists.
// Nothing called during that load, such as a progress callback, may call Instance: entering a
// static's initialisation again is undefined behaviour.
BipedAnimationSet& BipedAnimationSet::Instance() {
    static BipedAnimationSet& set = *new BipedAnimationSet();
    static const bool loaded = set.LoadOrBuild(kPackPath);
    (void)loaded;
    return set;
}

bool BipedAnimationSet::LoadOrBuild(const std::string& packPath) {
    // LoadPAK can fail only before the first entry is added, so AddAll starts from the set as it
    // was.
    if (LoadPAK(packPath)) {
        LOG_INIT << "Loaded animations from PAK file";
        return true;
    }
    if (!AddAll()) {
        LOG_WARNING << "Biped animation files could not all be read; " << packPath
                    << " is not written, so that the next start reads the files again";
        return false;
    }
    if (!SavePAK(packPath))
        LOG_WARNING << "Biped animation pack " << packPath << " could not be written; keeping its " << GetCount()
                    << " animations in memory";
    // False here tells that no pack was loaded, not that the set is empty.
    return false;
}

// An animation without frames still occupies its name in the set and is still counted, though it
// is not handed out here.
const BipedAnimation* BipedAnimationSet::FindAnimation(const std::string& name) const {
    const BipedAnimation* animation = FindStored(name);
    return animation && animation->frameCount > 0 ? animation : nullptr;
}

const char* BipedAnimationSet::GetNameAt(size_t index) const {
    const BipedAnimation* animation = m_animations.At(index);
    return animation ? animation->name.c_str() : nullptr;
}

bool BipedAnimationSet::LoadPAK(const std::string& path) {
    std::vector<uint8_t> bytes;
    // A pack on disk takes precedence over the archived one. If it exists but cannot be read, the
    // archive is not tried.
    if (util::FileExists(path)) {
        if (!ReadDiskFile(path, bytes)) {
            LOG_ERROR << "Unable to load Pak file " << path;
            return false;
        }
        return LoadPAKFromMemory(bytes.data(), bytes.size(), path);
    }
    vfs::VFSFile file;
    if (!vfs::VFS::Instance().GetFile(path, file)) {
        LOG_ERROR << "Unable to load pak file " << path << " from archive!";
        return false;
    }
    return LoadPAKFromMemory(file.GetData(), file.GetSize(), path);
}

bool BipedAnimationSet::LoadPAKFromMemory(const uint8_t* bytes, size_t size, const std::string& path) {
    // A file shorter than the header reads as zeros, which fail the magic check.
    uint8_t header[kPackHeaderSize] = {};
    if (bytes) std::memcpy(header, bytes, std::min(size, kPackHeaderSize));
    if (ReadU32(header) != kPackMagic) {
        LOG_ERROR << "Error in PAK File Magic #";
        return false;
    }
    if (ReadU32(header + 4) != kPackVersion) {
        LOG_ERROR << "Error in PAK Version #";
        return false;
    }
    // Catches files of 8 to 11 bytes, whose magic and version can be right while the entry count
    // is cut.
    if (size < kPackHeaderSize) {
        LOG_ERROR << "Pak file " << path << " is shorter than its header";
        return false;
    }
    const uint32_t count = ReadU32(header + 8);
    size_t at = kPackHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        // The check subtracts because at never exceeds size, whereas adding a stated size to at
        // could wrap where size_t has 32 bits. In a pack of 100 bytes, 88 remain after the header,
        // enough for a head of 68; the 20 left then refuse an entry of 25.
        if (kEntryHeadSize > size - at) {
            LOG_ERROR << "Pak file " << path << " ends inside the head of entry " << i;
            break;
        }
        const std::string name = BipedBinary::ReadName(bytes + at);
        const uint32_t entrySize = ReadU32(bytes + at + BipedBinary::kNameSize);
        at += kEntryHeadSize;
        if (entrySize > size - at) {
            LOG_ERROR << "+Animation " << name << " of pak file " << path << " runs past the end of the file";
            break;
        }
        // The result is not needed: a refused entry is already logged, and stepping on by its
        // stated size finds the next one.
        AddAnimationBin(name, bytes + at, entrySize);
        at += entrySize;
    }
    return true;
}

bool BipedAnimationSet::SavePAK(const std::string& path) const {
    if (m_animations.IsEmpty()) return true;
    // The pack is put together in memory first, so the disk file is opened only when every byte is
    // ready.
    util::MemoryFile image;
    image.Open();
    WriteU32(image, kPackMagic);
    WriteU32(image, kPackVersion);
    WriteU32(image, static_cast<uint32_t>(m_animations.Count()));
    for (const auto& item : m_animations) {
        // Each animation gets a buffer of its own because its size is stored ahead of its bytes
        // and is known only after writing.
        util::MemoryFile entry;
        entry.Open();
        BipedBinary::Write(*item.value, entry);
        uint8_t name[BipedBinary::kNameSize] = {};
        // At most 63 bytes are copied into the zeroed field, so a terminating zero remains; a name
        // of 70 characters is stored as its first 63.
        std::memcpy(name, item.value->name.data(), std::min(item.value->name.size(), BipedBinary::kNameSize - 1));
        image.Write(name, sizeof(name));
        WriteU32(image, entry.GetSize());
        image.Write(entry.GetData(), entry.GetSize());
    }

    util::FileIO file;
    if (!file.Open(path, util::FILE_WRITE | util::FILE_BINARY)) {
        LOG_ERROR << "unable to save Pak file " << path;
        return false;
    }
    const bool written = file.Write(image.GetData(), image.GetSize());
    // Closed even after a failed write, and its result counts too, since buffered data may reach
    // the disk only at this point.
    const bool closed = file.Close();
    if (written && closed) return true;
    // A cut pack would be read at the next start in place of the files: none is better.
    LOG_ERROR << "unable to save Pak file " << path;
    util::RemoveFile(path);
    return false;
}

// Binary files go first, so where a ".bpp" and a ".sbp" share a base name the binary one is kept
// and the Lua one is passed over silently.
bool BipedAnimationSet::AddAll() {
    bool complete = true;
    std::vector<std::string> files;
    ListArchiveFiles("bpp", files);
    for (const std::string& name : files) {
        vfs::VFSFile file;
        if (!vfs::VFS::Instance().GetFile(name, file)) {
            LOG_ERROR << "+Unable to load Animation " << name << "!";
            complete = false;
            continue;
        }
        AddAnimationBin(name, file.GetData(), file.GetSize());
    }

    files.clear();
    ListArchiveFiles("sbp", files);
    // The disk is searched only when neither archive folder lists a Lua file; the two sources are
    // not mixed.
    if (files.empty()) {
        ListDiskFiles("anim/*.sbp", files);
        ListDiskFiles("bganim/*.sbp", files);
    }
    for (const std::string& path : files) {
        if (!AddAnimationLua(path)) complete = false;
    }
    return complete;
}

bool BipedAnimationSet::AddAnimationBin(const std::string& name, const uint8_t* bytes, size_t size) {
    const std::string key = util::GetFileBaseName(name);
    if (const BipedAnimation* existing = FindStored(key)) {
        LOG_ERROR << "+Animation " << name << " already exists as " << existing->name;
        return false;
    }
    auto animation = std::make_unique<BipedAnimation>();
    // The animation is parsed outside the set, so refused bytes leave nothing behind in it.
    if (!BipedBinary::Read(bytes, size, name, *animation)) return false;
    animation->name = key;
    animation->path = name;
    // Binary animations do not count towards progress while image loading is deferred.
    if (!ui::UISprite::s_DeferImageLoad) CountBinaryAnimation();
    if (!m_animations.Add(key, animation.get())) return false;
    animation.release();
    return true;
}

// Reports at the 10th, 20th and so on, whereas each Lua file that runs reports by itself. The
// counter is shared by all sets and does not restart.
void BipedAnimationSet::CountBinaryAnimation() {
    ++g_binaryAnimations;
    if (g_binaryAnimations % kProgressStep == 0) ReportProgress();
}

void BipedAnimationSet::ReportProgress() {
    if (script::LoadProgress::Callback callback = script::LoadProgress::GetCallback())
        callback(script::LoadProgress::GetUser());
}

}  // namespace bones
