// Damaged save files on disk: every damage is caught and reported, the backup takes over,
// and nothing crashes.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/log/logger.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace savetest;
using testsupport::LogCapture;
using testsupport::TempDir;

const std::vector<std::string> kOld = {"Anna"};
const std::vector<std::string> kNew = {"Anna", "Bert"};

struct Outcome {
    std::vector<std::string> names;
    bool recreated = false;
    bool reported = false;  // an error or warning was logged
};

class SaveDamage : public ::testing::Test {
protected:
    void SetUp() override {
        Write(kOld);
        m_backup = TempDir::Read(SavePath());
        Write(kNew);
        m_save = TempDir::Read(SavePath());
        vfs::VFSFile file;
        Adopt(file, m_save);
        ChunkedStore store(m_host);
        ASSERT_TRUE(store.DecompressFile(file));
        m_image = Bytes(file);
    }

    std::string SavePath() const { return m_dir.File("mabelsthimbles.rms"); }

    void Write(const std::vector<std::string>& names) {
        ChunkedStore store(m_host);
        store.Load();
        while (store.GetProfileCount() > 0) store.DeleteProfile(0);
        for (const std::string& name : names) store.AddProfile(name, "english", "");
        ASSERT_TRUE(store.Save());
    }

    // Puts the bytes in place of the save file, with the good backup beside them.
    Outcome LoadDamaged(const std::string& bytes) {
        std::filesystem::remove(m_dir.File("mabelsthimbles.crc"));
        std::filesystem::remove(m_dir.File("mabelsthimbles.crc_"));
        m_dir.Write("mabelsthimbles.rms", bytes);
        m_dir.Write("mabelsthimbles.rms_", m_backup);
        LogCapture log;
        ChunkedStore store(m_host);
        store.Load();
        Outcome outcome;
        for (int32_t i = 0; i < store.GetProfileCount(); ++i) outcome.names.push_back(store.GetProfileName(i));
        outcome.recreated = store.WasRecreated();
        for (const auto& entry : log.Entries())
            if (entry.level <= util::MSG_WARNING) outcome.reported = true;
        return outcome;
    }

    TempDir m_dir;
    TestHost m_host{m_dir.Path()};
    std::string m_save, m_backup, m_image;
};

TEST_F(SaveDamage, EveryChangedByteOfTheFileIsCaught) {
    int restored = 0;
    for (size_t i = 0; i < m_save.size(); ++i) {
        for (unsigned char mask : {0x01, 0xFF}) {
            std::string bytes = m_save;
            bytes[i] = char(bytes[i] ^ mask);
            Outcome outcome = LoadDamaged(bytes);
            ASSERT_TRUE(outcome.reported) << "byte " << i;
            ASSERT_FALSE(outcome.recreated) << "byte " << i;
            // Only bytes that nothing reads may leave the newest profiles in place.
            ASSERT_TRUE(outcome.names == kOld || outcome.names == kNew) << "byte " << i;
            restored += outcome.names == kOld;
        }
    }
    // All but the three reserved words and the end marker, which the payload's hash and the
    // image's checksum make unnecessary to read (their damage is logged as a warning).
    EXPECT_EQ(restored, int(m_save.size()) * 2 - 2 * 16);
}

TEST_F(SaveDamage, TruncatedFilesAreCaught) {
    for (size_t length : {size_t(0), size_t(1), size_t(4), size_t(5), size_t(31), size_t(32), size_t(36),
                          m_save.size() / 2, m_save.size() - 4, m_save.size() - 1}) {
        Outcome outcome = LoadDamaged(m_save.substr(0, length));
        EXPECT_TRUE(outcome.reported) << length;
        EXPECT_EQ(outcome.names, kOld) << length;
    }
}

TEST_F(SaveDamage, ChangedImageBytesInsideAGoodContainerAreCaught) {
    std::vector<size_t> positions;
    for (size_t i = 0; i < 32; ++i) positions.push_back(i);  // sizes, magic, version, checksum
    for (size_t i = 32; i < 400; i += 11) positions.push_back(i);  // header, first chunk
    for (size_t i = 400; i < m_image.size(); i += 1009) positions.push_back(i);
    positions.push_back(m_image.size() - 1);
    for (size_t i : positions) {
        std::string image = m_image;
        image[i] = char(image[i] ^ 0x10);
        Outcome outcome = LoadDamaged(Container(image));
        ASSERT_TRUE(outcome.reported) << "byte " << i;
        ASSERT_EQ(outcome.names, kOld) << "byte " << i;
    }
}

// Values no writer produces, in an image whose checksum matches (a program fault, not
// disk damage): a file that cannot be parsed is kept aside and the backup restored, and a
// profile whose block is out of bounds is dropped while the others load.
TEST_F(SaveDamage, ImpossibleValuesWithAMatchingChecksumAreReported) {
    const size_t firstChunk = 8 + 308;
    const size_t firstBlock = firstChunk + 8 + sizeof(save::GameRMSProfile);
    const std::vector<std::string> restored = kOld, dropped = {"Bert"};
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        const std::vector<std::string>& names;
    } cases[] = {
        {"header size", 0, 0xFFFFFFFF, restored},
        {"record size", 4, 0xFFFFFFFF, restored},
        {"header magic", 8, FourCC("VLSX"), restored},
        {"layout version", 12, 0xFFFFFFFF, restored},
        {"profile count", 8 + 300, 0x7FFFFFFF, restored},
        {"profile chunk size", firstChunk + 4, 3, restored},
        {"block size", firstBlock + 4, 0xFFFFFFF0, dropped},
    };
    for (const Case& c : cases) {
        std::string image = m_image;
        WriteU32(image, c.offset, c.value);
        SetChecksum(image, 20);
        Outcome outcome = LoadDamaged(Container(image));
        EXPECT_TRUE(outcome.reported) << c.what;
        EXPECT_EQ(outcome.names, c.names) << c.what;
        EXPECT_FALSE(outcome.recreated) << c.what;
        if (&c.names == &restored) {
            EXPECT_EQ(TempDir::Read(m_dir.File("mabelsthimbles.crc")), Container(image)) << c.what;
        }
    }
}

}  // namespace
