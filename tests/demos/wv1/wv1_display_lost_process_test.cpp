// The game's X server going away while the game runs: the game notices, saves and ends
// through its usual shutdown instead of leaving from inside a frame.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

#include "tests/demos/wv1/wv1_process_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x11/virtual_display.h"

using namespace wv1proc;

namespace {

ino_t InodeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// What the sanitizers print when they find a fault (the sanitizer build runs this test too).
bool HasSanitizerReport(const std::string& output) {
    return output.find("AddressSanitizer") != std::string::npos ||
           output.find("LeakSanitizer") != std::string::npos || output.find("runtime error:") != std::string::npos;
}

TEST(Wv1DisplayLost, AtTheMenuTheGameSavesAndEndsInOrder) {
    auto display = std::make_unique<testsupport::VirtualDisplay>("1366x768");
    if (display->Name().empty()) GTEST_SKIP() << "no Xvfb to run the game on";
    testsupport::TempDir home;
    const std::string folder = SaveFolder(home);
    const std::string logPath = folder + "wv1.log";
    const std::string savePath = folder + "mabelsthimbles_velmora.rms";
    const std::string outputPath = home.Path() + "/output.txt";
    SaveWithAPlayer(home);
    const pid_t pid = StartGame(home.Path(), {{"WV1_STEP_SCREENSHOTS=1"}, {}, outputPath}, *display);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForText(pid, logPath, "step_menu.png")) << testsupport::TempDir::Read(logPath);
    // The menu saved when it opened. Every save is a new file moved over the old one, so
    // the save at the end has another inode.
    const ino_t savedAtMenu = InodeOf(savePath);
    ASSERT_NE(savedAtMenu, 0u) << "no save at the menu";

    display.reset();
    const int code = WaitForExit(pid);
    const std::string log = testsupport::TempDir::Read(logPath);
    EXPECT_EQ(code, 0) << log;
    EXPECT_NE(log.find("The connection to the display was lost; the game ends"), std::string::npos) << log;
    EXPECT_NE(log.find("Graphics shutdown"), std::string::npos) << log;
    const ino_t savedAtEnd = InodeOf(savePath);
    EXPECT_NE(savedAtEnd, 0u);
    EXPECT_NE(savedAtEnd, savedAtMenu) << "the game ended without saving";
    const std::string output = testsupport::TempDir::Read(outputPath);
    EXPECT_FALSE(HasSanitizerReport(output)) << output;
}

}  // namespace
