/*
 * Runs six path-splitting helpers over one table of paths, with one expected column per helper and
 * the path itself as the failure label; no files are created.
 */
#include <gtest/gtest.h>

#include "engine/core/files/file_system.h"

namespace {

TEST(PathOps, TakePathsApart) {
    // Extension and stripped path come back in lower case, while the other parts keep the case
    // given. Without a folder, the directory is "./" and the last-folder form starts with a slash.
    // A dot in a folder name, as in a.b/c, starts no extension.
    struct Case {
        const char* path;
        const char* extension;
        const char* stripped;
        const char* baseName;
        const char* directory;
        const char* fileName;
        const char* lastFolderAndFile;
    } cases[] = {
        {"a/b/c.png", "png", "a/b/c", "c", "a/b", "c.png", "b/c.png"},
        {"b/c.png", "png", "b/c", "c", "b", "c.png", "b/c.png"},
        {"c.png", "png", "c", "c", "./", "c.png", "/c.png"},
        {"readme", "", "", "readme", "./", "readme", "/readme"},
        {"a.b/c", "", "", "c", "a.b", "c", "a.b/c"},
        {"Data\\UI\\Main.UI", "ui", "data\\ui\\main", "Main", "Data\\UI", "Main.UI", "UI/Main.UI"},
        {"/b/c.png", "png", "/b/c", "c", "/b", "c.png", "/b/c.png"},
        {"a//b", "", "", "b", "a/", "b", "/b"},
        {"dir/", "", "", "", "dir", "", "dir/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(util::GetFileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(util::StripFileExtension(c.path), c.stripped) << c.path;
        EXPECT_EQ(util::GetFileBaseName(c.path), c.baseName) << c.path;
        EXPECT_EQ(util::GetDirectoryName(c.path), c.directory) << c.path;
        EXPECT_EQ(util::GetFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(util::GetLastFolderAndFileName(c.path), c.lastFolderAndFile) << c.path;
    }
}

}  // namespace
