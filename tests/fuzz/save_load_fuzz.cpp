// Fuzzes the save loader with the input as the bytes of a save file.
//
// In memory: a compressed input has its payload hash corrected (so the inflate runs), then
// the image is validated and parsed by a chunked and by a legacy store, with a chunk kind
// of its own so that chunk objects read too. A parsed store must survive a round trip: its
// image, parsed by a fresh store, gives the same image again.
//
// On disk: the input is the save file beside a good backup; Load must end with a store
// within its limits, which saves and loads back to the same image.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files/memory_file.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/byte_hash.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_host.h"
#include "engine/core/vfs/vfs_file.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kFuzzChunkId = FourCC("FUZZ");
constexpr uint32_t kMaxChunkBytes = 64;

// A chunk kind that keeps up to 64 bytes per profile and globally: a length word, then
// the bytes (as many as the file still holds).
class BytesChunk : public save::GameRMSChunk {
public:
    bool HasProfileData() const override { return true; }
    bool HasGlobalData() const override { return true; }
    bool LoadProfile(vfs::VFSFile& file, int32_t profile, uint32_t) override { return Read(file, m_profiles[profile]); }
    bool SaveProfile(util::AbstractFile& file, int32_t profile) override { return Write(file, m_profiles[profile]); }
    bool LoadGlobal(vfs::VFSFile& file, uint32_t) override { return Read(file, m_global); }
    bool SaveGlobal(util::AbstractFile& file) override { return Write(file, m_global); }
    uint32_t GetID() const override { return kFuzzChunkId; }
    uint32_t GetVersion() const override { return 1; }

private:
    static bool Read(vfs::VFSFile& file, std::string& bytes) {
        uint32_t length = 0;
        if (!file.Read(&length, 4)) return false;
        uint32_t left = file.GetSize() - file.GetPosition();
        bytes.assign(std::min({length, left, kMaxChunkBytes}), '\0');
        return file.Read(bytes.data(), uint32_t(bytes.size()));
    }
    static bool Write(util::AbstractFile& file, const std::string& bytes) {
        uint32_t length = uint32_t(bytes.size());
        return file.Write(&length, 4) && file.Write(bytes.data(), length);
    }

    std::map<int32_t, std::string> m_profiles;
    std::string m_global;
};

class FuzzHost : public save::SaveHost {
public:
    explicit FuzzHost(std::string folder) : m_folder(std::move(folder)) {}
    std::string GetSaveFolder() override { return m_folder; }
    std::string GetSaveFileName() override { return "fuzz.rms"; }
    std::string GetCheatKeyword() override { return "we_love_tulips"; }
    std::u16string GetText(const std::string&) override { return std::u16string(); }
    void ShowMessageBox(const std::u16string&, const std::u16string&) override {}

private:
    std::string m_folder;
};

class ChunkedStore : public save::GameRMS {
public:
    using save::GameRMS::GameRMS;
    bool UsesChunkedLayout() const override { return true; }
};

class CompressedStore : public ChunkedStore {
public:
    using ChunkedStore::ChunkedStore;
    bool UsesCompression() const override { return true; }
};

// The stores are kept from run to run (a store holds 285 KB of records), as the game keeps
// its one store through a session; each parse starts from Reset and an empty chunk list.
struct Setup {
    std::unique_ptr<FuzzHost> host;
    std::string folder;  // ends with "/"
    std::string backup;  // a good save file
    std::unique_ptr<ChunkedStore> chunked, chunkedFresh;
    std::unique_ptr<save::GameRMS> legacy, legacyFresh;
    std::unique_ptr<ChunkedStore> disk, diskReloaded;
};

std::string& SandboxPath() {
    static std::string path;
    return path;
}

void RemoveSandbox() {
    std::error_code ec;
    if (!SandboxPath().empty()) fs::remove_all(SandboxPath(), ec);
}

