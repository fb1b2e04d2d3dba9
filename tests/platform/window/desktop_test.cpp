// The desktop's services: web addresses, key state, clipboard, boxes, language, the lock.
#include "platform/window/desktop.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::LogCapture;
using testsupport::ScopedEnv;
using testsupport::TempDir;

platform::VideoSystem& Video() {
    static std::unique_ptr<platform::VideoSystem> video = [] {
        std::string reason;
        auto opened = platform::VideoSystem::Open(&reason);
        if (!opened) {
            ADD_FAILURE() << reason;
            std::abort();
        }
        return opened;
    }();
    return *video;
}

TEST(WebAddress, OnlyPlainHttpAndHttpsAddressesPassInTheirNormalForm) {
    const struct {
        const char* address;
        const char* normalised;  // null: refused
    } cases[] = {
        {"http://example.com", "http://example.com"},
        {"HTTPS://Shop.Example.COM/path/page.html?a=1&b=two#top", "https://shop.example.com/path/page.html?a=1&b=two#top"},
        {"https://example.com:8443/x", "https://example.com:8443/x"},
        {"https://example.com/a b?q=caf\xC3\xA9", "https://example.com/a%20b?q=caf%C3%A9"},
        {"https://example.com/\"<tag>\"|{x}\\^`", "https://example.com/%22%3Ctag%3E%22%7C%7Bx%7D%5C%5E%60"},
        {"https://example.com/x#frag#more", "https://example.com/x#frag%23more"},
        {"https://example.com/already%2Fencoded", "https://example.com/already%2Fencoded"},
        {"http://127.0.0.1:80/", "http://127.0.0.1:80/"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://example.com/", nullptr},
        {"example.com", nullptr},
        {"--help", nullptr},
        {"", nullptr},
        {"http://", nullptr},
        {"http://user:secret@example.com/", nullptr},
        {"http://example.com@evil.example/", nullptr},
        {"http://exa mple.com/", nullptr},
        {"http://-example.com/", nullptr},
        {"http://example..com/", nullptr},
        {"http://[::1]/", nullptr},
        {"http://example.com:0/", nullptr},
        {"http://example.com:65536/", nullptr},
        {"http://example.com:http/", nullptr},
        {"http://example.com/a\nb", nullptr},
        {"http://example.com/a\x7F", nullptr},
        {"http://example.com/100%", nullptr},
        {"http://example.com/%zz", nullptr},
    };
    for (const auto& c : cases) {
        std::string normalised = "untouched";
        const bool accepted = platform::NormaliseWebAddress(c.address, normalised);
        if (c.normalised) {
            EXPECT_TRUE(accepted) << c.address;
            EXPECT_EQ(normalised, c.normalised) << c.address;
        } else {
            EXPECT_FALSE(accepted) << c.address;
            EXPECT_EQ(normalised, "untouched") << c.address;
        }
    }
}

TEST(WebAddress, RefusedAddressesAreLoggedAndHeadlessRunsOpenNothing) {
    LogCapture log;
    EXPECT_FALSE(platform::OpenWebAddress("file:///etc/passwd\x01"));
    EXPECT_TRUE(log.Contains("Refused to open a web address that is not a plain http or https address: "
                             "file:///etc/passwd?"));
    log.Clear();
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    EXPECT_FALSE(platform::OpenWebAddress("https://example.com/a b"));
    EXPECT_TRUE(log.Contains("No display to open https://example.com/a%20b"));
}

TEST(Desktop, HeadlessDriversHaveNoInteractiveDisplayAndBoxesDoNotBlock) {
    Video();
    ASSERT_FALSE(platform::HasInteractiveDisplay());  // the tests run offscreen
    EXPECT_FALSE(platform::ShowMessageBox("Caption", "Would wait for a click"));
}

TEST(Desktop, ReportsTheCurrentDisplayMode) {
    platform::DisplayMode mode;
    ASSERT_TRUE(Video().GetCurrentDisplayMode(0, mode));
    EXPECT_GT(mode.width, 0);
    EXPECT_GT(mode.height, 0);
    EXPECT_EQ(mode.bitsPerPixel, 32);
    EXPECT_FALSE(Video().GetCurrentDisplayMode(42, mode));
}

TEST(Desktop, ClipboardKeepsUtf8Text) {
    Video();
    ASSERT_TRUE(platform::SetClipboardText("caf\xC3\xA9 \xD0\x96"));
    std::string text = "old";
    ASSERT_TRUE(platform::GetClipboardText(text));
    EXPECT_EQ(text, "caf\xC3\xA9 \xD0\x96");
    ASSERT_TRUE(platform::SetClipboardText(""));
    EXPECT_FALSE(platform::GetClipboardText(text));
    EXPECT_EQ(text, "caf\xC3\xA9 \xD0\x96");
}

TEST(Desktop, ModifierKeysAreToldApartBySide) {
    Video();
    SDL_SetModState(static_cast<SDL_Keymod>(KMOD_LALT | KMOD_RCTRL));
    EXPECT_TRUE(platform::IsVirtualKeyDown(0xA4));   // left Alt
    EXPECT_FALSE(platform::IsVirtualKeyDown(0xA5));  // right Alt
    EXPECT_TRUE(platform::IsVirtualKeyDown(0xA3));   // right Ctrl
    EXPECT_FALSE(platform::IsVirtualKeyDown(0xA2));
    EXPECT_TRUE(platform::IsVirtualKeyDown(18));
    EXPECT_TRUE(platform::IsVirtualKeyDown(17));
    EXPECT_FALSE(platform::IsVirtualKeyDown(16));
    EXPECT_FALSE(platform::IsVirtualKeyDown(0xA0));
    EXPECT_FALSE(platform::IsVirtualKeyDown(65));
    SDL_SetModState(KMOD_NONE);
    EXPECT_FALSE(platform::IsVirtualKeyDown(18));
}

TEST(Desktop, PreferredLanguageIsAPlainLowerCaseCode) {
    ScopedEnv language("LANGUAGE", nullptr);
    ScopedEnv hint("SDL_PREFERRED_LOCALES", nullptr);
    const struct {
        const char* lang;
        const char* code;
    } cases[] = {{"fr_FR.UTF-8", "fr"}, {"pt_BR", "pt"}, {"DE", "de"}, {"C", ""}, {"../../x", ""}};
    for (const auto& c : cases) {
        ScopedEnv lang("LANG", c.lang);
        ScopedEnv all("LC_ALL", nullptr);
        ScopedEnv messages("LC_MESSAGES", nullptr);
        EXPECT_EQ(platform::GetPreferredLanguageCode(), c.code) << c.lang;
    }
}

TEST(InstanceLock, ASecondLockOnTheFileIsRefusedUntilTheFirstGoes) {
    TempDir dir;
    const std::string path = dir.File("game.lock");
    platform::InstanceLock::Result result = platform::InstanceLock::Result::Failed;
    auto first = platform::InstanceLock::Acquire(path, result);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(result, platform::InstanceLock::Result::Acquired);

    EXPECT_EQ(platform::InstanceLock::Acquire(path, result), nullptr);
    EXPECT_EQ(result, platform::InstanceLock::Result::HeldElsewhere);

    // Another process is refused as well.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::InstanceLock::Result childResult = platform::InstanceLock::Result::Failed;
        auto lock = platform::InstanceLock::Acquire(path, childResult);
        _exit(childResult == platform::InstanceLock::Result::HeldElsewhere ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    first.reset();
    auto again = platform::InstanceLock::Acquire(path, result);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(result, platform::InstanceLock::Result::Acquired);
}

TEST(InstanceLock, AnUnusableFolderFailsWithALogLine) {
    TempDir dir;
    LogCapture log;
    platform::InstanceLock::Result result = platform::InstanceLock::Result::Acquired;
    EXPECT_EQ(platform::InstanceLock::Acquire(dir.File("missing/game.lock"), result), nullptr);
    EXPECT_EQ(result, platform::InstanceLock::Result::Failed);
    EXPECT_TRUE(log.Contains("Unable to open the lock file"));
}

}  // namespace
