// The saved download state: its bytes, a round trip through a memory stream, the statuses
// as they come back, blocks that are not ours or run past the stream, and hostile text that
// must neither run code nor hang nor name files outside the download folder.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/files/memory_file.h"
#include "engine/web/download/download_state_block.h"
#include "tests/engine/web/download/download_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using downloadtest::DownloadTest;
using web::DownloadStateBlock;

// The header is 13 bytes: one newline, then the three values with their lowest byte first whatever
// the host's byte order. Version 1 becomes 01 00 00 00.
std::string Header(uint32_t tag, uint32_t version, uint32_t length) {
    std::string bytes(1, '\n');
    for (uint32_t value : {tag, version, length})
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
}

// The length field is taken from the text itself, so it agrees with what follows. Cases that need
// a wrong tag, version or length call Header directly.
std::string Block(const std::string& text) {
    return Header(DownloadStateBlock::kTag, DownloadStateBlock::kVersion, static_cast<uint32_t>(text.size())) + text;
}

// Takes the whole buffer regardless of the stream's position. The explicit size keeps zero bytes,
// which the header contains, from ending the string early.
std::string Bytes(util::MemoryFile& file) {
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

// Writing moves the position to the end, so it is set back to 0; otherwise a load would begin
// behind the bytes just written.
void Fill(util::MemoryFile& file, const std::string& bytes) {
    file.Open();
    file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    file.SetPos(0);
}

class DownloadStateBlocks : public DownloadTest {
protected:
    // Loads from a fresh stream holding bytes, read from its start.
    bool Load(const std::string& bytes) {
        // The stream is replaced on each call, but the manager is not: records from an earlier
        // load stay unless the test clears them.
        m_stream = std::make_unique<util::MemoryFile>();
        Fill(*m_stream, bytes);
        return m_manager->LoadCustom(*m_stream);
    }
    // Kept after Load returns so that a test can check how far the stream was read.
    std::unique_ptr<util::MemoryFile> m_stream;
};

TEST_F(DownloadStateBlocks, AnEmptyManagerSavesTheHeaderAndThreeLines) {
    util::MemoryFile out;
    out.Open();
    ASSERT_TRUE(m_manager->SaveCustom(out));
    // The text is 15 + 2 + 2 = 19 bytes, so the length field is the byte 19 and three zeros.
    const std::string text = "DownloadData =\n{\n}\n";
    // The version needs its explicit count of 4, since a plain literal would stop at its first
    // zero byte.
    const std::string expected = std::string("\n") + "nwod" + std::string("\x01\x00\x00\x00", 4) +
                                 std::string(1, static_cast<char>(text.size())) + std::string(3, '\0') + text;
    EXPECT_EQ(Bytes(out), expected);
}

TEST_F(DownloadStateBlocks, RecordsComeBackWithTheirFieldsAndPlainPaths) {
    StartProven("pack.arc", "p");
    m_manager->Deliver("pack.arc", "p");
    web::DownloadData* done = m_manager->FindEntry("pack.arc");
    done->FileTime = 1700000000;
    done->ExtractOnRestart = false;
    // The address holds quotes and a backslash. Quotes are saved escaped and come back as they
    // were; the backslash is saved as a forward slash, so this address returns changed in that one
    // character.
    web::DownloadRequest running = downloadtest::Request("https://example.test/q?a=\"1\"\\b", "clip.dat");
    m_manager->StartDownload(running);
    m_manager->Deliver("clip.dat.crc", downloadtest::CheckText("c"));
    // 0.25 is exact in binary and in six decimals, so the restored progress can be compared for
    // strict equality below.
    m_manager->Progress("clip.dat", 0.25f);
    // With this file already in place, the update check sends the download to upd.dat.new. The
    // restored record must drop that suffix and its update flag, and point at upd.dat again.
    downloadtest::WriteBytes(InFolder("upd.dat"), "old");
    web::DownloadRequest update = downloadtest::Request("https://example.test/upd.dat", "upd.dat", std::string(64, 'a'));
    update.CheckUpdates = true;
    update.IsHidden = true;
    m_manager->StartDownload(update);
    ASSERT_EQ(m_manager->FindEntry("upd.dat")->Path, InFolder("upd.dat.new"));

    util::MemoryFile out;
    out.Open();
    ASSERT_TRUE(m_manager->SaveCustom(out));
    const std::string saved = Bytes(out);
    EXPECT_NE(saved.find("URL = \"https://example.test/q?a=\\\"1\\\"/b\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("Progress = 0.250000,"), std::string::npos);

    downloadtest::TestDownloads restored(Folder(), m_list);
    out.SetPos(0);
    ASSERT_TRUE(restored.LoadCustom(out));
    // The load must stop exactly at the end of the block it read.
    EXPECT_EQ(out.Tell(), out.GetSize());
    ASSERT_EQ(restored.GetDownloads().size(), m_manager->GetDownloads().size());
    struct Case {
        const char* name;
        int32_t status;
    };
    // A running transfer comes back waiting to be retried.
    for (const Case& c : {Case{"pack.arc", web::kDownloadDone}, Case{"pack.arc.crc", web::kDownloadDone},
                          Case{"clip.dat", web::kDownloadRetry}, Case{"upd.dat", web::kDownloadRetry}}) {
        SCOPED_TRACE(c.name);
        const web::DownloadData* record = restored.FindEntry(c.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Status, c.status);
        EXPECT_EQ(record->Path, InFolder(c.name));
        EXPECT_EQ(record->TmpPath, InFolder(c.name) + ".tmp");
        EXPECT_FALSE(record->IsUpdate);
        const web::DownloadData* original = m_manager->FindEntry(c.name);
        EXPECT_EQ(record->Progress, original->Progress);
        EXPECT_EQ(record->IsHidden, original->IsHidden);
        EXPECT_EQ(record->FileTime, original->FileTime);
        EXPECT_EQ(record->Sha256, original->Sha256);
    }
    EXPECT_EQ(restored.FindEntry("clip.dat")->URL, "https://example.test/q?a=\"1\"/b");
}

TEST_F(DownloadStateBlocks, StatusNamesAreReadWithoutCase) {
    struct Case {
        const char* text;
        int32_t status;
    };
    // "downloading" comes back as retry, since no transfer survives a load, and a name that is not
    // known, such as "finished", falls back to wait.
    const Case cases[] = {{"DONE", web::kDownloadDone},       {"downloading", web::kDownloadRetry},
                          {"Error", web::kDownloadError},     {"deleted", web::kDownloadDeleted},
                          {"finished", web::kDownloadWait}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(Load(Block(std::string("DownloadData = { { URL = \"u\", Filename = \"s.dat\", Status = \"") +
                               c.text + "\" } }")));
        EXPECT_EQ(m_manager->GetStatus("s.dat"), c.status);
        // All cases reuse s.dat, so the record is dropped before the next load.
        m_manager->Clear();
    }
}

TEST_F(DownloadStateBlocks, ControlCharactersSurviveTheRoundTripAsEscapes) {
    // The literal is split after \x01 because the c of "c.dat" is a hex digit and would otherwise
    // be taken into the escape.
    web::DownloadRequest request =
        downloadtest::Request(std::string("https://example.test/a\nb\x01") + "c.dat", "c.dat", std::string(64, 'b'));
    m_manager->StartDownload(request);
    util::MemoryFile out;
    out.Open();
    ASSERT_TRUE(m_manager->SaveCustom(out));
    // The header is cut off first, as its version field contains a byte 1 of its own and would
    // defeat the search below.
    const std::string text = Bytes(out).substr(DownloadStateBlock::kHeaderSize);
    EXPECT_EQ(text.find('\x01'), std::string::npos);
    // Escapes are decimal and padded to three digits: newline is \010 and byte 1 is \001. The
    // padding keeps a digit that follows from being read as part of the escape.
    EXPECT_NE(text.find("a\\010b\\001c.dat"), std::string::npos) << text;
    downloadtest::TestDownloads restored(Folder(), m_list);
    out.SetPos(0);
    ASSERT_TRUE(restored.LoadCustom(out));
    EXPECT_EQ(restored.FindEntry("c.dat")->URL, request.URL);
}

TEST_F(DownloadStateBlocks, BlocksThatAreNotOursOrRunPastTheStreamAreNotConsumed) {
    struct Case {
        const char* label;
        std::string bytes;
        bool answer;
        uint32_t position;  // after the load
    };
    const std::string text = "DownloadData = {}";
    // A refused block leaves the position at 0. A stream too short for a header is accepted as
    // holding nothing and read to its end, here 5 bytes. The exact block is 13 + 17 = 30 bytes,
    // and the "next" behind it stays unread.
    const Case cases[] = {
        {"another tag", Header(0x65766173, 1, 0), false, 0},
        {"another version", Header(DownloadStateBlock::kTag, 2, 0), false, 0},
        {"length past the end", Header(DownloadStateBlock::kTag, 1, 1000) + text, false, 0},
        {"fewer than 13 bytes", "\nnwod", true, 5},
        {"empty stream", "", true, 0},
        {"exact", Block(text) + "next", true, static_cast<uint32_t>(Block(text).size())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Load(c.bytes), c.answer);
        EXPECT_EQ(m_stream->Tell(), c.position);
    }
}

TEST_F(DownloadStateBlocks, HostileBlocksRunNoCodeNameNoOutsideFileAndEnd) {
    // The os.execute and io.open cases would create this file if their code ran, so its absence
    // shows that they did not.
    const std::string marker = m_dir.File("executed");
    const std::string chunk = "\x1bLua\x51";
    struct Case {
        const char* label;
        std::string text;
    };
    const Case cases[] = {
        {"os.execute", "os.execute('touch " + marker + "') DownloadData = {}"},
        {"io.open", "io.open('" + marker + "', 'w') DownloadData = {}"},
        {"loadstring", "loadstring('x = 1')() DownloadData = {}"},
        {"a binary chunk", chunk + std::string(40, '\0')},
        {"an endless loop", "while true do end"},
        {"a memory bomb", "local s = 'x' while true do s = s .. s end"},
        {"traversal names", "DownloadData = { { URL = 'u', Filename = '../../evil.arc', Status = 'done' },"
                            "{ URL = 'u', Filename = '/etc/passwd' }, { URL = 'u', Filename = 'a\\\\b' } }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The answer is left unchecked on purpose: a case has to return, leave no record and
        // create no marker, whether the load reports success or not. The two endless scripts would
        // hang the test if nothing stopped them.
        Load(Block(c.text));
        EXPECT_TRUE(m_manager->GetDownloads().empty());
        EXPECT_FALSE(std::filesystem::exists(marker));
    }
    // Another global is not taken, and the reader never asks for it.
    ASSERT_TRUE(Load(Block("Other = { 1 } DownloadData = { { URL = 'u', Filename = 'ok.dat' } }")));
    // The count of 1 relies on the cases above having left the manager empty, as it is not cleared
    // in between.
    EXPECT_EQ(m_manager->GetDownloads().size(), 1u);
}

}  // namespace
