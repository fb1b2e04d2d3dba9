#pragma once
// Shared pieces of the save-store tests: a host that records what the store shows and the
// saves it could not write, stores of both layouts that remember their error codes, and
// builders of save images byte by byte (independent of the store's own writer).

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_format.h"
#include "engine/core/save/save_host.h"
#include "engine/core/vfs/vfs_file.h"

namespace savetest {

class TestHost : public save::SaveHost {
public:
    // folder without its trailing "/".
    explicit TestHost(const std::string& folder) : folder(folder + "/") {}

    std::string GetSaveFolder() override { return folder; }
    std::string GetSaveFileName() override { return fileName; }
    std::string GetCheatKeyword() override { return cheatKeyword; }
    std::u16string GetText(const std::string& key) override {
        auto found = texts.find(key);
        return found == texts.end() ? std::u16string() : found->second;
    }
    void ShowMessageBox(const std::u16string& caption, const std::u16string& text) override {
        boxes.emplace_back(caption, text);
    }
    void OnLanguageSet(const std::string& name) override { languages.push_back(name); }
    void OnSaveFailed(int32_t code) override { saveFailures.push_back(code); }

    std::string folder;
    std::string fileName = "mabelsthimbles.rms";
    std::string cheatKeyword = "we_love_tulips";
    std::map<std::string, std::u16string> texts;
    std::vector<std::pair<std::u16string, std::u16string>> boxes;
    std::vector<std::string> languages;
    std::vector<int32_t> saveFailures;
};

// The base store: legacy layout, no compression.
class LegacyStore : public save::GameRMS {
public:
    using save::GameRMS::GameRMS;
    void SetError(int32_t code) override {
        errors.push_back(code);
        save::GameRMS::SetError(code);
    }
    bool HasError(int32_t code) const {
        for (int32_t e : errors)
            if (e == code) return true;
        return false;
    }
    std::vector<int32_t> errors;
};

// The layout the game writes: chunked and compressed.
class ChunkedStore : public LegacyStore {
public:
    using LegacyStore::LegacyStore;
    bool UsesChunkedLayout() const override { return true; }
    bool UsesCompression() const override { return true; }
};

// ---- Image builders ------------------------------------------------------------------

inline void AppendU32(std::string& out, uint32_t value) { out.append(reinterpret_cast<const char*>(&value), 4); }

template <typename T>
void AppendRaw(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

inline uint32_t ReadU32(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

inline void WriteU32(std::string& bytes, size_t offset, uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

// A header as a fresh store of that layout holds it.
inline save::GameRMSHeader ResetHeader(bool chunked, int32_t count = 0, int32_t current = 0) {
    save::GameRMSHeader header{};
    header.magic = chunked ? savefmt::kMagicChunked : savefmt::kMagicLegacy;
    header.version = chunked ? savefmt::kVersionChunked : savefmt::kVersionLegacy;
    header.flags = 0xA;
    header.soundVolume = header.musicVolume = header.voiceVolume = 100.0f;
    header.profileCount = count;
    header.currentProfile = current;
    return header;
}

// A record as Reset leaves it (entries 0, 0, 10000), or zeroed as AddProfile clears it.
inline save::GameRMSProfile MakeRecord(const std::string& name, bool cleared = false) {
    save::GameRMSProfile record{};
    if (!cleared)
        for (auto& entry : record.entries) entry[2] = 10000;
    std::memcpy(record.name, name.data(), name.size());
    return record;
}

inline std::string Chunk(const std::string& payload) {
    std::string out;
    AppendU32(out, FourCC("CHNK"));
    AppendU32(out, uint32_t(payload.size() + 8));
    return out + payload;
}

inline std::string TypedChunk(uint32_t id, uint32_t version, const std::string& payload = "") {
    std::string typed;
    AppendU32(typed, id);
    AppendU32(typed, version);
    return Chunk(typed + payload);
}

inline std::string Block(const std::string& inner = "", uint32_t version = 0) {
    return TypedChunk(FourCC("VLSC"), version, inner);
}

inline std::string ProfileChunk(const save::GameRMSProfile& record, const std::string& block = Block()) {
    std::string payload;
    AppendRaw(payload, record);
    return Chunk(payload + block);
}

inline void SetChecksum(std::string& image, size_t offset) {
    WriteU32(image, offset, 0);
    uint32_t h = 17;
    for (unsigned char b : image) h = h * 65599u ^ b;
    WriteU32(image, offset, h);
}

// Two size words, the header, the profile chunks, the global block; checksum set.
inline std::string ChunkedImage(const save::GameRMSHeader& header, const std::vector<std::string>& profileChunks,
                                const std::string& globalBlock = Block()) {
    std::string image;
    AppendU32(image, sizeof(save::GameRMSHeader));
    AppendU32(image, sizeof(save::GameRMSProfile));
    AppendRaw(image, header);
    for (const std::string& chunk : profileChunks) image += chunk;
    image += globalBlock;
    SetChecksum(image, 20);
    return image;
}

// The header, seven records, the global block; checksum set.
inline std::string LegacyImage(const save::GameRMSHeader& header, const std::vector<save::GameRMSProfile>& records) {
    std::string image;
    AppendRaw(image, header);
    for (int i = 0; i < 7; ++i) {
        save::GameRMSProfile record = i < int(records.size()) ? records[i] : MakeRecord("");
        AppendRaw(image, record);
    }
    image += Block();
    SetChecksum(image, 12);
    return image;
}

inline void Adopt(vfs::VFSFile& file, const std::string& bytes) {
    std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size() + 1]());
    std::memcpy(data.get(), bytes.data(), bytes.size());
    file.Adopt(std::move(data), uint32_t(bytes.size()), "image");
}

inline std::string Bytes(const vfs::VFSFile& file) {
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

inline std::string Bytes(util::MemoryFile& file) {
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

// A container around an image as the store writes it, but quicker to make (zlib level 1:
// readers do not care).
std::string Container(const std::string& image);

// A fresh folder in shared memory where there is one, else in the temporary folder; gone
// with the object. A killed process loses nothing the kernel already has, so memory-backed
// files show the same outcomes of a crash as a disk, without waiting for it to sync.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // Empty when no folder could be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace savetest
