// What the window handler answers about the player's system: the language through the fixed
// table, the save folder under the per-user data folder, a save folder that cannot be made
// or written, and the one instance of the game.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/graphics/window/sdl/window_handler_win32.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

class NamedHandler : public graphics::WindowHandlerWin32 {
public:
    std::string GetName() const override { return "servicetest"; }
};

TEST(WindowHandlerServices, SystemLanguageComesFromTheFixedTable) {
    NamedHandler handler;
    const std::pair<const char*, const char*> cases[] = {
        {"fr_FR.UTF-8", "french"},   {"de_DE", "german"},     {"es", "spanish"},   {"it_IT", "italian"},
        {"ja_JP", "japanese"},       {"ko_KR", "korean"},     {"nl_NL", "dutch"},  {"pt_BR", "portuguese"},
        {"ru_RU", "russian"},        {"sv_SE", "swedish"},    {"zh_CN", "chinese"}, {"en_GB", "english"},
        {"fi_FI", "english"},        // a language outside the table: the default
        {"../../etc/passwd", "english"},
    };
    for (const auto& [locale, language] : cases) {
        SCOPED_TRACE(locale);
        testsupport::ScopedEnv languageList("LANGUAGE", locale);
        testsupport::ScopedEnv lang("LANG", locale);
        EXPECT_EQ(handler.GetSystemLanguage(), language);
        EXPECT_EQ(handler.GetLanguageISO6391().size(), 2u);
    }
}

TEST(WindowHandlerServices, SaveFolderIsAPrivateFolderUnderTheDataHome) {
    testsupport::TempDir home;
    testsupport::ScopedEnv dataHome("XDG_DATA_HOME", home.Path().c_str());
    NamedHandler handler;
    const std::string folder = handler.GetSaveFolder();
    EXPECT_EQ(folder, home.Path() + "/velmora/servicetest/");
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(handler.GetSaveFolder(), folder) << "asking again finds the same folder";
}

TEST(WindowHandlerServices, AnUnusableSaveFolderTellsThePlayerAndTheWindowStillOpens) {
    testsupport::TempDir home;
    // A file where the data folder should be: nothing can be made under it.
    home.Write("blocked", "not a folder");
    testsupport::ScopedEnv dataHome("XDG_DATA_HOME", (home.Path() + "/blocked").c_str());
    testsupport::LogCapture log;
    NamedHandler handler;
    EXPECT_EQ(handler.GetSaveFolder(), "");
    EXPECT_TRUE(log.Contains("Unable to create path for savegame")) << log.Text();
    EXPECT_TRUE(log.Contains("Savegame Error")) << log.Text();
    EXPECT_TRUE(log.Contains("Error creating savegame folder!")) << log.Text();

    // Without a save folder a second instance cannot be detected, but the game still runs.
    EXPECT_TRUE(handler.InitWindow("servicetest:1", "servicetest:1", 0, 0, 64, 48));
    EXPECT_TRUE(log.Contains("a second instance of the game cannot be detected"));
}

// A save folder in which no file can be made would fail every save: it counts as none and
// the player is told once that progress will not be kept.
TEST(WindowHandlerServices, ASaveFolderThatTakesNoFileCountsAsNoneAndIsToldOnce) {
    if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not stop root";
    testsupport::TempDir home;
    testsupport::ScopedEnv dataHome("XDG_DATA_HOME", home.Path().c_str());
    const std::string folder = home.Path() + "/velmora/servicetest/";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    testsupport::LogCapture log;
    {
        NamedHandler handler;
        EXPECT_EQ(handler.GetSaveFolder(), "");
        EXPECT_EQ(handler.GetSaveFolder(), "");
    }
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(log.Count("Unable to write in the save folder: " + folder), 1) << log.Text();
    EXPECT_EQ(log.Count("Savegame Error"), 1) << log.Text();
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the probe leaves nothing behind";
}

TEST(WindowHandlerServices, ASecondInstanceRefusesToOpenItsWindow) {
    testsupport::TempDir home;
    testsupport::ScopedEnv dataHome("XDG_DATA_HOME", home.Path().c_str());
    testsupport::LogCapture log;
    {
        NamedHandler first;
        ASSERT_TRUE(first.InitWindow("servicetest:1", "servicetest:1", 0, 0, 64, 48));
        NamedHandler second;
        EXPECT_FALSE(second.HoldsInstanceLock());
        EXPECT_FALSE(second.InitWindow("servicetest:1", "servicetest:1", 0, 0, 64, 48));
        EXPECT_EQ(second.GetWindow(), nullptr);
        EXPECT_EQ(log.Count("Already one instance of game running!"), 1);
    }
    // Once the first is gone the game may start again.
    NamedHandler again;
    EXPECT_TRUE(again.InitWindow("servicetest:1", "servicetest:1", 0, 0, 64, 48));
}

}  // namespace
