// The per-user folders under the XDG base folders (the save folder's own rules are in
// tests/engine/core/save/save_folder_test.cpp).
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/core/files/user_folder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;

TEST(UserFolder, EachBaseComesFromItsVariableOrTheHomeFolder) {
    const struct {
        util::XdgBase base;
        const char* variable;
        const char* underHome;
    } cases[] = {
        {util::XdgBase::Data, "XDG_DATA_HOME", "/.local/share"},
        {util::XdgBase::Cache, "XDG_CACHE_HOME", "/.cache"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        TempDir dir;
        // HOME lies inside the temporary folder, so the fallback can't create anything in the real
        // home folder.
        ScopedEnv home("HOME", dir.File("home").c_str());
        {
            ScopedEnv xdg(c.variable, dir.File("xdg").c_str());
            EXPECT_EQ(util::MakeUserFolder(c.base, "velmora", "mygame/shaders"),
                      dir.File("xdg") + "/velmora/mygame/shaders/");
        }
        // The XDG rules accept absolute paths only; a relative value counts as unset and HOME
        // decides.
        ScopedEnv xdg(c.variable, "relative/ignored");
        // Nothing has created the home folder yet, so every level of this path has to be made by
        // the call.
        const std::string expected = dir.File("home") + c.underHome + "/velmora/mygame/";
        EXPECT_EQ(util::MakeUserFolder(c.base, "velmora", "mygame"), expected);
        struct stat info {};
        ASSERT_EQ(stat(expected.c_str(), &info), 0);
        // Access for the owner alone, as the XDG rules ask for new folders.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

TEST(UserFolder, FailureNamesTheLevelThatCouldNotBeMade) {
    TempDir dir;
    // The file occupies the name of the second level. Its parent, cache, does exist, so the
    // failure reports velmora as the level, with a closing slash, and parentMissing stays false.
    dir.Write("cache/velmora", "a file where the folder should be");
    ScopedEnv xdg("XDG_CACHE_HOME", dir.File("cache").c_str());
    util::UserFolderFailure failure;
    EXPECT_EQ(util::MakeUserFolder(util::XdgBase::Cache, "velmora", "mygame", &failure), "");
    EXPECT_EQ(failure.level, dir.File("cache") + "/velmora/");
    EXPECT_FALSE(failure.parentMissing);
}

}  // namespace
