// The store's memory to and from an uncompressed image: the chunked layout (two size
// words, the header, one chunk per profile holding its record, chunk block and custom
// bytes, then the global block and the custom bytes) and the legacy layout (the header,
// all seven records, the global block, the custom bytes).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/log/logger.h"
#include "engine/core/math/byte_hash.h"
#include "engine/core/save/chunk_reader.h"
#include "engine/core/save/chunk_writer.h"
#include "engine/core/save/game_rms.h"

namespace save {

namespace {

constexpr uint32_t kImageHeaderSize = sizeof(GameRMSHeader);
constexpr uint32_t kRecordSize = sizeof(GameRMSProfile);

uint32_t ChecksumOffset(bool chunked) {
    return chunked ? savefmt::kChecksumOffsetChunked : savefmt::kChecksumOffsetLegacy;
}

// Moves past `count` bytes; false when they are not all there.
bool SkipBytes(vfs::VFSFile& image, uint32_t count) {
    uint64_t target = uint64_t(image.GetPosition()) + count;
    if (target > image.GetSize()) return false;
    image.SetPosition(uint32_t(target));
    return true;
}

// A damaged file may claim any count: keep 0 to 7 profiles and a current index of -1 up
// to one past the last.
void ClampLegacyCounts(GameRMSHeader& header) {
    header.profileCount = std::clamp(header.profileCount, 0, savefmt::kMaxProfiles);
    if (header.currentProfile > 0 && header.currentProfile >= header.profileCount)
        header.currentProfile = header.profileCount - 1;
    header.currentProfile = std::max(header.currentProfile, -1);
}

// A volume from the file: NaN takes the default, the rest is held to 0..100.
float LoadedVolume(float stored, float fallback) {
    if (std::isnan(stored)) return fallback;
    return std::clamp(stored, 0.0f, savefmt::kMaxVolume);
}

// Every profile needs at least its chunk's tag and size word after the header.
bool CanHoldProfiles(const vfs::VFSFile& image, int32_t count) {
    return count >= 0 && uint64_t(count) * 8 <= image.GetSize() - image.GetPosition();
}

uint32_t PayloadWord(const vfs::VFSFile& image, const ChunkReader& chunk) {
    uint32_t word = 0;
    if (uint64_t(chunk.GetStart()) + 12 <= image.GetSize())
        std::memcpy(&word, image.GetData() + chunk.GetStart() + 8, 4);
    return word;
}

// The global block stands where the profile chunks end.
bool IsBlockChunk(const vfs::VFSFile& image, const ChunkReader& chunk) {
    return PayloadWord(image, chunk) == savefmt::kBlockId;
}

constexpr uint32_t kNameSize = sizeof(GameRMSProfile::name);

// The name field at those bytes where it passes the name rules; else empty.
std::string ValidName(const uint8_t* field) {
    char name[kNameSize];
    std::memcpy(name, field, kNameSize);
    std::string text = savefmt::FieldText(name);
    return GameRMS::CheckProfileName(text) == 0 ? text : std::string();
}

// The name in the record at the start of a chunk's payload, for telling the player which
// profile it was: only where the chunk holds the whole name field and is no chunk block.
std::string NameInChunk(const vfs::VFSFile& image, const ChunkReader& chunk) {
    const uint64_t payload = uint64_t(chunk.GetStart()) + 8;
    const uint64_t end = std::min<uint64_t>(chunk.GetEnd(), image.GetSize());
    if (payload + kNameSize > end || IsBlockChunk(image, chunk)) return std::string();
    return ValidName(image.GetData() + payload);
}

}  // namespace

bool GameRMS::Fail(int32_t code) {
    SetError(code);
    return false;
}

// ---- Writing ---------------------------------------------------------------------------

bool GameRMS::SaveData(util::MemoryFile& image) {
    bool ok = true;
    if (UsesChunkedLayout()) {
        const uint32_t sizes[2] = {kImageHeaderSize, kRecordSize};
        m_header.magic = savefmt::kMagicChunked;
        m_header.version = savefmt::kVersionChunked;
        m_header.profileCount = std::clamp(m_header.profileCount, 0, savefmt::kMaxProfiles);
        ok = image.Write(sizes, sizeof(sizes)) && image.Write(&m_header, kImageHeaderSize);
        for (int32_t i = 0; ok && i < m_header.profileCount; ++i) {
            ChunkWriter chunk(image);
            ok = chunk.Begin() && SaveProfile(image, i) && chunk.End();
        }
    } else {
        ClampLegacyCounts(m_header);
        ok = image.Write(&m_header, kImageHeaderSize) &&
             image.Write(m_records.get(), kRecordSize * savefmt::kMaxProfiles);
    }
    ok = ok && SaveChunks(image, -1) && SaveCustom(image);
    return ok || Fail(kErrorCannotWrite);
}

bool GameRMS::SaveProfile(util::MemoryFile& image, int32_t index) {
    bool ok = image.Write(&m_records[index], kRecordSize) && SaveChunks(image, index) &&
              SaveProfileCustom(image, index);
    return ok || Fail(kErrorCannotWrite);
}

bool GameRMS::SaveChunks(util::MemoryFile& image, int32_t profile) {
    ChunkWriter block(image);
    if (!block.BeginChunk(savefmt::kBlockId, savefmt::kBlockVersion)) return false;
    for (auto& chunk : m_chunks) {
        bool global = profile < 0;
        if (!(global ? chunk->HasGlobalData() : chunk->HasProfileData())) continue;
        ChunkWriter writer(image);
        bool ok = writer.BeginChunk(chunk->GetID(), chunk->GetVersion()) &&
                  (global ? chunk->SaveGlobal(image) : chunk->SaveProfile(image, profile)) &&
                  writer.End();
        if (!ok) return false;
    }
    return block.End();
}

bool GameRMS::UpdateChecksum(util::MemoryFile& image) {
    uint32_t offset = ChecksumOffset(UsesChunkedLayout());
    if (image.GetSize() < offset + 4) return false;
    uint8_t* word = image.GetData() + offset;
    std::memset(word, 0, 4);
    uint32_t checksum = ByteHash(image.GetData(), image.GetSize());
    std::memcpy(word, &checksum, 4);
    return true;
}

// ---- Validating ------------------------------------------------------------------------

bool GameRMS::IsImageValid(const vfs::VFSFile& image) const {
    const uint8_t* data = image.GetData();
    uint32_t size = image.GetSize();
    if (!data || size < 12) return false;
    uint32_t first = 0, third = 0;
    std::memcpy(&first, data, 4);
    std::memcpy(&third, data + 8, 4);
    uint32_t offset;
    if (third == savefmt::kMagicChunked)
        offset = savefmt::kChecksumOffsetChunked;
    else if (first == GetLegacyMagic())
        offset = savefmt::kChecksumOffsetLegacy;
    else
        return false;
    if (size < offset + 4) return false;
    uint32_t stored = 0;
    std::memcpy(&stored, data + offset, 4);
    // The checksum is taken with its own word set to zero.
    const uint8_t zero[4] = {};
    uint32_t checksum = ByteHash(data, offset);
    checksum = ByteHash(zero, 4, checksum);
    checksum = ByteHash(data + offset + 4, size - offset - 4, checksum);
    return checksum == stored;
}

// ---- Reading ---------------------------------------------------------------------------

bool GameRMS::LoadData(vfs::VFSFile& image) {
    m_damaged.clear();
    image.SetPosition(0);
    if (image.GetSize() < 12) return Fail(kErrorImageTooShort);
    uint32_t words[3] = {};
    if (!image.Read(words, sizeof(words))) return Fail(kErrorShortRead);
    if (words[0] == GetLegacyMagic()) {
        image.SetPosition(0);
        m_convert = true;
        return LoadLegacy(image);
    }
    if (words[2] == savefmt::kMagicChunked && UsesChunkedLayout()) {
        m_convert = false;
        image.SetPosition(8);
        return LoadChunked(image, words[0], words[1]);
    }
    return Fail(kErrorBadData);
}

// The settings are outside input too: the audio and window code take them as they are.
void GameRMS::SanitiseHeader() {
    m_header.soundVolume = LoadedVolume(m_header.soundVolume, GetDefaultSoundVolume());
    m_header.musicVolume = LoadedVolume(m_header.musicVolume, GetDefaultMusicVolume());
    m_header.voiceVolume = LoadedVolume(m_header.voiceVolume, GetDefaultVoiceVolume());
    m_header.flags &= savefmt::kKnownFlags;
}

bool GameRMS::LoadLegacy(vfs::VFSFile& image) {
    if (!image.Read(&m_header, kImageHeaderSize)) return Fail(kErrorShortRead);
    if (m_header.version != GetLegacyVersion() || m_header.magic != GetLegacyMagic())
        return Fail(kErrorBadData);
    SanitiseHeader();
    if (!image.Read(m_records.get(), kRecordSize * savefmt::kMaxProfiles)) return Fail(kErrorBadData);
    ClampLegacyCounts(m_header);
    if (!LoadChunk(image, -1) || !LoadCustom(image)) return Fail(kErrorBadData);
    return true;
}

bool GameRMS::LoadChunked(vfs::VFSFile& image, uint32_t storedHeaderSize, uint32_t storedRecordSize) {
    // A longer header of a later layout is read as far as this one knows it; a shorter
    // one leaves the rest at its reset values.
    uint32_t known = std::min(storedHeaderSize, kImageHeaderSize);
    if (!image.Read(&m_header, known) || !SkipBytes(image, storedHeaderSize - known))
        return Fail(kErrorShortRead);
    if (m_header.magic != savefmt::kMagicChunked || m_header.version != savefmt::kVersionChunked)
        return Fail(kErrorBadData);
    SanitiseHeader();
    if (!LoadProfiles(image, storedRecordSize)) return false;
    if (!LoadChunk(image, -1) || !LoadCustom(image)) return Fail(kErrorBadData);
    return true;
}

// A profile chunk that fails is skipped by its size and the later profiles move up one
// place; profiles beyond the seventh are dropped. Every profile is written inside its own
// chunk: where none begins, that profile and all after it are damaged and nothing more of
// the image is read; profile chunks beyond the count are damaged too. Damaged profiles are
// noted for Load, which restores or reports them; they never fail the whole file.
bool GameRMS::LoadProfiles(vfs::VFSFile& image, uint32_t storedRecordSize) {
    const int32_t stored = m_header.profileCount;
    const int32_t storedCurrent = m_header.currentProfile;
    int32_t current = -1;
    int32_t loaded = 0;
    // Below zero, or beyond what a store keeps and more than the file can hold, is no count.
    const bool counted = stored >= 0 && (stored <= savefmt::kMaxProfiles || CanHoldProfiles(image, stored));
    if (!counted) LOG_ERROR << "The save file cannot hold the " << stored << " profiles its header counts";
    bool whole = true;
    for (int32_t i = 0; counted && i < stored; ++i) {
        ChunkReader chunk(image);
        if (chunk.Next() != 1) {
            whole = false;
            LOG_ERROR << "Profile " << i << " is not inside a chunk; the rest of the save file is not read";
            for (int32_t rest = i; rest < std::min(stored, savefmt::kMaxProfiles); ++rest)
                m_damaged.push_back({rest, ""});
            image.SetPosition(image.GetSize());
            break;
        }
        if (loaded == savefmt::kMaxProfiles) {
            chunk.Skip();
            LOG_ERROR << "Too many profiles to load (" << i << " vs " << savefmt::kMaxProfiles
                      << "); discarding extra profile!!";
            continue;
        }
        ResetRecord(m_records[loaded]);
        if (LoadProfileInChunk(image, chunk, loaded, storedRecordSize)) {
            if (i == storedCurrent) current = loaded;
            ++loaded;
            continue;
        }
        m_damaged.push_back({i, NameInChunk(image, chunk)});
        chunk.Skip();
        ResetRecord(m_records[loaded]);
        LOG_WARNING << "Skipping profile " << i << " because it failed to load!!";
    }
    if (whole) NoteUncountedProfiles(image, counted ? stored : 0);
    if (!m_damaged.empty()) SetError(kErrorBadData);
    m_header.profileCount = loaded;
    // The current index follows its profile; one that did not load selects none (an index
    // past the last, as for an index past the stored count).
    if (current >= 0)
        m_header.currentProfile = current;
    else if (storedCurrent >= 0)
        m_header.currentProfile = loaded;
    else
        m_header.currentProfile = -1;
    return true;
}

// Only the global block follows the profiles: other chunks up to it are profiles the
// count left out. They are noted, not loaded; what follows them is read as the global block.
void GameRMS::NoteUncountedProfiles(vfs::VFSFile& image, int32_t first) {
    for (int32_t i = first; i < savefmt::kMaxProfiles; ++i) {
        const uint32_t here = image.GetPosition();
        ChunkReader chunk(image);
        if (chunk.Next() != 1 || IsBlockChunk(image, chunk)) {
            image.SetPosition(here);
            return;
        }
        LOG_ERROR << "Profile chunk " << i << " beyond the profiles the header counts";
        m_damaged.push_back({i, NameInChunk(image, chunk)});
        chunk.Skip();
    }
}

// The profile's reads see only the bytes of its chunk, and the next profile starts where
// the chunk's size says: a damaged record, block or custom data cannot move the reader
// into the next profile, and bytes a profile leaves unread are passed over.
bool GameRMS::LoadProfileInChunk(vfs::VFSFile& image, const ChunkReader& chunk, int32_t slot, uint32_t storedSize) {
    // Refused before anything is read: a derived store's hooks keep what they read.
    if (chunk.GetEnd() > image.GetSize()) {
        LOG_WARNING << "Profile chunk runs past the end of the save file";
        return false;
    }
    const uint64_t end = chunk.GetEnd();
    const uint32_t start = image.GetPosition();
    const uint32_t size = end > start ? uint32_t(end - start) : 0;
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size + 1]());
    if (size > 0) std::memcpy(bytes.get(), image.GetData() + start, size);
    vfs::VFSFile payload;
    payload.Adopt(std::move(bytes), size, image.GetName());
    payload.SetTrusted(image.IsTrusted());
    if (!LoadProfile(payload, slot, storedSize)) return false;
    image.SetPosition(uint32_t(chunk.GetEnd()));
    return true;
}

