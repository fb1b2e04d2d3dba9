/*
 * Checks reading and writing clipboard text against a fake window host. Text is read into the
 * caller's UTF-8 string and written from UTF-16. Both calls report failure by returning false, and
 * a failed read leaves the caller's string as it was.
 */
#include "engine/ui/input/clipboard.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ui/input_test_support.h"

namespace {

TEST(Clipboard, ReadsTheWindowsTextAndWritesUtf16) {
    inputtest::FakeInputHost host;
    host.clipboard = "pr\xC3\xA9sent";
    std::string text;
    EXPECT_TRUE(input::GetClipboardText(text));
    EXPECT_EQ(text, "pr\xC3\xA9sent");

    EXPECT_TRUE(input::SetClipboardText(u"\u041c\u0438\u0440"));
    EXPECT_EQ(host.written, u"\u041c\u0438\u0440");
}

// An empty clipboard counts as a failed read, and one that will not open fails both directions.
TEST(Clipboard, NoTextIsAFailureThatKeepsTheCallersString) {
    inputtest::FakeInputHost host;
    std::string text = "kept";
    host.clipboard.clear();
    EXPECT_FALSE(input::GetClipboardText(text));
    EXPECT_EQ(text, "kept");

    host.clipboardOpens = false;
    EXPECT_FALSE(input::GetClipboardText(text));
    EXPECT_FALSE(input::SetClipboardText(u"x"));
    EXPECT_EQ(text, "kept");
}

TEST(Clipboard, WithoutAWindowNothingIsReadOrWritten) {
    std::string text = "kept";
    EXPECT_FALSE(input::GetClipboardText(text));
    EXPECT_FALSE(input::SetClipboardText(u"x"));
    EXPECT_EQ(text, "kept");
}

}  // namespace
