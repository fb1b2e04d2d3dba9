/*
 * Saves the manager's records as Lua text behind a 13-byte binary header, and restores them from
 * it. Write renders each record with RecordText and sends the header and text to the stream. Read
 * checks the header, runs the text under a budget and passes each table element to RestoreRecord,
 * which looks up or creates the manager's record and overwrites its fields. Once the records are
 * in place, Read lets the manager apply pending updates and extract what waited for the restart.
 */
#include "engine/web/download/download_state_block.h"

#include <cinttypes>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/files/abstract_file.h"
#include "engine/core/log/logger.h"
#include "engine/core/script/bounded_chunk.h"
#include "engine/core/script/scripthelper.h"
#include "engine/web/download/download_base.h"
#include "engine/web/download/download_names.h"

namespace web {

namespace {

// The limits of the other readers of saved text.
const script::ChunkBudget kBlockBudget{256 * 1024, 100000, 1000, "download state runs too long"};

// Makes text fit between double quotes in Lua source. A backslash becomes '/', so the only
// backslashes in the output are those of the escapes added here.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += '/';
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            // Always three digits, because Lua reads up to three after the backslash: a newline
            // followed by "5" becomes \0105, which reads back as byte 10 and then "5". With \10
            // the "5" would be taken into the number.
            std::snprintf(escaped, sizeof(escaped), "\\%03u", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

void Line(std::string& text, int depth, const std::string& body) {
    text.append(static_cast<size_t>(depth), '\t');
    text += body;
    text += '\n';
}

std::string RecordText(const DownloadData& record) {
    std::string text;
    char number[64];
    Line(text, 1, "{");
    Line(text, 2, "URL = \"" + Escape(record.URL) + "\",");
    Line(text, 2, "Filename = \"" + Escape(record.Filename) + "\",");
    std::snprintf(number, sizeof(number), "%f", static_cast<double>(record.Progress));
    Line(text, 2, std::string("Progress = ") + number + ",");
    Line(text, 2, std::string("IsHidden = ") + (record.IsHidden ? "1" : "0") + ",");
    Line(text, 2, std::string("ExtractWhenDone = ") + (record.ExtractWhenDone ? "1" : "0") + ",");
    Line(text, 2, std::string("ExtractOnRestart = ") + (record.ExtractOnRestart ? "1" : "0") + ",");
    std::snprintf(number, sizeof(number), "%" PRId64, record.FileTime);
    Line(text, 2, std::string("FileTime = ") + number + ",");
    // Saved by name, so the text does not depend on the numeric status values;
    // DownloadStatusFromName turns it back.
    Line(text, 2, std::string("Status = \"") + DownloadStatusName(record.Status) + "\",");
    if (!record.Sha256.empty()) Line(text, 2, "SHA256 = \"" + Escape(record.Sha256) + "\",");
    Line(text, 1, "},");
    return text;
}

bool IsHexDigest(const std::string& text) {
    if (text.size() != 64) return false;
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Shifts fix the byte order to little-endian whatever the host uses; U32At is the inverse.
bool WriteU32(util::AbstractFile& stream, uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return stream.Write(bytes, 4);
}

uint32_t U32At(const uint8_t* bytes) {
    // The top byte is cast first, since shifting a value of 128 or more by 24 would not fit a
    // signed int.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

bool DownloadStateBlock::Write(const DownloadBase& manager, util::AbstractFile& stream) {
    // The whole text is built before anything is written, because its length stands in front of it
    // in the header.
    std::string text = "DownloadData =\n{\n";
    for (const auto& record : manager.GetDownloads()) text += RecordText(*record);
    text += "}\n";
    const uint8_t lead = kLead;
    // The chain stops at the first failed write, so after false the stream may hold part of a
    // block.
    return stream.Write(&lead, 1) && WriteU32(stream, kTag) && WriteU32(stream, kVersion) &&
           WriteU32(stream, static_cast<uint32_t>(text.size())) &&
           stream.Write(text.data(), static_cast<uint32_t>(text.size()));
}

void DownloadStateBlock::RestoreRecord(DownloadBase& manager, const script::LuaRef& element) {
    using namespace script::ScriptHelper;
    const std::string url = GetTableString(element, "URL", "");
    const std::string fileName = GetTableString(element, "Filename", "");
    // An existing record may come back here; the fields below then replace what it held.
    DownloadData* record = manager.FindOrCreateEntry(fileName, url);
    if (!record) return;
    record->Filename = fileName;
    // Both paths are rebuilt from the manager's present folder, so a saved state does not tie
    // records to the folder of an earlier run.
    record->Path = manager.GetDownloadFolder() + fileName;
    record->TmpPath = record->Path + ".tmp";
    record->IsUpdate = false;
    const float progress = GetTableFloat(element, "Progress", 0.0f);
    // NaN and infinities become 0, the rest is clamped to 0..1: 1.7 gives 1 and -0.2 gives 0.
    record->Progress = std::isfinite(progress) ? std::fmin(std::fmax(progress, 0.0f), 1.0f) : 0.0f;
    record->IsHidden = GetTableBool(element, "IsHidden", false);
    record->ExtractWhenDone = GetTableBool(element, "ExtractWhenDone", false);
    record->ExtractOnRestart = GetTableBool(element, "ExtractOnRestart", false);
    const double fileTime = GetTableDouble(element, "FileTime", 0.0);
    // The number arrives as a double. Below 9.0e15 whole numbers are still exact and the cast to
    // int64_t is defined; anything larger, or not finite, becomes 0.
    record->FileTime = std::isfinite(fileTime) && std::fabs(fileTime) < 9.0e15 ? static_cast<int64_t>(fileTime) : 0;
    const std::string digest = GetTableString(element, "SHA256", "");
    // A digest of the wrong form is ignored, and the record keeps the one it already had.
    if (IsHexDigest(digest)) record->Sha256 = digest;
    const int32_t status = DownloadStatusFromName(GetTableString(element, "Status", ""));
    // No transfer survives a restart, so "downloading" comes back as "retry". An unknown or
    // missing status leaves the record's own.
    if (status >= 0) record->Status = status == kDownloadDownloading ? kDownloadRetry : status;
}

bool DownloadStateBlock::Read(DownloadBase& manager, util::AbstractFile& stream) {
    const uint32_t start = stream.Tell();
    const uint32_t size = stream.GetSize();
    // Guards the unsigned subtraction, which would wrap to a huge number if the position were past
    // the end.
    const uint32_t left = size > start ? size - start : 0;
    if (left >= kHeaderSize) {
        uint8_t header[kHeaderSize];
        if (!stream.Read(header, kHeaderSize)) return false;
        // The offsets skip the lead byte at 0: tag at 1, version at 5, length at 9.
        const uint32_t tag = U32At(header + 1), version = U32At(header + 5), length = U32At(header + 9);
        if (tag != kTag || version != kVersion) {
            stream.SetPos(start);
            return false;
        }
        // Compared by subtraction, which cannot wrap because left is at least 13 here; adding 13
        // to a huge length could. With 100 bytes left, a claim of 90 is refused because only 87
        // follow the header. The check also comes before the string is allocated, so the claim
        // cannot size it beyond the stream.
        if (length > left - kHeaderSize) {
            LOG_ERROR << "web::DownloadBase::LoadCustom: the download state claims " << length << " bytes, "
                      << (left - kHeaderSize) << " are left";
            stream.SetPos(start);
            return false;
        }
        std::string text(length, '\0');
        if (length > 0 && !stream.Read(text.data(), length)) return false;
        // From here on the block has been consumed: a refusal returns false with the stream
        // standing after the text, not back at start.
        if (script::ScriptHelper::IsPrecompiled(text.data(), text.size())) {
            LOG_ERROR << "web::DownloadBase::LoadCustom: precompiled chunk refused, the state is read as text only";
            return false;
        }
        const auto read = [&manager](const script::LuaRef& globals) {
            const script::LuaRef table = script::ScriptHelper::GetSubTable(globals, "DownloadData");
            const int32_t count = script::ScriptHelper::GetLength(table);
            for (int32_t i = 1; i <= count; ++i) {
                const script::LuaRef element = script::ScriptHelper::GetTableElement(table, i);
                if (element.IsTable()) RestoreRecord(manager, element);
            }
        };
        std::string error;
        if (!script::RunBoundedChunk(text, "=download state", kBlockBudget, read, error)) {
            LOG_ERROR << "web::DownloadBase::LoadCustom: unable to read the download state: " << error;
            return false;
        }
    } else {
        stream.SetPos(size);
    }
    // Reached with an empty block too, so updates and extractions do not depend on saved records;
    // every false return above skips them.
    manager.ApplyPendingUpdates();
    manager.ExtractOnRestart();
    return true;
}

}  // namespace web