// The record, its block and its custom bytes, from the profile's own bytes. The name is
// held to the rules of entry before the hooks read anything for the slot.
bool GameRMS::LoadProfile(vfs::VFSFile& image, int32_t slot, uint32_t storedSize) {
    uint32_t known = std::min(storedSize, kRecordSize);
    if (!image.Read(&m_records[slot], known) || !SkipBytes(image, storedSize - known))
        return Fail(kErrorShortRead);
    if (CheckProfileName(savefmt::FieldText(m_records[slot].name)) != 0) {
        LOG_WARNING << "Profile record without a valid name";
        return Fail(kErrorBadData);
    }
    if (!LoadChunk(image, slot) || !LoadProfileCustom(image, slot)) return Fail(kErrorBadData);
    return true;
}

// A missing block, a chunk of another id or a block of a newer version is left unread;
// unknown and repeated chunk kinds inside the block are skipped by their size.
bool GameRMS::LoadChunk(vfs::VFSFile& image, int32_t profile) {
    ChunkReader block(image);
    uint32_t version = savefmt::kBlockVersion;
    int opened = block.Open(savefmt::kBlockId, version);
    if (opened < 0) return false;
    if (opened == 0) return true;
    if (opened == 2) {
        image.SetPosition(block.GetStart());
        return true;
    }
    std::vector<uint32_t> seen;
    while (image.GetPosition() < block.GetEnd()) {
        ChunkReader inner(image);
        if (inner.Next() != 1) return false;
        if (image.GetSize() - image.GetPosition() < 9) {
            inner.Skip();
            continue;
        }
        uint32_t id = 0, storedVersion = 0;
        if (!image.Read(&id, 4) || !image.Read(&storedVersion, 4)) return false;
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
            LOG_ERROR << "Duplicate chunk data found, ID: " << id;
            inner.Skip();
            continue;
        }
        seen.push_back(id);
        GameRMSChunk* chunk = FindChunk(id);
        if (!chunk) {
            inner.Skip();
            continue;
        }
        // The object reads what it understands; the walk goes on from where it stopped.
        if (profile < 0)
            chunk->LoadGlobal(image, storedVersion);
        else
            chunk->LoadProfile(image, profile, storedVersion);
    }
    return true;
}

