// Entry point of every test executable: a headless, private environment.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log/logger.h"
#include "engine/core/threads/process_teardown.h"

int main(int argc, char** argv) {
    // Real drivers, no display or sound card needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Saves, logs and caches of the code under test go to a private folder, never the user's.
    std::string home = (std::filesystem::temp_directory_path() /
                        ("wv-test-home-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    // Keep the test output readable: log text is checked through captures, not stderr.
    util::Logger::Instance().SetDebuggerOutput(false);
    // Entries before Init only queue; open the log so listeners and captures see them.
    util::Logger::Instance().Init(home + "/test.log");

    testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    // What the tests left alive goes while the registries it reaches are still there.
    util::RunProcessTeardown();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return rc;
}
