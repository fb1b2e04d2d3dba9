// Save points: the one operation the running game writes its store with, the change made in
// steps that is written once, and the failed write that the store reports to its host.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/save/save_point.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace savetest;
using testsupport::LogCapture;
using testsupport::TempDir;

class SavePoints : public ::testing::Test {
protected:
    std::string SavePath() const { return m_dir.File("mabelsthimbles.rms"); }
    // What a fresh store reads from the folder: the first profile's name.
    std::string SavedFirstName() {
        ChunkedStore store(m_host);
        store.Load();
        return store.GetProfileName(0);
    }

    TempDir m_dir;
    TestHost m_host{m_dir.Path()};
};

TEST_F(SavePoints, EachPointWritesTheWholeStoreAndLogsItsName) {
    const struct {
        save::SavePoint point;
        const char* logged;
    } cases[] = {
        {save::SavePoint::kMainMenu, "Progress saved (main menu)"},
        {save::SavePoint::kDayResult, "Progress saved (day result)"},
        {save::SavePoint::kPurchase, "Progress saved (purchase)"},
        {save::SavePoint::kSettings, "Progress saved (settings)"},
        {save::SavePoint::kPlayers, "Progress saved (players)"},
    };
    ChunkedStore store(m_host);
    store.Load();
    ASSERT_TRUE(store.AddProfile("Anna", "english", ""));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        const std::string name = std::string("Player ") + save::GetSavePointName(c.point);
        store.DeleteProfile(0);
        ASSERT_TRUE(store.AddProfile(name, "english", ""));
        LogCapture log;
        EXPECT_TRUE(save::SaveProgress(&store, c.point));
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        EXPECT_EQ(SavedFirstName(), name);
    }
    EXPECT_TRUE(m_host.saveFailures.empty());
}

TEST_F(SavePoints, NothingIsWrittenWithoutALoadedStoreOrASaveFolder) {
    EXPECT_FALSE(save::SaveProgress(nullptr, save::SavePoint::kDayResult));
    ChunkedStore unloaded(m_host);
    EXPECT_FALSE(save::SaveProgress(&unloaded, save::SavePoint::kDayResult));
    EXPECT_FALSE(std::filesystem::exists(SavePath()));

    // A host without a folder: the player was told at the start, nothing is written (not
    // into the working folder either) and no failure is reported a second time.
    TestHost noFolder(m_dir.Path());
    noFolder.folder.clear();
    ChunkedStore store(noFolder);
    store.Load();
    ASSERT_TRUE(store.AddProfile("Anna", "english", ""));
    LogCapture log;
    EXPECT_FALSE(save::SaveProgress(&store, save::SavePoint::kDayResult));
    EXPECT_TRUE(log.Contains("Progress not saved (day result): there is no save folder")) << log.Text();
    EXPECT_TRUE(noFolder.saveFailures.empty());
    EXPECT_FALSE(std::filesystem::exists(noFolder.fileName));
}

// A temporary path that cannot be opened (a folder stands there) and one whose writes fail
// (/dev/full): each failed save is reported to the host once, the previous save stays on
// disk, and the store keeps the progress, which the next save writes.
TEST_F(SavePoints, AFailedWriteIsReportedToTheHostOnceAndKeepsThePreviousSave) {
    const struct {
        const char* name;
        int32_t code;
    } cases[] = {{"folder", save::GameRMS::kErrorCannotOpen}, {"full device", save::GameRMS::kErrorCannotWrite}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_dir.File("mabelsthimbles.tmp"));
        m_host.saveFailures.clear();
        ChunkedStore store(m_host);
        store.Load();
        while (store.GetProfileCount() > 0) store.DeleteProfile(0);
        ASSERT_TRUE(store.AddProfile("Anna", "english", ""));
        ASSERT_TRUE(save::SaveProgress(&store, save::SavePoint::kPlayers));
        const std::string saved = TempDir::Read(SavePath());

        if (c.code == save::GameRMS::kErrorCannotOpen)
            std::filesystem::create_directory(m_dir.File("mabelsthimbles.tmp"));
        else
            std::filesystem::create_symlink("/dev/full", m_dir.File("mabelsthimbles.tmp"));
        store.DeleteProfile(0);
        ASSERT_TRUE(store.AddProfile("Bert", "english", ""));
        LogCapture log;
        EXPECT_FALSE(save::SaveProgress(&store, save::SavePoint::kDayResult));
        EXPECT_TRUE(log.Contains("Progress not saved (day result)")) << log.Text();
        EXPECT_EQ(m_host.saveFailures, std::vector<int32_t>{c.code});
        EXPECT_EQ(TempDir::Read(SavePath()), saved);
        EXPECT_EQ(store.GetProfileName(0), "Bert");

        std::filesystem::remove_all(m_dir.File("mabelsthimbles.tmp"));
        EXPECT_TRUE(save::SaveProgress(&store, save::SavePoint::kDayResult));
        EXPECT_EQ(SavedFirstName(), "Bert");
        EXPECT_EQ(m_host.saveFailures.size(), 1u);
    }
}

TEST_F(SavePoints, AChangeMadeInStepsIsWrittenOnceWhenItEnds) {
    ChunkedStore store(m_host);
    store.Load();
    save::PendingSave volume(save::SavePoint::kSettings);
    LogCapture log;
    EXPECT_FALSE(volume.Settle(&store));  // nothing changed yet
    for (float percent : {10.0f, 20.0f, 30.0f}) {
        store.GetHeader().musicVolume = percent;
        volume.Mark();
    }
    EXPECT_TRUE(volume.IsPending());
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_TRUE(volume.Settle(&store));
    EXPECT_FALSE(volume.IsPending());
    EXPECT_FALSE(volume.Settle(&store));
    EXPECT_EQ(log.Count("Progress saved (settings)"), 1);

    ChunkedStore reread(m_host);
    reread.Load();
    EXPECT_FLOAT_EQ(reread.GetHeader().musicVolume, 30.0f);
}

}  // namespace