// ---- Profile names without loading -------------------------------------------------------

bool GameRMS::ReadProfileNames(vfs::VFSFile& image, std::vector<std::string>& names) {
    names.clear();
    if (image.GetSize() < 12) return false;
    uint32_t words[3] = {};
    std::memcpy(words, image.GetData(), sizeof(words));
    GameRMSHeader header{};
    if (words[0] == GetLegacyMagic()) {
        if (image.GetSize() < kImageHeaderSize) return false;
        std::memcpy(&header, image.GetData(), kImageHeaderSize);
        ClampLegacyCounts(header);
        for (int32_t i = 0; i < header.profileCount; ++i) {
            const uint64_t at = kImageHeaderSize + uint64_t(i) * kRecordSize;
            names.push_back(at + kNameSize <= image.GetSize() ? ValidName(image.GetData() + at) : std::string());
        }
        return true;
    }
    if (words[2] != savefmt::kMagicChunked || !UsesChunkedLayout()) return false;
    const uint32_t known = std::min(words[0], kImageHeaderSize);
    if (uint64_t(8) + words[0] > image.GetSize()) return false;
    std::memcpy(&header, image.GetData() + 8, known);
    image.SetPosition(8 + words[0]);
    const int32_t count = CanHoldProfiles(image, header.profileCount) ? header.profileCount : 0;
    for (int32_t i = 0; i < std::min(count, savefmt::kMaxProfiles); ++i) {
        ChunkReader chunk(image);
        if (chunk.Next() != 1) break;
        names.push_back(NameInChunk(image, chunk));
        chunk.Skip();
    }
    return true;
}

}  // namespace save
