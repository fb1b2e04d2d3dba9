#pragma once
// The small data folders the engine's and the framework's suites keep of their own, under
// tests/fixtures/<family>/ (the suite's WV_TEST_FIXTURES_DIR). Each is laid out as a game's data
// folder is, so a test copies the files it needs to the same places in its working folder.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

namespace testsupport {

// The fixture file (or folder) `file` of a family, e.g. FixturePath("anim", "effects/smoke.p2d").
inline std::filesystem::path FixturePath(const std::string& family, const std::string& file = "") {
    const std::filesystem::path root = std::filesystem::path(WV_TEST_FIXTURES_DIR) / family;
    return file.empty() ? root : root / file;
}

// Copies each named file or folder of a family to the same place under `folder`, replacing
// what is there; false when one is missing.
inline bool CopyFixtures(const std::string& family, const std::filesystem::path& folder,
                         std::initializer_list<std::string> files) {
    namespace fs = std::filesystem;
    for (const std::string& file : files) {
        std::error_code error;
        const fs::path from = FixturePath(family, file);
        if (!fs::exists(from, error)) return false;
        fs::create_directories((folder / file).parent_path(), error);
        fs::copy(from, folder / file, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
        if (error) return false;
    }
    return true;
}

}  // namespace testsupport