const Setup& GetSetup() {
    static const Setup setup = [] {
        // Log lines are built (that code is fuzzed too) but go nowhere.
        util::Logger& log = util::Logger::Instance();
        log.SetDebuggerOutput(false);
        log.SetQueueUntilOpen(false);
        save::GameRMSChunkFactory::Instance().Register(
            kFuzzChunkId, []() -> std::unique_ptr<save::GameRMSChunk> { return std::make_unique<BytesChunk>(); });
        std::error_code ec;
        std::string base = fs::is_directory("/dev/shm", ec) ? "/dev/shm" : fs::temp_directory_path().string();
        std::string pattern = base + "/wv-save-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        SandboxPath() = pattern;
        std::atexit(RemoveSandbox);
        Setup made{std::make_unique<FuzzHost>(pattern + "/"), pattern + "/", "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        made.chunked = std::make_unique<ChunkedStore>(*made.host);
        made.chunkedFresh = std::make_unique<ChunkedStore>(*made.host);
        made.legacy = std::make_unique<save::GameRMS>(*made.host);
        made.legacyFresh = std::make_unique<save::GameRMS>(*made.host);
        made.disk = std::make_unique<ChunkedStore>(*made.host);
        made.diskReloaded = std::make_unique<ChunkedStore>(*made.host);
        CompressedStore store(*made.host);
        store.Load();
        store.AddProfile("Backup", "english", "");
        if (!store.Save()) std::abort();
        made.backup = pattern + "/fuzz.rms.good";
        fs::rename(store.GetPath(), made.backup);
        return made;
    }();
    return setup;
}

// The store's image with its checksum word set (the header in memory keeps the word it was
// loaded with).
std::string ImageOf(save::GameRMS& store) {
    util::MemoryFile image;
    image.Open();
    if (!store.SaveData(image) || !store.UpdateChecksum(image)) std::abort();
    return std::string(reinterpret_cast<const char*>(image.GetData()), image.GetSize());
}

void Adopt(vfs::VFSFile& file, const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size + 1]());
    if (size) std::memcpy(copy.get(), data, size);
    file.Adopt(std::move(copy), uint32_t(size), "fuzz");
}

void CheckLimits(save::GameRMS& store) {
    int32_t count = store.GetProfileCount();
    int32_t current = store.GetCurrentProfileIndex();
    if (count < 0 || count > savefmt::kMaxProfiles || current < -1 || current > count) std::abort();
    for (int32_t i = 0; i < count; ++i)
        if (store.GetProfileName(i).size() > 250) std::abort();
    if (store.GetLanguage().size() > 252) std::abort();
}

// A parsed store's image must parse into the same image again.
void CheckRoundTrip(save::GameRMS& loaded, save::GameRMS& fresh) {
    std::string image = ImageOf(loaded);
    vfs::VFSFile file;
    Adopt(file, reinterpret_cast<const uint8_t*>(image.data()), image.size());
    fresh.ClearChunks();
    fresh.Reset();
    if (!fresh.LoadData(file)) std::abort();
    if (ImageOf(fresh) != image) std::abort();
}

void FuzzInMemory(const uint8_t* data, size_t size, const Setup& setup) {
    std::vector<uint8_t> bytes(data, data + size);
    save::GameRMSCompressedHeader header;
    if (size >= sizeof(header)) {
        std::memcpy(&header, bytes.data(), sizeof(header));
        if (header.magic == savefmt::kContainerMagic &&
            uint64_t(header.compressedLength) + sizeof(header) + 4 == size) {
            header.payloadHash = ByteHash(bytes.data() + sizeof(header), header.compressedLength);
            std::memcpy(bytes.data(), &header, sizeof(header));
        }
    }
    const std::pair<save::GameRMS*, save::GameRMS*> stores[] = {{setup.chunked.get(), setup.chunkedFresh.get()},
                                                    {setup.legacy.get(), setup.legacyFresh.get()}};
    for (auto [store, fresh] : stores) {
        vfs::VFSFile image;
        Adopt(image, bytes.data(), bytes.size());
        if (bytes.size() > 4 && std::memcmp(bytes.data(), "FCLV", 4) == 0) store->DecompressFile(image);
        store->IsImageValid(image);
        store->ClearChunks();
        store->Reset();
        if (!store->LoadData(image)) continue;
        CheckLimits(*store);
        CheckRoundTrip(*store, *fresh);
    }
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

void FuzzOnDisk(const uint8_t* data, size_t size, const Setup& setup) {
    for (const char* stale : {"fuzz.crc", "fuzz.crc_", "fuzz.old", "fuzz.tmp"}) {
        std::error_code ec;
        fs::remove(setup.folder + stale, ec);
    }
    std::error_code ec;
    fs::copy_file(setup.backup, setup.folder + "fuzz.rms_", fs::copy_options::overwrite_existing, ec);
    WriteFile(setup.folder + "fuzz.rms", data, size);

    ChunkedStore& store = *setup.disk;
    store.ClearChunks();
    store.Load();
    if (!store.IsLoaded()) std::abort();
    CheckLimits(store);
    if (!store.Save()) std::abort();
    ChunkedStore& reloaded = *setup.diskReloaded;
    reloaded.ClearChunks();
    reloaded.Load();
    if (reloaded.WasRecreated() || ImageOf(reloaded) != ImageOf(store)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Setup& setup = GetSetup();
    FuzzInMemory(data, size, setup);
    FuzzOnDisk(data, size, setup);
    return 0;
}
