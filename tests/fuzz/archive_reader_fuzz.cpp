// Fuzzes the archive reader. The first input byte chooses the form of the rest:
//   even: the rest is the archive file as it is;
//   odd:  two bytes give the length n of a data area, n bytes follow, and the remaining
//         bytes are raw directory records, which the harness compresses and wraps in a
//         valid header, so mutations reach entry names, offsets, sizes and flags (which
//         behind a zlib stream they would almost never do).
// The archive is loaded, every entry read twice (cached and uncached paths), listed, and
// extracted into a sandbox. Anything the extraction leaves outside its target folder
// aborts the run.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/core/log/logger.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/vfs/archive.h"
#include "engine/core/vfs/archive_format.h"
#include "engine/core/vfs/vfs_file.h"

namespace {

namespace fs = std::filesystem;

struct Sandbox {
    // The whole folder goes when the run ends (the fuzzer leaves through exit()).
    ~Sandbox() {
        std::error_code ec;
        if (!root.empty()) fs::remove_all(root, ec);
    }

    std::string root;     // holds the input and the extraction folders
    std::string archive;  // root/input.arc
    std::string outer;    // root/out: must stay empty but for `target`
    std::string target;   // root/out/deep
};

const Sandbox& GetSandbox() {
    static const Sandbox box = [] {
        // Log lines are built (that code is fuzzed too) but go nowhere.
        util::Logger& log = util::Logger::Instance();
        log.SetDebuggerOutput(false);
        log.SetQueueUntilOpen(false);
        std::error_code ec;
        std::string base = fs::is_directory("/dev/shm", ec) ? "/dev/shm" : fs::temp_directory_path().string();
        std::string pattern = base + "/wv-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return Sandbox{pattern, pattern + "/input.arc", pattern + "/out", pattern + "/out/deep"};
    }();
    return box;
}

void AppendU32(std::string& out, uint32_t value) {
    uint8_t bytes[4];
    vfs::WriteArcU32(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

// Header + data area + compressed records, as our packer lays an archive out.
std::string WrapRecords(const uint8_t* data, size_t size) {
    if (size < 2) return std::string();
    size_t dataSize = std::min<size_t>(size - 2, size_t(data[0]) | size_t(data[1]) << 8);
    const uint8_t* area = data + 2;
    const uint8_t* records = area + dataSize;
    size_t recordBytes = (size - 2 - dataSize) / vfs::kArcRecordSize * vfs::kArcRecordSize;
    uLongf packedSize = compressBound(recordBytes);
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, records, recordBytes) != Z_OK)
        return std::string();
    packed.resize(packedSize);

    std::string archive(vfs::kArcMagic, sizeof(vfs::kArcMagic));
    AppendU32(archive, vfs::kArcVersion);
    AppendU32(archive, uint32_t(recordBytes / vfs::kArcRecordSize));
    AppendU32(archive, uint32_t(vfs::kArcHeaderSize + dataSize));
    AppendU32(archive, uint32_t(packed.size()));
    AppendU32(archive, uint32_t(recordBytes));
    archive.append(vfs::kArcHeaderSize - archive.size(), '\0');
    archive.append(reinterpret_cast<const char*>(area), dataSize);
    return archive + packed;
}

bool WriteInput(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// Everything under the sandbox must be the input, the outer folder or below the target.
void CheckConfined(const Sandbox& box) {
    std::error_code ec;
    std::string targetPrefix = box.target + "/";
    for (auto it = fs::recursive_directory_iterator(box.root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string path = it->path().string();
        if (path == box.archive || path == box.outer || path == box.target) continue;
        if (path.compare(0, targetPrefix.size(), targetPrefix) == 0) continue;
        std::fprintf(stderr, "extraction escaped its folder: %s\n", path.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Sandbox& box = GetSandbox();
    if (size == 0) return 0;
    if (data[0] & 1) {
        std::string archive = WrapRecords(data + 1, size - 1);
        if (!WriteInput(box.archive, reinterpret_cast<const uint8_t*>(archive.data()), archive.size())) return 0;
    } else if (!WriteInput(box.archive, data + 1, size - 1)) {
        return 0;
    }

    vfs::Archive archive;
    if (!archive.LoadArchive(box.archive)) return 0;

    vfs::VFSFile file;
    std::vector<std::string> names;
    for (size_t i = 0; i < archive.GetEntryCount(); ++i) {
        const vfs::Archive::FileEntry* entry = archive.GetEntry(i);
        if (!entry) continue;
        names.push_back(entry->name);
    }
    for (const std::string& name : names) {
        uint32_t hash = names::NameHash(name, true);
        if (archive.GetFile(hash, file) && file.GetSize() > 0 && !file.GetData()) std::abort();
        archive.GetFile(hash, file);
    }
    std::vector<std::string> found;
    archive.FindFiles(found, "fonts", "ttf");
    archive.FindFiles(found, names.empty() ? std::string() : names[0], std::string());
    archive.FindFilesEx(found, "a", "lua, png;|txt");

    std::error_code ec;
    fs::create_directories(box.outer, ec);
    archive.ExtractAll(box.target);
    CheckConfined(box);
    fs::remove_all(box.outer, ec);
    return 0;
}
