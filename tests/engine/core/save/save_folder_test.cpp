// The per-user save folder and the default host.
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/core/save/save_folder.h"
#include "engine/core/save/save_host.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::LogCapture;
using testsupport::ScopedEnv;
using testsupport::TempDir;

// Points XDG_DATA_HOME and HOME into a temporary folder, asks for a save folder and compares the
// returned path, the permission bits on disk and the log. The default host tests work through the
// same environment, so what the host returns follows from the folder lookup checked before them.
// The variables must be set before the call under test, since the path is built from them.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(SaveFolder, CreatesEveryLevelPrivately) {
    TempDir dir;
    std::string data = dir.File("data");
    ScopedEnv xdg("XDG_DATA_HOME", (data + "/").c_str());  // a trailing "/" is not doubled
    std::string folder = util::GetSaveFolder("velmora", " mygame / edition\\ ");
    EXPECT_EQ(folder, data + "/velmora/mygame/edition/");
    for (const char* level : {"", "/velmora", "/velmora/mygame", "/velmora/mygame/edition"})
        EXPECT_EQ(ModeOf(data + level), 0700u) << level;
    EXPECT_EQ(util::GetSaveFolder("velmora", "mygame"), data + "/velmora/mygame/");  // already there
    // Parts that are ".." are dropped, which keeps the result below velmora.
    EXPECT_EQ(util::GetSaveFolder("velmora", "../../escape"), data + "/velmora/escape/");
}

TEST(SaveFolder, FallsBackToTheHomeFolder) {
    TempDir dir;
    // A relative path here is passed over, so the lookup goes on to .local/share under HOME.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv home("HOME", dir.Path().c_str());
    EXPECT_EQ(util::GetSaveFolder("velmora", "mygame"), dir.Path() + "/.local/share/velmora/mygame/");
}

TEST(SaveFolder, FailureIsEmptyAndLogged) {
    TempDir dir;
    // A plain file holding the folder's name makes creating the folder fail, whatever the user's
    // rights.
    dir.Write("data/velmora", "a file where the folder should be");
    ScopedEnv xdg("XDG_DATA_HOME", dir.File("data").c_str());
    LogCapture log;
    EXPECT_EQ(util::GetSaveFolder("velmora", "mygame"), "");
    EXPECT_TRUE(log.Contains("Unable to create path for savegame: " + dir.File("data") + "/velmora/"));

    // The default host tells the player, without waiting for anyone.
    log.Clear();
    save::DefaultSaveHost host(save::SaveSettings{"velmora", "mygame", "mygame.rms"});
    EXPECT_EQ(host.GetSaveFolder(), "");
    EXPECT_TRUE(log.Contains("Savegame Error"));
    EXPECT_TRUE(log.Contains("Error creating savegame folder!"));
}

TEST(SaveFolder, DefaultHostAnswersFromItsSettings) {
    TempDir dir;
    ScopedEnv xdg("XDG_DATA_HOME", dir.Path().c_str());
    save::DefaultSaveHost host(save::SaveSettings{"velmora", "mygame", "mygame.rms"});
    EXPECT_EQ(host.GetSaveFolder(), dir.Path() + "/velmora/mygame/");
    EXPECT_EQ(host.GetSaveFileName(), "mygame.rms");
    EXPECT_EQ(host.GetCheatKeyword(), "we_love_tulips");
    EXPECT_EQ(host.GetText("CORRUPT_SAVE_MSG"), u"");
    LogCapture log;
    // The log holds UTF-8, so the one character U+00E9 is expected as the two bytes C3 A9.
    host.ShowMessageBox(u"Caption", u"Text \u00E9");
    EXPECT_TRUE(log.Contains("Caption: Text \xC3\xA9"));
}

}  // namespace
